#include "vava/util/StoryFiles.h"

#include "vava/entities/Region.h"
#include "vava/util/EndingsUtil.h"

#include "TextAssets.h"

#include "support/TempFolder.h"

#include "core/Dynamic.h"
#include "core/Error.h"
#include "core/Json.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using vava::StoryFiles;

namespace
{
const std::string FILE_ID = "assets/story/barn/vava.json";

/// Story texts from memory; one id may also stand for a file on disk, whose text must never be read whole.
class FileBackedAssets : public vava::test::TextAssets
{
public:
    std::optional<std::string> getPath(const std::string& id) override
    {
        return id == fileId ? std::optional<std::string>(filePath) : std::nullopt;
    }
    std::optional<std::string> getText(const std::string& id) override
    {
        if (id == fileId && std::filesystem::file_size(filePath) > StoryFiles::MAX_FILE_BYTES)
            ADD_FAILURE() << "a file over the limit was read";
        return TextAssets::getText(id);
    }

    std::string fileId;
    std::string filePath;
};

class StoryFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kit::Assets::reset();
        assets = std::make_shared<FileBackedAssets>();
        kit::Assets::registerLibrary("default", assets);
    }
    void TearDown() override { kit::Assets::reset(); }

    /// The message of the fault read() throws for this text, or "" when it reads.
    std::string faultOf(const std::string& text)
    {
        assets->texts[FILE_ID] = text;
        try
        {
            (void)StoryFiles::read(FILE_ID);
            return {};
        }
        catch (const core::Error& e)
        {
            return e.what();
        }
    }

    std::shared_ptr<FileBackedAssets> assets;
};
} // namespace

TEST_F(StoryFilesTest, ATextFarBeyondItsBoxIsRefusedByFileAndField)
{
    const std::string longChoice(StoryFiles::MAX_CHOICE_BYTES + 1, 'a');
    const std::string longText(StoryFiles::MAX_TEXT_BYTES + 1, 'a');
    const struct
    {
        const char* label;
        std::string text;
        std::string fault; // "" when the file reads
    } CASES[] = {
        {"texts within their bounds",
         R"({"choiceOne": ")" + std::string(StoryFiles::MAX_CHOICE_BYTES, 'a') + R"(", "choiceOneResult": ")" +
             std::string(StoryFiles::MAX_TEXT_BYTES, 'a') + R"("})",
         ""},
        {"a long main choice", R"({"choiceTwo": ")" + longChoice + R"("})",
         FILE_ID + ": choiceTwo: the text is 1025 bytes, far more than its box shows (at most 1024)"},
        {"a long side-event choice", R"({"sideEvents": [{}, {"choiceThree": ")" + longChoice + R"("}]})",
         FILE_ID + ": sideEvents[1].choiceThree: the text is 1025 bytes"},
        // A result is typed into its box: it may be longer than a choice, not without end.
        {"a choice-sized result", R"({"choiceOneResult": ")" + longChoice + R"("})", ""},
        {"a long result", R"({"choiceOneResult": ")" + longText + R"("})", FILE_ID + ": choiceOneResult: the text is"},
        {"a long fortune", R"(["short", ")" + longText + R"("])", FILE_ID + ": [1]: the text is 4097 bytes"},
        {"a long text alone", "\"" + longText + "\"", FILE_ID + ": (file): the text is 4097 bytes"},
        {"no JSON", "{", FILE_ID},
    };
    for (const auto& c : CASES)
    {
        const std::string fault = faultOf(c.text);
        if (c.fault.empty())
            EXPECT_EQ(fault, "") << c.label;
        else
            EXPECT_TRUE(fault.starts_with(c.fault)) << c.label << ": " << fault;
    }
}

TEST_F(StoryFilesTest, AMissingFileOrOneOverTheCapIsNamedWithoutReadingIt)
{
    EXPECT_EQ(faultOf("{}"), "");
    assets->texts.erase(FILE_ID);
    try
    {
        (void)StoryFiles::read(FILE_ID);
        ADD_FAILURE() << "a missing file was read";
    }
    catch (const core::Error& e)
    {
        EXPECT_STREQ(e.what(), (FILE_ID + ": (file): the file is missing").c_str());
    }

    // A sparse file over the cap takes no room on disk; its size alone refuses it.
    const support::TempFolder scratch("story-cap-");
    const auto path = scratch.path() / "large.json";
    std::ofstream(path) << "{}";
    std::filesystem::resize_file(path, StoryFiles::MAX_FILE_BYTES + 1);
    assets->fileId = FILE_ID;
    assets->filePath = path.string();
    assets->texts[FILE_ID] = "{}";
    try
    {
        (void)StoryFiles::read(FILE_ID);
        ADD_FAILURE() << "a file over the cap was taken";
    }
    catch (const core::Error& e)
    {
        EXPECT_STREQ(e.what(), (FILE_ID + ": (file): larger than 1 MiB").c_str());
    }
}

