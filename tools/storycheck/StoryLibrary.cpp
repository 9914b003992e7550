#include "storycheck/StoryLibrary.h"

#include "vava/util/FortuneTeller.h"

#include "core/Error.h"
#include "core/Json.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace storycheck
{
const char* sideName(Side side)
{
    return side == Side::Vava ? "Vava" : "Pigs";
}

StoryLibrary::StoryLibrary(std::string storyDir) : _storyDir(std::move(storyDir))
{
    for (std::size_t region = 0; region < REGIONS.size(); ++region)
        for (const Side side : {Side::Vava, Side::Pigs})
            _stories[region][static_cast<std::size_t>(side)] = read(storyFile(static_cast<int>(region), side));
    for (const Side side : {Side::Vava, Side::Pigs})
        _fortunes[static_cast<std::size_t>(side)] = read(fortuneFile(side));
    _endings = read(std::string(ENDINGS_FILE));
}

int StoryLibrary::regionIndex(std::string_view key)
{
    for (std::size_t i = 0; i < REGIONS.size(); ++i)
        if (REGIONS[i].key == key)
            return static_cast<int>(i);
    return -1;
}

std::string StoryLibrary::storyFile(int region, Side side)
{
    return std::string(REGIONS[static_cast<std::size_t>(region)].folder) +
           (side == Side::Vava ? "/vava.json" : "/pigs.json");
}

std::string StoryLibrary::fortuneFile(Side side)
{
    // The files the game's fortune teller reads, relative to the story folder.
    const std::string& path =
        side == Side::Vava ? vava::FortuneTeller::FORTUNES_VAVA : vava::FortuneTeller::FORTUNES_PIGS;
    return path.substr(STORY_FOLDER.size());
}

const core::Dynamic& StoryLibrary::story(int region, Side side) const
{
    return _stories[static_cast<std::size_t>(region)][static_cast<std::size_t>(side)];
}

const core::Dynamic& StoryLibrary::fortunes(Side side) const
{
    return _fortunes[static_cast<std::size_t>(side)];
}

std::string StoryLibrary::displayPath(std::string_view relative) const
{
    if (_storyDir.empty())
        return std::string(relative);
    return _storyDir + (_storyDir.back() == '/' ? "" : "/") + std::string(relative);
}

core::Dynamic StoryLibrary::read(const std::string& relative)
{
    const std::string path = displayPath(relative);
    // Read the bytes ourselves so that a missing file and a malformed one get their own messages.
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
    {
        _readFaults.push_back({path, "(file)", "a folder, not a file"});
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        _readFaults.push_back({path, "(file)", "missing or unreadable"});
        return {};
    }
    try
    {
        core::Dynamic document = core::parseJson(core::readJsonText(path), path);
        // A null document would pass every check below as "already reported"; the game refuses it.
        if (document.isNull())
            _readFaults.push_back({path, "(file)", "the document is null"});
        return document;
    }
    catch (const core::Error& e)
    {
        // The reader's message starts with the source name; keep only what follows it.
        std::string what = e.what();
        if (what.starts_with(path + ": "))
            what = what.substr(path.size() + 2);
        _readFaults.push_back({path, "(file)", "not valid JSON: " + what});
        return {};
    }
}
} // namespace storycheck
