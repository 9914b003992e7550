/*
 * Checks text helpers that format times, amounts and sizes, parse number lists, name classes, and
 * turn arrays or bitmaps into rows of comma-separated numbers. Most tests are tables of inputs
 * with the exact text expected. Image tests read from a small in-memory asset library that their
 * fixture registers as the default one. The last two tests reach the same helpers by name with
 * dynamic arguments, checking defaults, changes made in place and the wording of refusals; the
 * first of them uses the image fixture too, because some of its rows need an asset id.
 */
#include "gx/util/GxStringUtil.h"

#include "gx/util/LabelValuePair.h"

#include "kit/AssetLibrary.h"
#include "kit/Assets.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"

#include "core/ClassRegistry.h"
#include "core/Error.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace
{
// A tiny in-memory bitmap: getPixel returns RGB, as the kit's does.
struct FakeBitmap
{
    int width = 0, height = 0;
    // Pixels row by row from the top left, width * height of them. The index is y * width + x, so
    // callers must stay within the size.
    std::vector<std::uint32_t> argb;
    int get_width() const { return width; }
    int get_height() const { return height; }
    std::uint32_t getPixel(int x, int y) const { return argb[static_cast<std::size_t>(y * width + x)] & 0xFFFFFFu; }
};

constexpr std::uint32_t BLACK = 0xFF000000u, WHITE = 0xFFFFFFFFu, RED = 0xFFFF0000u;
} // namespace

TEST(GxStringUtil, FormatTime)
{
    // Minutes are never split into hours, so 3600 gives 60:00. Hundredths are cut off, not
    // rounded: 61.05 is stored slightly low, leaving 4.99... hundredths, which prints as 04.
    // Negative times and NaN print as zero.
    const struct
    {
        double seconds;
        bool hundredths;
        const char* text;
    } CASES[] = {
        {75, false, "1:15"},           {5, false, "0:05"},
        {3600, false, "60:00"},        {65.5, true, "1:05.50"},
        {61.05, true, "1:01.04"},      {600.25, true, "10:00.25"},
        {-5, false, "0:00"},           {-65.5, true, "0:00.00"},
        {std::nan(""), false, "0:00"}, {6000000000.0, false, "100000000:00"},
    };
    for (const auto& c : CASES)
        EXPECT_EQ(GxStringUtil::formatTime(c.seconds, c.hundredths), c.text) << c.seconds;
}

TEST(GxStringUtil, FormatTicks)
{
    EXPECT_EQ(GxStringUtil::formatTicks(0, 1500), "1.5s");
    // The order of the two ticks does not matter: 2000 and 500 are 1500 ms apart either way.
    EXPECT_EQ(GxStringUtil::formatTicks(2000, 500), "1.5s");
    EXPECT_EQ(GxStringUtil::formatTicks(0, 1000), "1s");
    // The distance is 2^32 - 1 = 4294967295 ms, more than an int holds, so it has to be computed
    // in a wider type.
    EXPECT_EQ(GxStringUtil::formatTicks(INT_MIN, INT_MAX), "4294967.295s");
    EXPECT_EQ(GxStringUtil::formatTicks(INT_MAX, INT_MIN), "4294967.295s");
}

TEST(GxStringUtil, FormatMoney)
{
    // Groups after the first keep their zeros, so 1001001 reads 1,001,001. With the english flag
    // off, the point and the comma change places.
    const struct
    {
        double amount;
        bool decimals, english;
        const char* text;
    } CASES[] = {
        {1234567.891, true, true, "1,234,567.89"},
        {1000, true, true, "1,000.00"},
        {1001001, false, true, "1,001,001"},
        {-1234.5, true, false, "-1.234,50"},
        {0.5, true, true, "0.50"},
        {1.05, true, true, "1.05"},
        {0, true, true, "0.00"},
        {999, false, true, "999"},
        {3000000000.25, true, true, "3,000,000,000.25"}, // past 32 bits
        {1e20, false, true, "100,000,000,000,000,000,000"},
    };
    for (const auto& c : CASES)
        EXPECT_EQ(GxStringUtil::formatMoney(c.amount, c.decimals, c.english), c.text) << c.amount;
    EXPECT_EQ(GxStringUtil::formatMoney(std::nan("")), "NaN");
}

