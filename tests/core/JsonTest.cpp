#include "core/Json.h"

#include "core/Error.h"

#include <gtest/gtest.h>

TEST(Json, ReadsKindsAndKeepsOrder)
{
    const auto value = core::parseJson(R"({"b": 1, "a": 2.5, "s": "h\u00e9", "n": null, "t": true, "big": 3000000000})",
                                       "x.json");
    EXPECT_EQ(value.keys(), (std::vector<std::string>{"b", "a", "s", "n", "t", "big"}));
    EXPECT_TRUE(value["b"].isInt());
    EXPECT_TRUE(value["a"].isFloat());
    EXPECT_EQ(value["s"].asString(), "h\xc3\xa9");
    EXPECT_TRUE(value["n"].isNull());
    EXPECT_TRUE(value["big"].isFloat());
}

TEST(Json, MalformedTextNamesTheFileAndLine)
{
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
    EXPECT_EQ(core::toJson(core::parseJson(text, "t")), text);
}
