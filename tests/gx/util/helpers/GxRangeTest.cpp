/*
 * Checks how a range fills its two ends and which fields its equality compares.
 */
#include "gx/util/helpers/GxRange.h"

#include "core/Dynamic.h"

#include <gtest/gtest.h>

TEST(GxRange, OneValueMakesAnEmptySpan)
{
    GxRange<int> range(5);
    EXPECT_EQ(range.start, 5);
    EXPECT_EQ(range.end, 5);
    EXPECT_TRUE(range.active);
}

TEST(GxRange, SetLeavesActiveAlone)
{
    GxRange<int> range(3, 9);
    range.active = false;
    // Without a second argument the end follows the start, so the old 9 must not survive.
    range.set(1);
    EXPECT_EQ(range.start, 1);
    EXPECT_EQ(range.end, 1);
    range.set(1, 4);
    EXPECT_EQ(range.end, 4);
    EXPECT_FALSE(range.active);
}

TEST(GxRange, EqualityIgnoresActive)
{
    GxRange<int> a(2, 7), b(2, 7), c(2, 8);
    b.active = false;
    EXPECT_TRUE(a.equals(b));
    EXPECT_FALSE(a.equals(c));
}

TEST(GxRange, StoresReversedRangesAsGiven)
{
    // The ends are neither swapped nor clamped.
    GxRange<int> range(9, 2);
    EXPECT_EQ(range.start, 9);
    EXPECT_EQ(range.end, 2);
}

TEST(GxRange, DynamicValuesTreatANullEndAsAbsent)
{
    // A null Dynamic end counts as left out, so the end takes the start's "a".
    GxRange<core::Dynamic> range(core::Dynamic("a"), core::Dynamic());
    EXPECT_EQ(range.end, core::Dynamic("a"));
    GxRange<core::Dynamic> nulls{core::Dynamic(), core::Dynamic()};
    EXPECT_TRUE(nulls.equals(GxRange<core::Dynamic>(core::Dynamic())));
}

TEST(GxRange, ToString)
{
    EXPECT_EQ(GxRange<int>(2, 7).toString(), "(start: 2 | end: 7)");
}
