/*
 * Builds two shuffled decks of fortune texts and deals from them until they run out. Construction
 * reads and checks both files, then moves the texts in random order into the members that pop
 * empties from the back. The random source is one function shared by the whole program, so
 * replacing it affects only decks shuffled afterwards.
 */
#include "vava/util/FortuneTeller.h"

#include "vava/util/StoryFiles.h"

#include "core/Error.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace vava
{
namespace
{
double platformRandom()
{
    // Static so that it is seeded once; later draws continue the same sequence.
    static std::mt19937 engine{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine);
}

FortuneTeller::RandomSource& randomSource()
{
    static FortuneTeller::RandomSource source = platformRandom;
    return source;
}
} // namespace

FortuneTeller::FortuneTeller()
{
    std::vector<std::string> pigs = readFortunes(FORTUNES_PIGS);
    // Both files are read before either shuffle, so a bad file throws before a draw is used; the
    // Pigs' deck then draws first.
    std::vector<std::string> vava = readFortunes(FORTUNES_VAVA);
    fortunesPigs = shuffleFortunes(pigs);
    fortunesVava = shuffleFortunes(vava);
}

std::vector<std::string> FortuneTeller::readFortunes(const std::string& path)
{
    const core::Dynamic parsed = StoryFiles::read(path);
    if (!parsed.isArray())
        throw core::Error(path + ": expected an array of fortunes, found " + core::Dynamic::kindName(parsed.kind()));
    std::vector<std::string> fortunes;
    fortunes.reserve(parsed.size());
    for (std::size_t i = 0; i < parsed.size(); ++i)
    {
        if (!parsed[i].isString())
            throw core::Error(path + ": fortune " + std::to_string(i) + " is " +
                              core::Dynamic::kindName(parsed[i].kind()) + ", not a string");
        // A fortune is appended to a result text before its tokens are applied.
        StoryFiles::checkTokens(parsed[i], path, "fortune " + std::to_string(i));
        fortunes.push_back(parsed[i].asString());
    }
    return fortunes;
}

std::vector<std::string> FortuneTeller::shuffleFortunes(std::vector<std::string>& fortunes)
{
    std::vector<std::string> result;
    result.reserve(fortunes.size());
    const std::size_t n = fortunes.size();
    std::size_t remaining = n;
    for (std::size_t step = 0; step < n; ++step)
    {
        const double u = randomSource()();
        // With 4 texts left, a draw of 0.6 gives floor(2.4) = 2, the third text. The loop runs
        // once per text, so remaining is at least 1 here and remaining - 1 cannot wrap.
        const double scaled = std::floor(u * static_cast<double>(remaining));
        // A source that strays outside [0, 1) still picks one of the strings left.
        const auto k = static_cast<std::size_t>(std::clamp(scaled, 0.0, static_cast<double>(remaining - 1)));
        result.push_back(std::move(fortunes[k]));
        fortunes.erase(fortunes.begin() + static_cast<std::ptrdiff_t>(k));
        --remaining;
    }
    return result;
}

std::optional<std::string> FortuneTeller::pop(const std::string& side)
{
    std::vector<std::string>& deck = side == "Vava" ? fortunesVava : fortunesPigs;
    if (deck.empty())
        return std::nullopt;
    std::string fortune = std::move(deck.back());
    deck.pop_back();
    return fortune;
}

void FortuneTeller::setRandomSource(RandomSource source)
{
    // An empty function would throw when called, so it selects the platform source instead.
    randomSource() = source ? std::move(source) : RandomSource(platformRandom);
}

void FortuneTeller::usePlatformRandom()
{
    randomSource() = platformRandom;
}
} // namespace vava
