// The two decks of fortunes handed out at the Witch's Hut, each read from its file and shuffled once per
// game. A fortune taken is gone for the rest of the game.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vava
{
class FortuneTeller
{
public:
    static inline const std::string FORTUNES_PIGS = "assets/story/witchsHut/fortunesPigs.json";
    static inline const std::string FORTUNES_VAVA = "assets/story/witchsHut/fortunesVava.json";
    static inline const std::string NEW_LINE = "\n";

    /// Reads and shuffles both decks; a missing or malformed file throws core::Error naming it.
    FortuneTeller();

    /// The same strings in random order; fortunes is left empty.
    static std::vector<std::string> shuffleFortunes(std::vector<std::string>& fortunes);

    /// Takes the last fortune of the side's deck ("Vava", else the Pigs'); nothing when it is empty.
    std::optional<std::string> pop(const std::string& side);

    /// Reads a fortune file: a JSON array of strings. Throws core::Error naming the file otherwise.
    static std::vector<std::string> readFortunes(const std::string& path);

    /// Uniform draws in [0, 1) for the shuffle; tests install their own.
    using RandomSource = std::function<double()>;
    static void setRandomSource(RandomSource source);
    /// Back to the program's own random source.
    static void usePlatformRandom();

    std::vector<std::string> fortunesPigs;
    std::vector<std::string> fortunesVava;
};
} // namespace vava
