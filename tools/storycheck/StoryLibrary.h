// Every file of the story content read into dynamic records: the eighteen story files, the two fortune decks and
// the endings. A file that is missing or malformed is recorded as a fault and reads as null.
#pragma once
#include "storycheck/Fault.h"

#include "core/Dynamic.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace storycheck
{
enum class Side
{
    Vava,
    Pigs
};

/// "Vava" or "Pigs", the names the story files use.
[[nodiscard]] const char* sideName(Side side);

struct RegionFolder
{
    std::string_view key;    // the region key unlockers name, e.g. "WitchsHut"
    std::string_view folder; // its folder under the story folder, e.g. "witchsHut"
};

class StoryLibrary
{
public:
    /// The nine regions, in the order the map builds them.
    static constexpr std::array<RegionFolder, 9> REGIONS{{
        {"BadSide", "badSide"},
        {"Barn", "barn"},
        {"CityHall", "cityHall"},
        {"CulinaryInstitute", "culinaryInstitute"},
        {"GroceryStore", "groceryStore"},
        {"Lake", "lake"},
        {"Neighborhood", "neighborhood"},
        {"WitchsHut", "witchsHut"},
        {"Marrowick", "marrowick"},
    }};
    static constexpr std::string_view ENDINGS_FILE = "endings.json";

    /// Reads every file under `storyDir`; faults of reading are kept in readFaults().
    explicit StoryLibrary(std::string storyDir);

    /// Index of a region key in REGIONS, or -1 for any other text.
    [[nodiscard]] static int regionIndex(std::string_view key);
    /// Path of a file relative to the story folder, e.g. "barn/pigs.json".
    [[nodiscard]] static std::string storyFile(int region, Side side);
    [[nodiscard]] static std::string fortuneFile(Side side);

    /// The story record of a region for a side; null when its file could not be read.
    [[nodiscard]] const core::Dynamic& story(int region, Side side) const;
    [[nodiscard]] const core::Dynamic& fortunes(Side side) const;
    [[nodiscard]] const core::Dynamic& endings() const { return _endings; }
    /// The path of a file as messages name it: the story folder joined with the relative path.
    [[nodiscard]] std::string displayPath(std::string_view relative) const;
    [[nodiscard]] const std::vector<Fault>& readFaults() const { return _readFaults; }

private:
    core::Dynamic read(const std::string& relative);

    std::string _storyDir;
    std::array<std::array<core::Dynamic, 2>, 9> _stories; // [region][side]
    std::array<core::Dynamic, 2> _fortunes;               // [side]
    core::Dynamic _endings;
    std::vector<Fault> _readFaults;
};
} // namespace storycheck
