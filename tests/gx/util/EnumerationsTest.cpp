#include "gx/util/GxAxes.h"
#include "gx/util/GxHorizontalAlign.h"
#include "gx/util/GxVerticalAlign.h"

#include <gtest/gtest.h>

TEST(GxVerticalAlign, IndexAndText)
{
    EXPECT_EQ(toIndex(GxVerticalAlign::TOP), 0);
    EXPECT_EQ(toIndex(GxVerticalAlign::CENTER), 1);
    EXPECT_EQ(toIndex(GxVerticalAlign::BOTTOM), 2);
    EXPECT_EQ(toString(GxVerticalAlign::BOTTOM), "GxVerticalAlign.BOTTOM");
}

TEST(GxHorizontalAlign, IndexAndText)
{
    EXPECT_EQ(toIndex(GxHorizontalAlign::LEFT), 0);
    EXPECT_EQ(toIndex(GxHorizontalAlign::CENTER), 1);
    EXPECT_EQ(toIndex(GxHorizontalAlign::RIGHT), 2);
    EXPECT_EQ(toString(GxHorizontalAlign::CENTER), "GxHorizontalAlign.CENTER");
}

TEST(GxAxes, IndexAndText)
{
    EXPECT_EQ(toIndex(GxAxes::X), 0);
    EXPECT_EQ(toIndex(GxAxes::Y), 1);
    EXPECT_EQ(toIndex(GxAxes::XY), 2);
    EXPECT_EQ(toString(GxAxes::XY), "GxAxes.XY");
    EXPECT_EQ(toString(GxAxes::X), "GxAxes.X");
}