TEST(GxStringUtil, FormatBytes)
{
    // Units step by 1024: 1536 / 1024 = 1.5, while 1023 is still counted in bytes. 123456789 /
    // 1048576 is about 117.738, rounded to two decimals. PB is the largest unit, so bigger counts
    // grow in front of it.
    const struct
    {
        double count;
        const char* text;
    } CASES[] = {
        {1536, "1.5kB"},
        {1023, "1023Bytes"},
        {1048576, "1MB"},
        {123456789, "117.74MB"},
        {1536.0 * 1024 * 1024 * 1024 * 1024 * 1024, "1536PB"},
        {1e30, "888178419700125PB"}, // 1e30 / 2^50, too large for 32-bit rounding
    };
    for (const auto& c : CASES)
        EXPECT_EQ(GxStringUtil::formatBytes(c.count), c.text) << c.count;
    // With no decimals 1.5 rounds up to 2.
    EXPECT_EQ(GxStringUtil::formatBytes(1536, 0), "2kB");
}

TEST(GxStringUtil, HtmlFormatWrapsOutward)
{
    EXPECT_EQ(GxStringUtil::htmlFormat("Hi"), "<font size='12' color='#FFFFFF'>Hi</font>");
    // The font tag is always innermost, followed by bold, italic and underline going outward.
    EXPECT_EQ(GxStringUtil::htmlFormat("Hi", 12, "FFFFFF", true, true),
              "<i><b><font size='12' color='#FFFFFF'>Hi</font></b></i>");
    // An absent colour falls back to the default white.
    EXPECT_EQ(GxStringUtil::htmlFormat("Hi", 20, std::nullopt, false, true, true),
              "<u><i><font size='20' color='#FFFFFF'>Hi</font></i></u>");
}

TEST(GxStringUtil, ClassNames)
{
    const GxStringUtil util;
    EXPECT_EQ(GxStringUtil::getClassName(util), "gx.util.GxStringUtil");
    EXPECT_EQ(GxStringUtil::getClassName(util, true), "GxStringUtil");
    EXPECT_EQ(GxStringUtil::getClassName(nullptr), std::nullopt);

    // A registered name with C++ separators is reported with dots.
    static const core::ClassInfo COLONS("gx::util::Thing", nullptr, nullptr);
    EXPECT_EQ(GxStringUtil::getClassName(&COLONS), "gx.util.Thing");
    static const core::ClassInfo NAMELESS("", nullptr, nullptr);
    EXPECT_EQ(GxStringUtil::getClassName(&NAMELESS), std::nullopt);

    static const core::ClassInfo OTHER("other.place.GxStringUtil", nullptr, nullptr);
    // By default only the last part of the names is compared, so the differing packages do not
    // count until the flag is turned off below.
    EXPECT_TRUE(GxStringUtil::sameClassName(util, &OTHER));
    EXPECT_FALSE(GxStringUtil::sameClassName(util, &OTHER, false));
}

TEST(GxStringUtil, GetDomain)
{
    // Scheme, port and path are dropped and the last two labels of the host kept, so even a host
    // of five labels comes down to two. A single label is returned whole, and without a host the
    // answer is "local".
    const struct
    {
        const char* url;
        const char* domain;
    } CASES[] = {
        {"http://www.example.com/path", "example.com"},
        {"https://a.b.example.co.uk:8080/x", "co.uk"},
        {"http://localhost:3000/", "localhost"},
        {"http://b.c", "b.c"},
        {"file:///tmp/x", "local"},
        {"example.com/path", "example.com"}, // no scheme: the host starts at the beginning
        {"", "local"},
    };
    for (const auto& c : CASES)
        EXPECT_EQ(GxStringUtil::getDomain(c.url), c.domain) << c.url;
}

TEST(GxStringUtil, NumberLists)
{
    EXPECT_EQ(GxStringUtil::toIntArray(""), std::nullopt);
    // An item that is no number becomes 0 and keeps its place; hexadecimal is understood, so 0x10
    // is 16.
    EXPECT_EQ(GxStringUtil::toIntArray("1,x,0x10"), (std::vector<std::int32_t>{1, 0, 16}));
    // Leading spaces are skipped, digits count up to the first other character, and the trailing
    // comma adds one more item, 0.
    EXPECT_EQ(GxStringUtil::toIntArray(" -5, 7abc,"), (std::vector<std::int32_t>{-5, 7, 0}));
    EXPECT_EQ(GxStringUtil::toFloatArray(""), std::nullopt);
    const auto floats = GxStringUtil::toFloatArray("1.5, x,2e3");
    ASSERT_TRUE(floats.has_value());
    // ASSERT, because the lines below index three items.
    ASSERT_EQ(floats->size(), 3u);
    EXPECT_EQ((*floats)[0], 1.5);
    // Floats mark an unreadable item with NaN where the integer list has 0. NaN is unequal even to
    // itself, so it needs isnan().
    EXPECT_TRUE(std::isnan((*floats)[1]));
    EXPECT_EQ((*floats)[2], 2000);
}

