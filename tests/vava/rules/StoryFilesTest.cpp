#include "vava/util/StoryFiles.h"

#include "TextAssets.h"

#include "core/Error.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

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
        if (id == fileId)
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
    const auto path = std::filesystem::temp_directory_path() / ("story-cap-" + std::to_string(::getpid()) + ".json");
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
        EXPECT_STREQ(e.what(), (FILE_ID + ": (file): larger than 64 MiB").c_str());
    }
    std::filesystem::remove(path);
}
