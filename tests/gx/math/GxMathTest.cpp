#include "gx/math/GxMath.h"

#include "gx/math/GxRect.h"
#include "gx/GxSprite.h"
#include "gx/math/GxPoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace
{
constexpr std::int32_t INT_MIN32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t INT_MAX32 = std::numeric_limits<std::int32_t>::max();
} // namespace

TEST(GxMath, Constants)
{
    EXPECT_EQ(GxMath::MIN_VALUE_INT, -2147483647);
    EXPECT_EQ(GxMath::MAX_VALUE_FLOAT, 1.79e+308);
    EXPECT_LT(GxMath::MAX_VALUE_FLOAT, std::numeric_limits<double>::max());
    EXPECT_EQ(GxMath::MIN_VALUE_FLOAT, std::numeric_limits<double>::denorm_min());
    EXPECT_NE(GxMath::SQUARE_ROOT_OF_TWO, std::numbers::sqrt2);
}

TEST(GxMath, RoundDecimalTakesHalvesUpward)
{
    const struct
    {
        double value;
        std::int32_t precision;
        double expected;
    } CASES[] = {
        {2.5, 0, 3},
        {-2.5, 0, -2},
        {0.125, 2, 0.13},
        {1.005, 2, 1},                  // the product is just below 100.5
        {1234.5678, -1, 1235},          // no rounding to tens
        {2147483.6475, 3, 2147483.648}, // the scaled value is 2^31: no 32-bit wrap
        {3e9 + 0.25, 0, 3e9},
        {-5e9 - 0.75, 1, -5e9 - 0.7},
        {1e300, 2, 1e300}, // nothing left to round
        {1.5, 400, 1.5},   // a scale beyond the doubles
    };
    for (const auto& c : CASES)
        EXPECT_DOUBLE_EQ(GxMath::roundDecimal(c.value, c.precision), c.expected) << c.value << " to " << c.precision;
    EXPECT_TRUE(std::isnan(GxMath::roundDecimal(std::nan(""), 2)));
    EXPECT_EQ(GxMath::roundDecimal(std::numeric_limits<double>::infinity(), 2),
              std::numeric_limits<double>::infinity());
}

TEST(GxMath, WrapStaysInRangeWithoutOverflow)
{
    const struct
    {
        std::int32_t value, min, max, expected;
    } CASES[] = {
        {12, 0, 9, 2},
        {-1, 0, 9, 9},
        {-10, 0, 9, 0},
        {370, 0, 359, 10},
        {5, 3, 3, 3},
        {INT_MIN32, 0, 9, 2},                         // -2147483648 = -214748365 * 10 + 2
        {INT_MAX32, INT_MIN32, INT_MAX32, INT_MAX32}, // the range is 2^32 wide
        {INT_MIN32, INT_MIN32 + 1, INT_MAX32, INT_MAX32},
        {12, 9, 0, 2}, // reversed bounds are taken in order
        {5, 0, -1, -1},
    };
    for (const auto& c : CASES)
        EXPECT_EQ(GxMath::wrap(c.value, c.min, c.max), c.expected) << c.value << " in " << c.min << ".." << c.max;
}

TEST(GxMath, MaxAddAndAbsIntDoNotOverflow)
{
    EXPECT_EQ(GxMath::maxAdd(8, 5, 10), 10);
    EXPECT_EQ(GxMath::maxAdd(2, -5, 10), 0);
    EXPECT_EQ(GxMath::maxAdd(2, -5, 10, -1), -1);
    EXPECT_EQ(GxMath::maxAdd(INT_MAX32, 1, INT_MAX32), INT_MAX32);
    EXPECT_EQ(GxMath::maxAdd(INT_MIN32, -1, 0, INT_MIN32), INT_MIN32);
    EXPECT_EQ(GxMath::absInt(-5), 5);
    EXPECT_EQ(GxMath::absInt(5), 5);
    EXPECT_EQ(GxMath::absInt(0), 0);
    EXPECT_EQ(GxMath::absInt(INT_MIN32), INT_MAX32);
}

TEST(GxMath, FastSineAndCosine)
{
    EXPECT_EQ(GxMath::fastSin(0), 0);
    EXPECT_NEAR(GxMath::fastSin(std::numbers::pi / 2), 1, 1e-9);
    EXPECT_NEAR(GxMath::fastSin(std::numbers::pi / 6), 0.5000000000232, 1e-12);
    EXPECT_NEAR(GxMath::fastCos(std::numbers::pi / 6), 0.8666666665, 1e-9);
    EXPECT_NEAR(GxMath::fastSin(10), -0.5442186, 1e-7);
    EXPECT_NEAR(GxMath::fastSin(-10), 0.5442186, 1e-7);
    EXPECT_NEAR(GxMath::fastCos(std::numbers::pi), -1, 1e-9);
    // Angles past 2^31 half turns still fold into one turn.
    EXPECT_LE(std::fabs(GxMath::fastSin(1e10)), 1.01);
    EXPECT_LE(std::fabs(GxMath::fastCos(-1e12)), 1.01);
}