TEST(GxStringUtil, ArrayToCSVDropsThePartialRow)
{
    // Seven values at width 3 make two full rows; the 9 left over is dropped.
    const std::vector<std::int32_t> data{1, 0, 2, 1, 0, 1, 9};
    EXPECT_EQ(GxStringUtil::arrayToCSV(data, 3), "1, 0, 2\n1, 0, 1");
    // Inverting swaps 0 and 1 only, so the 2 stays as it is.
    EXPECT_EQ(GxStringUtil::arrayToCSV(data, 3, true), "0, 1, 2\n0, 1, 0");
    // A width above the seven values leaves no full row at all.
    EXPECT_EQ(GxStringUtil::arrayToCSV(data, 8), "");
    EXPECT_EQ(GxStringUtil::arrayToCSV(data, 0), "") << "no division by zero";
    EXPECT_EQ(GxStringUtil::arrayToCSV(data, -2), "");
}

TEST(GxStringUtil, BitmapToCSV)
{
    // Without a map, black is 1 and any other colour here, red included, is 0.
    const FakeBitmap bitmap{2, 2, {BLACK, WHITE, RED, BLACK}};
    EXPECT_EQ(GxStringUtil::bitmapToCSV(bitmap), "1, 0\n0, 1");
    EXPECT_EQ(GxStringUtil::bitmapToCSV(bitmap, true), "0, 1\n1, 0");
    // A scale of 2 turns each pixel into a 2 x 2 block, doubling both the columns and the rows.
    EXPECT_EQ(GxStringUtil::bitmapToCSV(bitmap, false, 2), "1, 1, 0, 0\n1, 1, 0, 0\n0, 0, 1, 1\n0, 0, 1, 1");

    // Map entries compare by their low 24 bits, to which the caller's map is reduced; a colour missing from the
    // map is -1.
    std::vector<std::uint32_t> map{0x12FFFFFFu, 0xFF000000u, 0x00FF0001u};
    EXPECT_EQ(GxStringUtil::bitmapToCSV(bitmap, false, 1, &map), "1, 0\n-1, 1");
    EXPECT_EQ(map, (std::vector<std::uint32_t>{0x00FFFFFFu, 0x00000000u, 0x00FF0001u})) << "reduced in place";
    // Reuses the map the call above has already reduced, which must not change the result.
    EXPECT_EQ(GxStringUtil::bitmapToCSV(bitmap, false, 2, &map), "1, 1, 0, 0\n1, 1, 0, 0\n-1, -1, 1, 1\n-1, -1, 1, 1");
}

namespace
{
// A library holding one 2 x 2 image and one text.
class OneImageLibrary : public kit::AssetLibrary
{
public:
    // Answers yes for the text as well, whatever type is asked for. That gives the tests an id
    // that exists but has no bitmap.
    bool exists(const std::string& id, std::optional<kit::AssetType> /*type*/) override
    {
        return id == IMAGE || id == TEXT;
    }
    std::shared_ptr<kit::BitmapData> getBitmapData(const std::string& id) override
    {
        if (id != IMAGE)
            return nullptr;
        // Built anew on each call, so no test can alter another's image. Black on the diagonal
        // yields the table "1, 0" over "0, 1".
        auto bitmap = std::make_shared<kit::BitmapData>(2, 2, false, WHITE);
        bitmap->setPixel32(0, 0, BLACK);
        bitmap->setPixel32(1, 1, BLACK);
        return bitmap;
    }
    static constexpr const char* IMAGE = "maps/level.png";
    static constexpr const char* TEXT = "maps/level.txt";
};

// Installs the library before each test and resets the registry before and after, so that no asset
// state passes between tests.
class ImageToCSV : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kit::Assets::reset();
        kit::Assets::registerLibrary("default", std::make_shared<OneImageLibrary>());
    }
    void TearDown() override { kit::Assets::reset(); }
};
} // namespace

