/*
 * Checks the helpers that set and probe the two halves of a colour transform, its multipliers and
 * its offsets. The first test fixes the neutral state, the second shows that writes go straight
 * into the transform passed in, and the third runs a table of transforms through the four probes,
 * each row listing the answers expected from them.
 */
#include "gx/util/GxColorTransformUtil.h"

#include "kit/ColorTransform.h"

#include <gtest/gtest.h>

#include <limits>

TEST(GxColorTransformUtil, NewTransformIsNeutral)
{
    const kit::ColorTransform t;
    EXPECT_FALSE(GxColorTransformUtil::hasRGBMultipliers(t));
    EXPECT_FALSE(GxColorTransformUtil::hasRGBAMultipliers(t));
    EXPECT_FALSE(GxColorTransformUtil::hasRGBOffsets(t));
    EXPECT_FALSE(GxColorTransformUtil::hasRGBAOffsets(t));
}

TEST(GxColorTransformUtil, SettersWriteUnclampedAndReturnTheSameObject)
{
    kit::ColorTransform t;
    kit::ColorTransform& m = GxColorTransformUtil::setMultipliers(t, 2, -1, 0.5, 0.25);
    // Equal addresses mean the setter returned its argument, not a copy, so calls can be chained
    // on one transform.
    EXPECT_EQ(&m, &t);
    EXPECT_EQ(t.redMultiplier, 2);
    EXPECT_EQ(t.greenMultiplier, -1);
    EXPECT_EQ(t.blueMultiplier, 0.5);
    EXPECT_EQ(t.alphaMultiplier, 0.25);
    kit::ColorTransform& o = GxColorTransformUtil::setOffsets(t, 300, -300, 7, -10);
    EXPECT_EQ(&o, &t);
    EXPECT_EQ(t.redOffset, 300.0);
    EXPECT_EQ(t.greenOffset, -300.0);
    EXPECT_EQ(t.blueOffset, 7.0);
    EXPECT_EQ(t.alphaOffset, -10.0);
}

TEST(GxColorTransformUtil, TestsAreExactAndRgbIgnoresAlpha)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Neutral is exactly 1 for multipliers and 0 for offsets. With 1.0000001 a tolerance would
    // hide the change, and NaN, unequal to every number, must count as a change too.
    const struct
    {
        const char* label;
        kit::ColorTransform t;
        bool rgbMul, rgbaMul, rgbOff, rgbaOff;
    } ROWS[] = {
        {"alpha fade", {1, 1, 1, 0.25}, false, true, false, false},
        {"alpha offset", {1, 1, 1, 1, 0, 0, 0, -10}, false, false, false, true},
        {"tiny red", {1.0000001, 1, 1, 1}, true, true, false, false},
        {"nan blue", {1, 1, nan, 1}, true, true, false, false},
        {"green offset", {1, 1, 1, 1, 0, 0.5, 0, 0}, false, false, true, true},
        {"nan offset", {1, 1, 1, 1, nan, 0, 0, 0}, false, false, true, true},
    };
    for (const auto& row : ROWS)
    {
        EXPECT_EQ(GxColorTransformUtil::hasRGBMultipliers(row.t), row.rgbMul) << row.label;
        EXPECT_EQ(GxColorTransformUtil::hasRGBAMultipliers(row.t), row.rgbaMul) << row.label;
        EXPECT_EQ(GxColorTransformUtil::hasRGBOffsets(row.t), row.rgbOff) << row.label;
        EXPECT_EQ(GxColorTransformUtil::hasRGBAOffsets(row.t), row.rgbaOff) << row.label;
    }
}
