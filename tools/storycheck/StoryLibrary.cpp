#include "storycheck/StoryLibrary.h"

#include "vava/util/FortuneTeller.h"
#include "vava/util/StoryFiles.h"

#include "kit/FileReader.h"

#include "core/Error.h"
#include "core/Json.h"

#include <string_view>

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

std::string StoryLibrary::pathIn(const std::string& storyDir, std::string_view relative)
{
    if (storyDir.empty())
        return std::string(relative);
    return storyDir + (storyDir.back() == '/' ? "" : "/") + std::string(relative);
}

core::Dynamic StoryLibrary::read(const std::string& relative)
{
    const std::string path = displayPath(relative);
    const std::size_t faultsBefore = _readFaults.size();
    core::Dynamic document = readFile(path, _readFaults);
    // A null document would pass every check below as "already reported"; the game refuses it.
    if (document.isNull() && _readFaults.size() == faultsBefore)
        _readFaults.push_back({path, "(file)", "the document is null"});
    return document;
}

core::Dynamic StoryLibrary::readFile(const std::string& path, std::vector<Fault>& faults)
{
    // The game's reader and cap, so that what the game refuses (a FIFO, a file over the cap) is refused here with
    // the same reason; a missing file and a malformed one get their own messages.
    const kit::FileReader::Result file = kit::FileReader::read(path, vava::StoryFiles::MAX_FILE_BYTES);
    switch (file.outcome)
    {
    case kit::FileReader::Outcome::Read:
        break;
    case kit::FileReader::Outcome::Missing:
    case kit::FileReader::Outcome::Failed:
        faults.push_back({path, "(file)", "missing or unreadable"});
        return {};
    case kit::FileReader::Outcome::Folder:
    case kit::FileReader::Outcome::NotRegular:
    case kit::FileReader::Outcome::TooLarge:
        faults.push_back({path, "(file)", file.reason});
        return {};
    }
    try
    {
        return core::parseJson(std::string_view(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()),
                               path);
    }
    catch (const core::Error& e)
    {
        // The reader's message starts with the source name; keep only what follows it.
        std::string what = e.what();
        if (what.starts_with(path + ": "))
            what = what.substr(path.size() + 2);
        faults.push_back({path, "(file)", "not valid JSON: " + what});
        return {};
    }
}
} // namespace storycheck