TEST_F(ImageToCSV, AnIdTheLibraryHasGivesItsBitmapsTable)
{
    EXPECT_EQ(GxStringUtil::imageToCSV(OneImageLibrary::IMAGE), "1, 0\n0, 1");
    EXPECT_EQ(GxStringUtil::imageToCSV(OneImageLibrary::IMAGE, true), "0, 1\n1, 0");
    EXPECT_EQ(GxStringUtil::imageToCSV(OneImageLibrary::IMAGE, false, 2),
              "1, 1, 0, 0\n1, 1, 0, 0\n0, 0, 1, 1\n0, 0, 1, 1");
    // White is entry 0 and black entry 1, so the table happens to match the one made without a
    // map; the reduced map below shows that the list was used.
    std::vector<std::uint32_t> map{WHITE, BLACK};
    EXPECT_EQ(GxStringUtil::imageToCSV(OneImageLibrary::IMAGE, false, 1, &map), "1, 0\n0, 1");
    EXPECT_EQ(map, (std::vector<std::uint32_t>{0x00FFFFFFu, 0x00000000u}));
}

TEST_F(ImageToCSV, AnIdWithoutAnImageIsAnErrorNamingIt)
{
    // An id the library does not know, one that exists but holds text, and a blank one must all
    // fail the same way.
    for (const std::string id : {"maps/missing.png", OneImageLibrary::TEXT, ""})
    {
        try
        {
            (void)GxStringUtil::imageToCSV(id);
            ADD_FAILURE() << "no error for \"" << id << '"';
        }
        catch (const core::Error& e)
        {
            // The id is looked for together with its quotes, so that even the blank one has to
            // appear in the message.
            EXPECT_NE(std::string(e.what()).find('"' + id + '"'), std::string::npos) << e.what();
        }
    }
}

TEST_F(ImageToCSV, TheClassFormReadsTheBitmapItsObjectCarries)
{
    const auto bitmap = std::make_shared<kit::BitmapData>(2, 1, false, BLACK);
    bitmap->setPixel32(1, 0, RED);
    // Any object with a bitmapData member will do; this one has a plain field, while kit::Bitmap
    // offers a getter.
    struct Carrier
    {
        std::shared_ptr<kit::BitmapData> bitmapData;
    };
    EXPECT_EQ(GxStringUtil::imageToCSV([&] { return std::make_shared<Carrier>(Carrier{bitmap}); }), "1, 0");
    EXPECT_EQ(GxStringUtil::imageToCSV([&] { return std::make_shared<kit::Bitmap>(bitmap); }, true), "0, 1")
        << "a display bitmap carries one through its getter";
    // Both failures raise the error: an object without a bitmap here, and no object at all on the
    // next line.
    EXPECT_THROW((void)GxStringUtil::imageToCSV([] { return std::make_shared<Carrier>(); }), core::Error);
    EXPECT_THROW((void)GxStringUtil::imageToCSV([] { return std::shared_ptr<Carrier>(); }), core::Error);
}

TEST(GxStringUtil, DebugStrings)
{
    EXPECT_EQ(GxStringUtil::getDebugString({}), "()");
    EXPECT_EQ(GxStringUtil::getDebugString({LabelValuePair::weak("x", 1.5), LabelValuePair::weak("y", 2)}),
              "(x: 1.5 | y: 2)");
    EXPECT_EQ(GxStringUtil::getDebugString({LabelValuePair::weak("a", true), LabelValuePair::weak("b", "hi"),
                                            LabelValuePair::weak("c", nullptr)}),
              "(a: true | b: hi | c: null)");
    // Rounded to three decimals, above the 32-bit limit of the scaled value too.
    EXPECT_EQ(GxStringUtil::getDebugString({LabelValuePair::weak("v", 2147483.6475)}), "(v: 2147483.648)");
    // 0.0004 * 1000 = 0.4 rounds to 0, printed without decimals.
    EXPECT_EQ(GxStringUtil::getDebugString({LabelValuePair::weak("v", 0.0004)}), "(v: 0)");

    // The pointer is kept so that the pair can be looked at after the call: getDebugString() uses
    // up the pairs it is given, and they must not be passed twice.
    LabelValuePair* used = LabelValuePair::weak("z", 1);
    const std::vector<LabelValuePair*> list{used};
    EXPECT_EQ(GxStringUtil::getDebugString(list), "(z: 1)");
    EXPECT_FALSE(used->label.has_value()) << "the pair went back to its pool";
}

