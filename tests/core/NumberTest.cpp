/*
 * Pins down number handling at the edges where plain C++ is undefined or depends on the locale:
 * conversion to 32-bit integers, rounding, formatting, integer division and parsing of number
 * prefixes.
 */
#include "core/Number.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

namespace
{
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double INF = std::numeric_limits<double>::infinity();
} // namespace

TEST(Number, ToInt32TruncatesWrapsAndMapsNaN)
{
    // Beyond the int range the low 32 bits count, so -2^31 - 1 wraps to 2^31 - 1. NaN, the
    // infinities and 1e300 give the lowest int, written as -2147483647 - 1 because the literal
    // 2147483648 does not fit an int.
    const struct
    {
        double in;
        std::int32_t out;
    } CASES[] = {
        {1.9, 1},
        {-1.9, -1},
        {2147483647.0, 2147483647},
        {2147483648.0, -2147483647 - 1}, // low 32 bits of 2^31
        {4294967296.0 + 5.0, 5},         // 2^32 + 5 wraps to 5
        {-2147483649.0, 2147483647},
        {NaN, -2147483647 - 1},
        {INF, -2147483647 - 1},
        {-INF, -2147483647 - 1},
        {1e300, -2147483647 - 1},
    };
    for (const auto& c : CASES)
        EXPECT_EQ(core::toInt32(c.in), c.out) << "for " << c.in;
}

TEST(Number, RoundIsFloorOfXPlusHalf)
{
    // -2.5 gives floor(-2.0) = -2, where std::round would give -3; -0.51 gives floor(-0.01) = -1.
    const struct
    {
        double in;
        std::int32_t out;
    } CASES[] = {{-2.5, -2}, {2.5, 3}, {-0.5, 0}, {-0.51, -1}, {1.49, 1}};
    for (const auto& c : CASES)
        EXPECT_EQ(core::roundInt(c.in), c.out) << "for " << c.in;
    EXPECT_EQ(core::floorInt(-1.5), -2);
    EXPECT_EQ(core::ceilInt(-1.5), -1);
}

TEST(Number, FormatsLikePercent15gInTheCLocale)
{
    const struct
    {
        double in;
        const char* out;
    } CASES[] = {
        {1.5, "1.5"}, {2.0, "2"}, {-3.0, "-3"}, {0.1, "0.1"}, {1e-7, "1e-07"},
        {1.0 / 3.0, "0.333333333333333"}, {123456789012.5, "123456789012.5"}, {NaN, "NaN"}, {INF, "Infinity"},
    };
    for (const auto& c : CASES)
        EXPECT_EQ(core::formatNumber(c.in), c.out) << "for " << c.in;
}

TEST(Number, FormatIgnoresACommaDecimalLocale)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // A later setlocale call may overwrite the returned text, so it is copied before the locale
    // changes.
    const std::string saved = previous ? previous : "C";
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no German locale installed";
    // EXPECT lets the test go on after a failure, so the saved locale is still restored.
    EXPECT_EQ(core::formatNumber(1.5), "1.5");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(Number, IntegerDivisionNeverTraps)
{
    EXPECT_EQ(core::divInt(7, 0), 0);
    EXPECT_EQ(core::modInt(7, 0), 0);
    // The true quotient, 2^31, does not fit an int; the result stays at the lowest int.
    EXPECT_EQ(core::divInt(-2147483647 - 1, -1), -2147483647 - 1);
    EXPECT_EQ(core::divInt(-7, 2), -3);
}

TEST(Number, ParsesPrefixes)
{
    bool ok = false;
    EXPECT_EQ(core::parseIntPrefix("  -42abc", &ok), -42);
    EXPECT_TRUE(ok);
    EXPECT_EQ(core::parseIntPrefix("0x1F", &ok), 31);
    // A failed parse also returns 0, so only ok tells it from a real zero. The float version
    // returns NaN instead.
    EXPECT_EQ(core::parseIntPrefix("junk", &ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_DOUBLE_EQ(core::parseFloatPrefix(" 2.5e2x"), 250.0);
    EXPECT_TRUE(std::isnan(core::parseFloatPrefix("x1")));
}
