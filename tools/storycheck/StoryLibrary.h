// Every file of the story content read into dynamic records: the eighteen story files, the two fortune decks and
// the endings. A file that is missing or malformed is recorded as a fault and reads as null.
#pragma once
#include "storycheck/Fault.h"

#include "vava/util/SideEventUtil.h"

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
        {vava::SideEventUtil::REGION_KEYS[0], "badSide"},
        {vava::SideEventUtil::REGION_KEYS[1], "barn"},
        {vava::SideEventUtil::REGION_KEYS[2], "cityHall"},
        {vava::SideEventUtil::REGION_KEYS[3], "culinaryInstitute"},
        {vava::SideEventUtil::REGION_KEYS[4], "groceryStore"},
        {vava::SideEventUtil::REGION_KEYS[5], "lake"},
        {vava::SideEventUtil::REGION_KEYS[6], "neighborhood"},
        {vava::SideEventUtil::REGION_KEYS[7], "witchsHut"},
        {vava::SideEventUtil::REGION_KEYS[8], "marrowick"},
    }};
    /// The folder the game reads story files from.
    static constexpr std::string_view STORY_FOLDER = "assets/story/";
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
    [[nodiscard]] std::string displayPath(std::string_view relative) const { return pathIn(_storyDir, relative); }
    /// storyDir joined with the relative path; the relative path alone when storyDir is empty.
    [[nodiscard]] static std::string pathIn(const std::string& storyDir, std::string_view relative);
    [[nodiscard]] const std::vector<Fault>& readFaults() const { return _readFaults; }

    /// A story file at path parsed, read as the game reads one (at most StoryFiles::MAX_FILE_BYTES, a regular file
    /// only); null with a "(file)" fault added when it is missing or unreadable, a folder, another kind of file,
    /// over the cap or not valid JSON.
    [[nodiscard]] static core::Dynamic readFile(const std::string& path, std::vector<Fault>& faults);

private:
    core::Dynamic read(const std::string& relative);

    std::string _storyDir;
    std::array<std::array<core::Dynamic, 2>, 9> _stories; // [region][side]
    std::array<core::Dynamic, 2> _fortunes;               // [side]
    core::Dynamic _endings;
    std::vector<Fault> _readFaults;
};
} // namespace storycheck