TEST(GxStringUtil, ListAndMapTexts)
{
    EXPECT_EQ(GxStringUtil::formatArray(core::Dynamic()), "");
    EXPECT_EQ(GxStringUtil::formatArray(core::Dynamic::array({1, "a", 2.5})), "1, a, 2.5");
    const std::vector<double> numbers{1.5, 2};
    EXPECT_EQ(GxStringUtil::formatArray(&numbers), "1.5, 2");
    // The cast gives the null a type, so that the vector pointer form is chosen.
    EXPECT_EQ(GxStringUtil::formatArray(static_cast<const std::vector<double>*>(nullptr)), "");
    EXPECT_EQ(GxStringUtil::formatStringMap(std::map<std::string, int>{}), "");
    // Only the keys are listed. A std::map yields them sorted, while the dynamic object below
    // keeps the order they were given in.
    EXPECT_EQ(GxStringUtil::formatStringMap(std::map<std::string, int>{{"a", 1}, {"b", 2}}), "a, b");
    EXPECT_EQ(GxStringUtil::formatStringMap(core::Dynamic::object({{"z", 1}, {"y", 2}})), "z, y");
}

TEST(GxStringUtil, SmallStringOperations)
{
    EXPECT_EQ(GxStringUtil::filterDigits("a1b2c3"), "123");
    EXPECT_TRUE(GxStringUtil::contains("banana", "nan"));
    EXPECT_FALSE(GxStringUtil::contains("banana", "nab"));
    // Each occurrence goes, not just the first: b, an, an, a leaves "ba".
    EXPECT_EQ(GxStringUtil::remove("banana", "an"), "ba");
    EXPECT_EQ(GxStringUtil::remove("banana", ""), "banana");
    EXPECT_EQ(GxStringUtil::insert("Hello", 2, "XX"), "HeXXllo");
    EXPECT_EQ(GxStringUtil::insert("Hello", 10, "XX"), "HelloXX") << "clamped, no throw";
    // A negative position is clamped to the front.
    EXPECT_EQ(GxStringUtil::insert("Hello", -3, "XX"), "XXHello");
    EXPECT_TRUE(GxStringUtil::isNullOrEmpty(std::optional<std::string>()));
    EXPECT_TRUE(GxStringUtil::isNullOrEmpty(""));
    EXPECT_FALSE(GxStringUtil::isNullOrEmpty("x"));
}

TEST(GxStringUtil, SortAlphabeticallyIgnoresCaseAndIsStable)
{
    // "a" and "A" are equal once lower-cased, so they keep the order they came in, as do "b" and
    // "B".
    std::vector<std::string> list{"b", "B", "a", "A", "c"};
    EXPECT_EQ(GxStringUtil::sortAlphabetically(list), (std::vector<std::string>{"a", "A", "b", "B", "c"}));
    // Lower-cased before the byte comparison: "Z" sorts after "_".
    std::vector<std::string> bytes{"Z", "_", "a"};
    EXPECT_EQ(GxStringUtil::sortAlphabetically(bytes), (std::vector<std::string>{"_", "a", "Z"}));
}

