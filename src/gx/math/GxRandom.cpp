/*
 * Turns one integer state into repeatable numbers, choices and colours. generate() advances the
 * state, and the other draws are built on it: whole numbers and colour channels by way of int_,
 * chances and weights by way of float_. How many draws a call makes matters as much as its result,
 * since one more or one less shifts what the same seed gives afterwards. The platform's own
 * generator serves only to pick fresh seeds.
 */
#include "gx/math/GxRandom.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace
{
constexpr double M = 2147483647.0;

// The platform's source of numbers in [0, 1), different on every run.
double platformRandom()
{
    // Seeded once, on the first call, then shared by all generators that ask for a fresh seed.
    static std::mt19937_64 engine{std::random_device{}()};
    return std::generate_canonical<double, 53>(engine);
}

template <typename T> bool isExcluded(const std::vector<T>* excludes, T candidate)
{
    return excludes != nullptr && std::find(excludes->begin(), excludes->end(), candidate) != excludes->end();
}
} // namespace

GxRandom::GxRandom(std::optional<std::int32_t> seed)
{
    if (seed)
        set_initialSeed(*seed);
    else
        resetInitialSeed();
}

std::int32_t GxRandom::rangeBound(std::int32_t value)
{
    // A state of 0 would stay 0 through every multiplication, and 2147483647 leaves remainder 0 at
    // the next step, so both ends are moved inward.
    return std::clamp(value, 1, MODULUS - 1);
}

std::int32_t GxRandom::resetInitialSeed()
{
    return set_initialSeed(rangeBound(core::toInt32(platformRandom() * M)));
}

double GxRandom::generate()
{
    // Exact in doubles: the product stays below 2^53.
    internalSeed = std::fmod(internalSeed * MULTIPLIER, M);
    return internalSeed;
}

std::int32_t GxRandom::int_(std::int32_t min, std::int32_t max, const std::vector<std::int32_t>* excludes)
{
    // The raw state never is 0 or 2147483647, so neither bound comes out of this shortcut.
    if (min == 0 && max == 2147483647 && excludes == nullptr)
        return core::toInt32(generate());
    if (min == max)
        return min;
    const std::int64_t lo = std::min(min, max);
    const std::int64_t hi = std::max(min, max);
    // In 64 bits: the whole 32-bit range is 2^32 wide.
    const std::int64_t width = hi - lo + 1;
    std::int32_t candidate = 0;
    for (std::int32_t draw = 0; draw < MAX_EXCLUDE_DRAWS; ++draw)
    {
        // The quotient lies strictly between 0 and 1, so both bounds can be reached but not
        // passed. For 1 to 6 the width is 6, and a quotient of 0.5 gives 0.5 * 6 + 1 = 4.
        candidate = core::floorInt((generate() / M) * static_cast<double>(width) + static_cast<double>(lo));
        if (!isExcluded(excludes, candidate))
            return candidate;
    }
    // Drawing keeps hitting excluded values: walk on from the last candidate. Among excludes->size() + 1
    // distinct values one is free, unless the list covers the whole range; then the last candidate stands.
    std::vector<std::int32_t> sorted(*excludes);
    // Only a call with a list gets here, as without one the first draw returns. Sorting is what
    // the binary search below relies on.
    std::sort(sorted.begin(), sorted.end());
    const std::int64_t steps = std::min<std::int64_t>(width, static_cast<std::int64_t>(sorted.size()) + 1);
    for (std::int64_t step = 1; step <= steps; ++step)
    {
        // Wraps past the upper bound: with lo 1, width 6 and candidate 5, step 2 gives (4 + 2) % 6
        // = 0, which is the value 1.
        const auto value = static_cast<std::int32_t>(lo + (candidate - lo + step) % width);
        if (!std::binary_search(sorted.begin(), sorted.end(), value))
            return value;
    }
    return candidate;
}