TEST(GxMath, GetDecimalsCountsTheTextAfterThePoint)
{
    EXPECT_EQ(GxMath::getDecimals(0.125), 3);
    EXPECT_EQ(GxMath::getDecimals(3), 0);
    EXPECT_EQ(GxMath::getDecimals(0.1 + 0.2), 1);
    EXPECT_EQ(GxMath::getDecimals(1.5e-7), 5); // "1.5e-07"
}

TEST(GxMath, SignsAndComparisons)
{
    EXPECT_EQ(GxMath::signOf(0), 1);
    EXPECT_EQ(GxMath::signOf(-0.5), -1);
    EXPECT_FALSE(GxMath::sameSign(0, -1));
    EXPECT_TRUE(GxMath::sameSign(0, 5));
    EXPECT_TRUE(GxMath::equal(0.1 + 0.2, 0.3));
    EXPECT_FALSE(GxMath::equal(1, 1.001));
    EXPECT_TRUE(GxMath::equal(1, 1.001, 0.01));
    EXPECT_EQ(GxMath::numericComparison(1, 2), -1);
    EXPECT_EQ(GxMath::numericComparison(2, 1), 1);
    EXPECT_EQ(GxMath::numericComparison(2, 2), 0);
    EXPECT_EQ(GxMath::numericComparison(std::nan(""), 1), 0);
    EXPECT_TRUE(GxMath::isOdd(3));
    EXPECT_TRUE(GxMath::isOdd(-3));
    EXPECT_TRUE(GxMath::isEven(2.9)) << "truncated to 2";
    EXPECT_EQ(GxMath::maxInt(-1, 4), 4);
    EXPECT_EQ(GxMath::minInt(-1, 4), -1);
}

TEST(GxMath, BoundsWithAbsentLimits)
{
    EXPECT_EQ(GxMath::bound(5, std::nullopt, 3), 3);
    EXPECT_EQ(GxMath::bound(-1, 0, std::nullopt), 0);
    EXPECT_EQ(GxMath::bound(2, 0, 3), 2);
    EXPECT_TRUE(GxMath::inBounds(5, std::nullopt, std::nullopt));
    EXPECT_FALSE(GxMath::inBounds(-1, 0, std::nullopt));
    EXPECT_FALSE(GxMath::inBounds(4, 0, 3));
    EXPECT_TRUE(GxMath::inBounds(3, 0, 3));
    EXPECT_FALSE(GxMath::inBounds(std::nan(""), 0, 3));
}

TEST(GxMath, PointTestsCountEdgesAsInside)
{
    EXPECT_TRUE(GxMath::pointInCoordinates(10, 10, 0, 0, 10, 10));
    EXPECT_FALSE(GxMath::pointInCoordinates(10, 10.5, 0, 0, 10, 10));
    GxRect rect(0, 0, 10, 10);
    EXPECT_TRUE(GxMath::pointInGxRect(0, 10, rect));
    EXPECT_FALSE(GxMath::pointInGxRect(-0.1, 5, rect));
    EXPECT_TRUE(GxMath::pointInRectangle(10, 0, kit::Rectangle{0, 0, 10, 10}));
    EXPECT_FALSE(GxMath::pointInRectangle(11, 0, kit::Rectangle{0, 0, 10, 10}));
}

TEST(GxMath, SmallArithmetic)
{
    EXPECT_EQ(GxMath::lerp(0, 10, 0.25), 2.5);
    EXPECT_EQ(GxMath::remapToRange(5, 0, 10, 100, 200), 150);
    EXPECT_EQ(GxMath::dotProduct(1, 2, 3, 4), 11);
    EXPECT_EQ(GxMath::vectorLength(3, 4), 5);
    EXPECT_EQ(GxMath::sinh(0), 0);
    EXPECT_DOUBLE_EQ(GxMath::sinh(1), (std::numbers::e - 1 / std::numbers::e) / 2);
}

TEST(GxMath, DistancesMeasureFromTheOriginPoint)
{
    GxSprite a, b(3, 4);
    EXPECT_EQ(GxMath::distanceBetween(a, b), 5);
    EXPECT_FALSE(GxMath::isDistanceWithin(a, b, 5));
    EXPECT_TRUE(GxMath::isDistanceWithin(a, b, 5, true));
    a.origin->set(1, 0);
    EXPECT_EQ(GxMath::distanceToPoint(a, GxPoint::weak(1, 2.9)), 2) << "truncated";
    const auto before = GxPoint::get_pool().get_length();
    EXPECT_TRUE(GxMath::isDistanceToPointWithin(a, GxPoint::weak(1, 2), 3));
    EXPECT_EQ(GxPoint::get_pool().get_length(), before);
    EXPECT_TRUE(GxMath::mouseInGxRect(false, nullptr));
}