TEST_F(StoryFilesTest, AStoryFileIsReadUpToOneMiBAndRefusedPastItWithOneLine)
{
    // The shipped files are at most 15 KB.
    EXPECT_EQ(StoryFiles::MAX_FILE_BYTES, 1048576u);
    // A sound story of exactly the size asked: a record padded with blanks.
    const auto storyOf = [](std::size_t bytes)
    {
        std::string text = R"({"choiceOne": "Knock"})";
        text.resize(bytes, ' ');
        return text;
    };
    const support::TempFolder folder("marrowick-story-\xC3\xA9-");
    const struct
    {
        const char* label;
        std::size_t bytes;
        bool onDisk; // a file the catalogue names, else a text served from elsewhere
        bool refused;
    } CASES[] = {
        {"a file of 1 MiB", StoryFiles::MAX_FILE_BYTES, true, false},
        {"a file a byte over", StoryFiles::MAX_FILE_BYTES + 1, true, true},
        {"a text of 1 MiB", StoryFiles::MAX_FILE_BYTES, false, false},
        {"a text a byte over", StoryFiles::MAX_FILE_BYTES + 1, false, true},
    };
    for (const auto& c : CASES)
    {
        const std::string text = storyOf(c.bytes);
        assets->fileId = c.onDisk ? FILE_ID : std::string();
        assets->filePath = c.onDisk ? folder.write("vava.json", text) : std::string();
        EXPECT_EQ(faultOf(text), c.refused ? FILE_ID + ": (file): larger than 1 MiB" : "") << c.label;
    }
}

namespace
{
using core::Dynamic;

// A region story of every field the game reads, each of the type it is read as.
const char* const WELL_TYPED_STORY = R"({
  "choiceOne": "Knock", "choiceTwo": "Wait", "choiceOneResult": "You knock. {1PRE}", "choiceTwoResult": "You wait.",
  "sideEvents": [
    {"sideEventId": 1, "isLocked": false, "sideEventTxt": "A pig.", "choiceOne": "Yes", "choiceTwo": "No",
     "choiceThree": "Maybe",
     "resultOne": {"resultType": "HiLowStat", "statCheck": "PigRep", "statVal": 5, "resultHighStatTxt": "High.",
                   "resultLowStatTxt": "Low.", "reaction": "Good",
                   "sideEventUnlocker": {"unlocksAtRegion": "Lake", "unlocksForCharacter": "Pigs", "unlocksId": 7}},
     "resultTwo": {"resultType": "ThreeBranch", "statCheck": "VavaWealth", "resultHighBranchTxt": "H.",
                   "resultModerateBranchTxt": "M.", "resultLowBranchTxt": "L.", "reaction": "Bad"},
     "resultThree": {"resultTxt": "Plain.", "reaction": "Neutral"},
     "sideEventUnlocker": {"unlocksAtRegion": "Barn", "unlocksForCharacter": "Vava", "unlocksId": 2}},
    {"sideEventId": 2, "isLocked": true, "sideEventTxt": "Later.", "choiceOne": "A", "choiceTwo": "B",
     "resultOne": {"resultTxt": "a", "reaction": "Good"}, "resultTwo": {"resultTxt": "b", "reaction": "Bad"}}
  ]
})";

const char* const WELL_TYPED_ENDINGS = R"([
  {"statOne": "PigRep", "statOneCheck": "High", "statTwo": "VavaWealth", "statTwoCheck": "Low",
   "statOneImg": "assets/images/a.png", "statTwoImg": "assets/images/b.png", "statOneSnd": "PigsGood",
   "statTwoSnd": "VavaBad", "endingTxt": "The end."},
  {"statOne": "VavaRep", "statOneCheck": "Low", "statTwo": "PigWealth", "statTwoCheck": "High",
   "statOneImg": "assets/images/c.png", "statOneSnd": "VavaNeutral", "statTwoSnd": "PigsBad",
   "endingTxt": "Another end."}
])";

/// A text field of a record: where it is, and its place in the file as a fault names it.
struct TextSlot
{
    Dynamic holder; // shares the record with the document
    std::string key;
    std::string path;
};

void collectTexts(const Dynamic& node, const std::string& at, std::vector<TextSlot>& out)
{
    if (node.isArray())
        for (std::size_t i = 0; i < node.size(); ++i)
            collectTexts(node[i], at + "[" + std::to_string(i) + "]", out);
    if (node.isObject())
        for (const auto& [key, member] : node.fields())
        {
            const std::string path = at.empty() ? key : at + "." + key;
            if (member.isString())
                out.push_back({node, key, path});
            else
                collectTexts(member, path, out);
        }
}

