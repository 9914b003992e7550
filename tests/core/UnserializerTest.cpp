#include "core/Unserializer.h"

#include "core/Error.h"

#include <gtest/gtest.h>

#include <ctime>
#include <cmath>

using core::Dynamic;
using core::Unserializer;

TEST(Unserializer, AcceptsWhatTheWriterNeverProduces)
{
    // Trailing text is ignored.
    const Dynamic mute = Unserializer::run("oy4:mutetgGARBAGE");
    EXPECT_TRUE(mute["mute"].asBool());
    EXPECT_EQ(mute.size(), 1u);

    // "+" decodes to a blank and escapes may use lower-case hex.
    EXPECT_EQ(Unserializer::run("y3:a+b").asString(), "a b");
    EXPECT_EQ(Unserializer::run("y6:%c3%a9").asString(), "\xC3\xA9");
    // A "%" without two hex digits stands for itself.
    EXPECT_EQ(Unserializer::run("y3:%zz").asString(), "%zz");
    // A length that cuts an escape keeps the cut characters literally.
    EXPECT_EQ(Unserializer::run("y2:%C3%A9").asString(), "%C");

    // Float text: a leading "+", and the run stops being a number at the first "," or "/".
    EXPECT_EQ(Unserializer::run("d+1.5").asFloat(), 1.5);
    EXPECT_EQ(Unserializer::run("d1,5").asFloat(), 1.0);
    EXPECT_TRUE(std::isinf(Unserializer::run("d1e999").asFloat()));
    EXPECT_TRUE(Unserializer::run("d1").isFloat());

    // A string-keyed map reads as a record; any field order is accepted.
    const Dynamic map = Unserializer::run("by1:bi2y1:ai1h");
    EXPECT_EQ(map.keys(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(map["a"].asInt(), 1);

    // A value that is not a record is read as it is.
    EXPECT_EQ(Unserializer::run("i5").asInt(), 5);
    EXPECT_TRUE(Unserializer::run("i5").isInt());
}

TEST(Unserializer, ReadsSeveralValuesFromOneText)
{
    Unserializer reader("y1:aR0i7");
    EXPECT_EQ(reader.unserialize().asString(), "a");
    EXPECT_EQ(reader.unserialize().asString(), "a");
    EXPECT_EQ(reader.unserialize().asInt(), 7);
    EXPECT_EQ(reader.position(), 8u);
}

TEST(Unserializer, FailsOnDamagedText)
{
    const std::string deep(Unserializer::MAX_DEPTH + 2, 'a');
    const struct
    {
        const char* label;
        std::string text;
    } BAD[] = {
        {"empty", ""},
        {"unknown tag", "q"},
        {"string shorter than its length", "y5:ab"},
        {"string without colon", "y2ab"},
        {"huge string length", "y99999999999999999999999:"},
        {"reference without strings", "R0"},
        {"reference out of range", "ay1:aR1h"},
        {"reference without digits", "ay1:aRh"},
        {"record cut short", "oy1:a"},
        {"record key cut short", "oy1:ai1"},
        {"record key not a string", "oi1i2g"},
        {"record key null", "oni2g"},
        {"array cut short", "ai1"},
        {"int above range", "i2147483648"},
        {"int below range", "i-2147483649"},
        {"huge int", "i99999999999999999999999999"},
        {"nesting too deep", deep},
        {"null run over the limit", "au" + std::to_string(Unserializer::MAX_VALUES + 1) + "h"},
        {"huge null run", "au99999999999999999999h"},
        {"map cut short", "by1:a"},
    };
    for (const auto& row : BAD)
        EXPECT_THROW((void)Unserializer::run(row.text), core::Error) << row.label;
}

TEST(Unserializer, ErrorsNameTheFaultAndItsPosition)
{
    try
    {
        (void)Unserializer::run("ai1x");
        FAIL() << "no throw";
    }
    catch (const core::Error& e)
    {
        EXPECT_STREQ(e.what(), "Invalid char 'x' at position 3");
    }
}

TEST(Unserializer, NullRunsExpandWithinTheLimit)
{
    const Dynamic list = Unserializer::run("au1000i1h");
    ASSERT_EQ(list.size(), 1001u);
    EXPECT_TRUE(list[999].isNull());
    EXPECT_EQ(list[1000].asInt(), 1);
}

// A few bytes of run make any number of nulls: a 116-byte slot once made 726,878 of them, seconds of work under
// the sanitizers. The runs of one text are held to a bound far below the count of values, in all.
TEST(Unserializer, NullRunsAddUpToAFewThousandAtMost)
{
    const std::string cap = std::to_string(Unserializer::MAX_RUN_NULLS);
    const std::string half = std::to_string(Unserializer::MAX_RUN_NULLS / 2);
    const struct
    {
        const char* label;
        std::string text;
        bool reads;
    } CASES[] = {
        {"one run at the bound", "au" + cap + "h", true},
        {"two runs adding up to the bound", "aau" + half + "hau" + half + "hh", true},
        {"one run past the bound", "au" + std::to_string(Unserializer::MAX_RUN_NULLS + 1) + "h", false},
        {"runs in three arrays past the bound", "aau" + half + "hau" + half + "hau1hh", false},
        {"the slot seen", "oy4:listau726878hg", false},
    };
    for (const auto& c : CASES)
    {
        if (c.reads)
        {
            EXPECT_NO_THROW((void)Unserializer::run(c.text)) << c.label;
            continue;
        }
        try
        {
            (void)Unserializer::run(c.text);
            ADD_FAILURE() << c.label << ": read";
        }
        catch (const core::Error& e)
        {
            EXPECT_NE(std::string(e.what()).find("Null runs of more than " + cap + " in all"), std::string::npos)
                << c.label << ": " << e.what();
        }
    }
}

TEST(Unserializer, StringReferencesCannotMultiplyTheText)
{
    // A 40 KB string and a thousand references to it: 40 MB from 42 KB of text, over the bound.
    std::string text = "ay40000:" + std::string(40000, 'a');
    for (int i = 0; i < 1000; ++i)
        text += "R0";
    text += "h";
    try
    {
        (void)Unserializer::run(text);
        FAIL() << "expanded to " << 40000 * 1001 << " bytes";
    }
    catch (const core::Error& e)
    {
        EXPECT_NE(std::string(e.what()).find("Strings longer than 32 MiB in all"), std::string::npos) << e.what();
    }
    // Within the bound, references read as the string they name.
    const Dynamic list = Unserializer::run("ay3:abcR0R0h");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[2].asString(), "abc");
}

TEST(Unserializer, AWideRecordReadsInReasonableTime)
{
    // 200,000 fields, as a 2 MB slot may hold: once about a minute of start-up.
    std::string text = "o";
    for (int i = 0; i < 200000; ++i)
    {
        const std::string key = "k" + std::to_string(i);
        text += "y" + std::to_string(key.size()) + ":" + key + "i" + std::to_string(i + 1);
    }
    text += "g";
    const std::clock_t start = std::clock(); // processor time: other work on the machine does not count
    const Dynamic record = Unserializer::run(text);
    EXPECT_LT(static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC, 10);
    ASSERT_EQ(record.size(), 200000u);
    EXPECT_EQ(record.fields()[199999].first, "k199999");
    EXPECT_EQ(record["k77777"].asInt(), 77778);
}