double GxRandom::float_(double min, double max, const std::vector<double>* excludes)
{
    if (min == 0 && max == 1 && excludes == nullptr)
        return generate() / M;
    if (min == max)
        return min;
    if (min > max)
        std::swap(min, max);
    double candidate = min;
    for (std::int32_t draw = 0; draw < MAX_EXCLUDE_DRAWS; ++draw)
    {
        candidate = (generate() / M) * (max - min) + min;
        if (!isExcluded(excludes, candidate))
            return candidate;
    }
    // The range is too narrow for the excludes to leave a value free: the last candidate stands.
    return candidate;
}

double GxRandom::floatNormal(double mean, double deviation)
{
    if (_hasFloatNormalSpare)
    {
        _hasFloatNormalSpare = false;
        // The stored radius and sine carry no scale, so the spare takes the mean and deviation of
        // this call, not those of the call that drew it.
        return mean + (deviation * _floatNormalRho) * _floatNormalRand2;
    }
    _hasFloatNormalSpare = true;
    // The Box-Muller method: one draw gives the angle, the next the radius. Swapping the two would
    // change the sequence for a seed.
    const double theta = (generate() / M) * _twoPI;
    // The state is never 0 or M, so the logarithm gets a value strictly between 0 and 1 and the
    // root stays real.
    _floatNormalRho = std::sqrt(std::log(1 - generate() / M) * -2);
    _floatNormalRand1 = std::cos(theta);
    _floatNormalRand2 = std::sin(theta);
    return mean + (deviation * _floatNormalRho) * _floatNormalRand1;
}

bool GxRandom::bool_(double chance)
{
    // The draw lies strictly between 0 and 100, so a chance of 0 never succeeds and 100 always
    // does.
    return float_(0, 100) < chance;
}

std::int32_t GxRandom::sign(double chance)
{
    return bool_(chance) ? 1 : -1;
}

std::int32_t GxRandom::weightedPick(const std::vector<double>& weights)
{
    double total = 0;
    for (const double weight : weights)
        total += weight;
    // With no weights, or with a total of 0, the bounds are equal: nothing is drawn and the result
    // is index 0.
    double r = float_(0, total);
    for (std::size_t i = 0; i < weights.size(); ++i)
    {
        if (r < weights[i])
            return static_cast<std::int32_t>(i);
        // Weights 1, 2, 1 with r = 2.5: the first is passed and leaves 1.5, which is below 2, so
        // index 1 wins.
        r -= weights[i];
    }
    return 0;
}

std::int32_t GxRandom::drawChannel(std::optional<std::uint32_t> min, std::optional<std::uint32_t> max, int shift)
{
    const auto lo = min ? static_cast<std::int32_t>((*min >> shift) & 0xFFu) : 0;
    const auto hi = max ? static_cast<std::int32_t>((*max >> shift) & 0xFFu) : 255;
    // The bounds may be in either order, since int_ sorts them. Equal channels use no draw.
    return int_(lo, hi);
}

std::uint32_t GxRandom::color(std::optional<std::uint32_t> min, std::optional<std::uint32_t> max,
                              std::optional<std::int32_t> alpha, bool grey)
{
    const std::int32_t red = drawChannel(min, max, 16);
    std::int32_t green = red, blue = red;
    if (!grey)
    {
        green = drawChannel(min, max, 8);
        blue = drawChannel(min, max, 0);
    }
    const std::int32_t a = alpha ? *alpha : drawChannel(min, max, 24);
    // The clamp keeps a given alpha such as 300 from spilling over, and the unsigned type lets
    // alpha shift into the top bit.
    const auto channel = [](std::int32_t v) { return static_cast<std::uint32_t>(std::clamp(v, 0, 255)); };
    return channel(a) << 24 | channel(red) << 16 | channel(green) << 8 | channel(blue);
}

std::int32_t GxRandom::set_initialSeed(std::int32_t seed)
{
    _initialSeed = rangeBound(seed);
    set_currentSeed(_initialSeed);
    return _initialSeed;
}

std::int32_t GxRandom::set_currentSeed(std::int32_t seed)
{
    const std::int32_t bounded = rangeBound(seed);
    internalSeed = bounded;
    return bounded;
}