TEST_F(ImageToCSV, EveryOperationIsCalledByNameWithDynamicArguments)
{
    using core::Dynamic;
    // Both lists are named outside the table so that changes made in place can be seen after the
    // loop.
    const Dynamic list = Dynamic::array({"b", "B", "a"});
    // White exceeds the int range and is passed as a double, while black becomes a negative int.
    // Both forms must reduce to their low 24 bits, 0xFFFFFF and 0.
    const Dynamic colours = Dynamic::array({static_cast<double>(WHITE), static_cast<int>(BLACK)});
    // Arguments left off at the end and arguments given as null both take the defaults, as the
    // formatTime and imageToCSV rows show. A helper without an answer returns null, as for the
    // class name of a number.
    const struct
    {
        const char* name;
        std::vector<Dynamic> arguments;
        Dynamic result;
    } CASES[] = {
        {"formatTicks", {0, 1500}, "1.5s"},
        {"formatTime", {65.5, true}, "1:05.50"},
        {"formatTime", {75}, "1:15"},
        {"formatTime", {75, nullptr}, "1:15"}, // null takes the default
        {"formatArray", {Dynamic::array({1, "a", 2.5})}, "1, a, 2.5"},
        {"formatArray", {nullptr}, ""},
        {"formatStringMap", {Dynamic::object({{"z", 1}, {"y", 2}})}, "z, y"},
        {"formatMoney", {-1234.5, true, false}, "-1.234,50"},
        {"formatMoney", {1001001, false}, "1,001,001"},
        {"formatBytes", {1536}, "1.5kB"},
        {"formatBytes", {123456789, 1}, "117.7MB"},
        {"filterDigits", {"a1b2c3"}, "123"},
        {"htmlFormat", {"Hi", nullptr, nullptr, true, true}, "<i><b><font size='12' color='#FFFFFF'>Hi</font></b></i>"},
        {"getClassName", {"text"}, "String"},
        {"getClassName", {Dynamic::array(), true}, "Array"},
        {"getClassName", {12}, nullptr},
        {"sameClassName", {"a", "b"}, true},
        {"sameClassName", {"a", Dynamic::array()}, false},
        {"getDomain", {"http://www.example.com:8080/path"}, "example.com"},
        {"getDomain", {}, "local"},
        {"toIntArray", {"1,x,0x10"}, Dynamic::array({1, 0, 16})},
        {"toIntArray", {""}, nullptr},
        {"toFloatArray", {"1.5,2e3"}, Dynamic::array({1.5, 2000.0})},
        {"arrayToCSV", {Dynamic::array({1, 0, 2, 1, 0, 1, 9}), 3, true}, "0, 1, 2\n0, 1, 0"},
        {"bitmapToCSV", {OneImageLibrary::IMAGE, true}, "0, 1\n1, 0"},
        {"imageToCSV", {OneImageLibrary::IMAGE, false, 2}, "1, 1, 0, 0\n1, 1, 0, 0\n0, 0, 1, 1\n0, 0, 1, 1"},
        {"imageToCSV", {OneImageLibrary::IMAGE, nullptr, nullptr, colours}, "1, 0\n0, 1"},
        {"getDebugString",
         {Dynamic::array({Dynamic::object({{"label", "x"}, {"value", 1.5}}), Dynamic::object({{"label", "y"}})})},
         "(x: 1.5 | y: null)"},
        {"getDebugString", {Dynamic::array()}, "()"},
        {"contains", {"banana", "nan"}, true},
        {"remove", {"banana", "an"}, "ba"},
        {"insert", {"Hello", 2, "XX"}, "HeXXllo"},
        {"sortAlphabetically", {list}, list},
        {"isNullOrEmpty", {nullptr}, true},
        {"isNullOrEmpty", {"x"}, false},
    };
    for (const auto& c : CASES)
    {
        const Dynamic result = GxStringUtil::callByName(c.name, c.arguments);
        EXPECT_TRUE(result.deepEquals(c.result)) << c.name << ": " << result.toString();
    }
    // The table's expected value for the sort is this same shared array, so the actual order is
    // checked here.
    EXPECT_TRUE(list.deepEquals(Dynamic::array({"a", "b", "B"}))) << "sorted in place: " << list.toString();
    EXPECT_TRUE(colours.deepEquals(Dynamic::array({0xFFFFFF, 0}))) << "reduced in place: " << colours.toString();
}

TEST(GxStringUtil, ACallByNameNamesWhatItRefuses)
{
    using core::Dynamic;
    // Each message is searched for as a part of the error text, which lets the last two rows leave
    // out the operation's name. Argument numbers count from 1. Values are not converted: the text
    // "75" is no number and 1 is no boolean. Array elements are checked as well.
    const struct
    {
        const char* name;
        std::vector<Dynamic> arguments;
        const char* message;
    } CASES[] = {
        {"formatTim", {75}, "GxStringUtil has no operation named \"formatTim\""},
        {"formatTime", {"75"}, "GxStringUtil.formatTime: Seconds (argument 1): expected a number, found String"},
        {"formatTime", {75, 1}, "GxStringUtil.formatTime: WithHundredths (argument 2): expected true or false"},
        {"formatTicks", {0, 1, 2}, "GxStringUtil.formatTicks: takes at most 2 arguments, given 3"},
        {"arrayToCSV", {Dynamic::array({1, "0"}), 2}, "GxStringUtil.arrayToCSV: Data (argument 1): expected an array"},
        {"imageToCSV", {12}, "GxStringUtil.imageToCSV: Image (argument 1): expected an asset id"},
        {"getDebugString", {Dynamic::array({1})}, "Pairs (argument 1): expected an array of records {label, value}"},
        {"sortAlphabetically", {Dynamic::array({"a", 1})}, "List (argument 1): expected an array of texts"},
    };
    for (const auto& c : CASES)
    {
        try
        {
            (void)GxStringUtil::callByName(c.name, c.arguments);
            // Reached only if the call was accepted; the loop then goes on with the next row.
            ADD_FAILURE() << c.name << ": no error";
        }
        catch (const core::Error& e)
        {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}
