/*
 * Tests reading JSON into core::Dynamic and writing it back: number kinds, field order, escapes,
 * and failures reported as core::Error. The name passed to parseJson is only a label for error
 * messages, so the malformed cases need no file on disk. Generated text covers the nesting limit
 * and the time taken by a very wide record.
 */
#include "core/Json.h"

#include "core/Error.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

TEST(Json, ReadsKindsAndKeepsOrder)
{
    const auto value = core::parseJson(R"({"b": 1, "a": 2.5, "s": "h\u00e9", "n": null, "t": true, "big": 3000000000})",
                                       "x.json");
    EXPECT_EQ(value.keys(), (std::vector<std::string>{"b", "a", "s", "n", "t", "big"}));
    EXPECT_TRUE(value["b"].isInt());
    EXPECT_TRUE(value["a"].isFloat());
    EXPECT_EQ(value["s"].asString(), "h\xc3\xa9");
    EXPECT_TRUE(value["n"].isNull());
    // 3000000000 is above the int maximum of 2147483647, so it becomes a Float although it has no
    // fraction.
    EXPECT_TRUE(value["big"].isFloat());
}

TEST(Json, MalformedTextNamesTheFileAndLine)
{
    // In turn: a trailing comma, an unclosed array, no text at all and a missing colon. Even the
    // empty text must name a line.
    const char* CASES[] = {"{\n\"a\": 1,\n}", "[1, 2", "", "{\"a\" 1}"};
    for (const char* text : CASES)
    {
        try
        {
            (void)core::parseJson(text, "assets/story/barn/vava.json");
            FAIL() << "accepted: " << text;
        }
        catch (const core::Error& e)
        {
            const std::string message = e.what();
            // A search backwards from position 0 can match only at the start, so this tests the
            // prefix of the message.
            EXPECT_EQ(message.rfind("assets/story/barn/vava.json: line ", 0), 0u) << message;
        }
    }
}

TEST(Json, MissingFileIsAClearError)
{
    EXPECT_THROW((void)core::readJsonFile("/nonexistent/story.json"), core::Error);
}

TEST(Json, WritesWhatItReads)
{
    const std::string text = R"({"a":[1,2.5,"x\"y"],"b":{"c":null,"d":false}})";
    // The text has no blanks between tokens, so the output can be compared byte for byte, the
    // escaped quote included.
    EXPECT_EQ(core::toJson(core::parseJson(text, "t")), text);
}

TEST(Json, DeepWideAndBadInputsGetAClearErrorOrReadInReasonableTime)
{
    // As deep as a document may be, and one level deeper.
    const std::string deepest = std::string(core::MAX_JSON_DEPTH, '[') + std::string(core::MAX_JSON_DEPTH, ']');
    EXPECT_NO_THROW((void)core::parseJson(deepest, "deep.json"));
    const std::string tooDeep = "[" + deepest + "]";
    const struct
    {
        const char* label;
        std::string text;
        // The depth messages spell out 256, so they must be changed together with MAX_JSON_DEPTH.
        const char* message;
    } BAD[] = {
        {"one level too deep", tooDeep, "deep.json: nesting deeper than 256 levels"},
        // 300 KB of "[" once ended the process through the stack.
        {"300 KB of brackets", std::string(300000, '['), "deep.json: nesting deeper than 256 levels"},
        // The parser's reason stays whole, and the byte it quotes is shown, not sent raw.
        {"invalid UTF-8", "[\"caf\xC3(\"]", "ill-formed UTF-8 byte; last read: '\"caf\\xC3('"},
    };
    for (const auto& c : BAD)
    {
        try
        {
            (void)core::parseJson(c.text, "deep.json");
            ADD_FAILURE() << c.label << ": accepted";
        }
        catch (const core::Error& e)
        {
            // Only a part of the message is looked for, since the UTF-8 row leaves out the file
            // name and position.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.label << ": " << e.what();
        }
    }

    // 200,000 fields read in a moment, in the order of the text.
    std::string wide = "{";
    // The comma goes before each field except the first, giving {"k0":0,"k1":1 and so on, with
    // none left at the end.
    for (int i = 0; i < 200000; ++i)
        wide += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    wide += "}";
    const std::clock_t start = std::clock(); // processor time: other work on the machine does not count
    const core::Dynamic record = core::parseJson(wide, "wide.json");
    EXPECT_LT(static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC, 10);
    ASSERT_EQ(record.size(), 200000u);
    EXPECT_EQ(record.fields().front().first, "k0");
    EXPECT_EQ(record.fields().back().first, "k199999");
    EXPECT_EQ(record["k123456"].asInt(), 123456);
}

TEST(Json, AFolderIsNotAFile)
{
    // The temporary folder exists, so the error must come from its being a folder, not from a
    // missing path.
    const std::string folder = std::filesystem::temp_directory_path().string();
    try
    {
        (void)core::readJsonFile(folder);
        FAIL() << "read a folder";
    }
    catch (const core::Error& e)
    {
        EXPECT_EQ(std::string(e.what()), folder + ": is a folder, not a file");
    }
}