struct StoryReader
{
    const char* label;
    const std::string* id;
    const char* wellTyped;
    void (*read)(const std::string& id);
};

const StoryReader READERS[] = {
    {"a region story", &FILE_ID, WELL_TYPED_STORY, [](const std::string& id) { (void)vava::Region::readStory(id); }},
    {"the endings", &vava::EndingsUtil::ENDINGS_JSON, WELL_TYPED_ENDINGS,
     [](const std::string&) { (void)vava::EndingsUtil::readEndings(); }},
};
} // namespace

TEST_F(StoryFilesTest, EveryTextFieldOfARegionStoryOrTheEndingsRefusesAnotherType)
{
    const struct
    {
        Dynamic value;
        const char* found;
    } WRONG[] = {
        {12345, "a number"},
        {2.5, "a number"},
        {Dynamic::object({{"text", "x"}}), "a record"},
        {Dynamic::array({"x"}), "an array"},
        {true, "true or false"},
    };
    for (const StoryReader& reader : READERS)
    {
        const auto faultOfText = [&](const std::string& text) -> std::string
        {
            assets->texts[*reader.id] = text;
            try
            {
                reader.read(*reader.id);
                return {};
            }
            catch (const core::Error& e)
            {
                return e.what();
            }
        };
        EXPECT_EQ(faultOfText(reader.wellTyped), "") << reader.label;
        const Dynamic document = core::parseJson(reader.wellTyped, *reader.id);
        std::vector<TextSlot> texts;
        collectTexts(document, "", texts);
        ASSERT_GE(texts.size(), 9u) << reader.label;
        for (TextSlot& field : texts)
        {
            const Dynamic kept = field.holder[field.key];
            for (const auto& wrong : WRONG)
            {
                field.holder.set(field.key, wrong.value);
                EXPECT_EQ(faultOfText(core::toJson(document)),
                          *reader.id + ": " + field.path + ": expected a text, found " + wrong.found);
            }
            // Null reads as no text, as a field left out does.
            field.holder.set(field.key, nullptr);
            EXPECT_EQ(faultOfText(core::toJson(document)), "") << field.path;
            field.holder.set(field.key, kept);
        }
    }
}

TEST_F(StoryFilesTest, TheOtherFieldsOfARegionStoryOrTheEndingsHoldTheirTypes)
{
    const struct
    {
        std::size_t reader; // in READERS
        const char* label;
        void (*damage)(Dynamic& document);
        std::string fault; // after "<file>: "
    } CASES[] = {
        {0, "a side event that is no record", [](Dynamic& d) { Dynamic(d["sideEvents"]).setAt(1, 5); },
         "sideEvents[1]: expected a record, found a number"},
        {0, "a record as a side event's id",
         [](Dynamic& d) { Dynamic(d["sideEvents"][0]).set("sideEventId", Dynamic::object()); },
         "sideEvents[0].sideEventId: expected a text or a number, found a record"},
        {0, "a text as the lock", [](Dynamic& d) { Dynamic(d["sideEvents"][1]).set("isLocked", "true"); },
         "sideEvents[1].isLocked: expected true or false, found a text"},
        {0, "a result that is no record", [](Dynamic& d) { Dynamic(d["sideEvents"][0]).set("resultTwo", 5); },
         "sideEvents[0].resultTwo: expected a record, found a number"},
        {0, "a text as the threshold", [](Dynamic& d) { Dynamic(d["sideEvents"][0]["resultOne"]).set("statVal", "5"); },
         "sideEvents[0].resultOne.statVal: expected a number, found a text"},
        {0, "an unlocker that is no record",
         [](Dynamic& d) { Dynamic(d["sideEvents"][0]).set("sideEventUnlocker", "Barn"); },
         "sideEvents[0].sideEventUnlocker: expected a record, found a text"},
        {0, "an array as a result unlocker's id",
         [](Dynamic& d)
         { Dynamic(d["sideEvents"][0]["resultOne"]["sideEventUnlocker"]).set("unlocksId", Dynamic::array()); },
         "sideEvents[0].resultOne.sideEventUnlocker.unlocksId: expected a text or a number, found an array"},
        {1, "an ending that is no record", [](Dynamic& d) { d.setAt(1, "The end."); },
         "[1]: expected a record, found a text"},
    };
    for (const auto& c : CASES)
    {
        const StoryReader& reader = READERS[c.reader];
        Dynamic document = core::parseJson(reader.wellTyped, *reader.id);
        c.damage(document);
        assets->texts[*reader.id] = core::toJson(document);
        try
        {
            reader.read(*reader.id);
            ADD_FAILURE() << c.label << ": read";
        }
        catch (const core::Error& e)
        {
            EXPECT_EQ(std::string(e.what()), *reader.id + ": " + c.fault) << c.label;
        }
    }
}
