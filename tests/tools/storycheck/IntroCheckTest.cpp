#include "storycheck/IntroCheck.h"

#include "FaultMessages.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using storycheck::IntroCheck;

namespace
{
const std::string GOOD = "After failing to thrive in the highly competitive residential demolition industry, he "
                         "sold his hard hat. Then he opened a restaurant.";

/// A story folder of its own under scratch holding intro.json with that content.
std::string folderWith(const support::TempFolder& scratch, const std::string& name, const std::string& content)
{
    const auto dir = scratch.path() / name;
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "intro.json", std::ios::binary) << content;
    return dir.string();
}
} // namespace

TEST(IntroCheck, ShippedTextIsSound)
{
    const auto faults = IntroCheck::check(MARROWICK_STORY_DIR);
    for (const auto& fault : faults)
        ADD_FAILURE() << fault.toString();
}

TEST(IntroCheck, TextRules)
{
    const std::string longSecond(4 * IntroCheck::INTRO_BOX.charsPerLine, 'a');
    const struct
    {
        const char* label;
        std::string text;
        const char* fault; // nullptr: no fault
    } CASES[] = {
        {"two sentences with the opening", GOOD, nullptr},
        {"wrong opening", "Once upon a time there was a vava. He cooked.", "must open with"},
        {"one sentence",
         "After failing to thrive in the highly competitive residential demolition industry, he cooked.",
         "expected 2 sentences, found 1"},
        {"three sentences", GOOD + " And so it began.", "expected 2 sentences, found 3"},
        {"stat token",
         "After failing to thrive in the highly competitive residential demolition industry {1PRE}. "
         "He cooked.",
         "{"},
        {"too long for four lines", GOOD + " " + longSecond, "lines of the introduction text"},
        {"empty", "", "empty text"},
    };
    for (const auto& c : CASES)
    {
        const auto faults = IntroCheck::textFaults(c.text);
        if (c.fault == nullptr)
            EXPECT_TRUE(faults.empty()) << c.label << ": " << (faults.empty() ? "" : faults.front());
        else
            EXPECT_TRUE(hasFault(faults, c.fault)) << c.label;
    }
}

TEST(IntroCheck, FileFaultsNameTheFile)
{
    const struct
    {
        const char* label;
        std::string content;
        const char* path;
        const char* message;
    } CASES[] = {
        {"malformed", "{\"introTxt01\": ", "(file)", "not valid JSON"},
        {"not an object", "[\"text\"]", "(file)", "expected one object"},
        {"field missing", "{\"intro\": \"x\"}", "introTxt01", "expected a text"},
        {"field not a text", "{\"introTxt01\": 3}", "introTxt01", "expected a text"},
    };
    const support::TempFolder scratch("introcheck-");
    for (const auto& c : CASES)
    {
        const std::string dir = folderWith(scratch, c.label, c.content);
        const auto faults = IntroCheck::check(dir);
        ASSERT_EQ(faults.size(), 1u) << c.label;
        EXPECT_NE(faults[0].file.find("intro.json"), std::string::npos) << c.label;
        EXPECT_EQ(faults[0].path, c.path) << c.label;
        EXPECT_NE(faults[0].message.find(c.message), std::string::npos) << c.label << ": " << faults[0].message;
    }
    const auto missing = IntroCheck::check(scratch.file("none"));
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].message, "missing or unreadable");
}
