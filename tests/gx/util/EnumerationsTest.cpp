/*
 * Checks the text that toString() gives for the alignment and axes constants, and that an axes
 * value decides which coordinates screenCenter() changes.
 */
#include "gx/GxG.h"
#include "gx/GxObject.h"
#include "gx/util/GxAxes.h"
#include "gx/util/GxHorizontalAlign.h"
#include "gx/util/GxVerticalAlign.h"

#include <gtest/gtest.h>

// The text of every constant, as debug output and traces show it.
TEST(Enumerations, EveryConstantNamesItsTypeAndItself)
{
    const struct
    {
        std::string text;
        const char* expected;
    } CASES[] = {
        {toString(GxVerticalAlign::TOP), "GxVerticalAlign.TOP"},
        {toString(GxVerticalAlign::CENTER), "GxVerticalAlign.CENTER"},
        {toString(GxVerticalAlign::BOTTOM), "GxVerticalAlign.BOTTOM"},
        {toString(GxHorizontalAlign::LEFT), "GxHorizontalAlign.LEFT"},
        {toString(GxHorizontalAlign::CENTER), "GxHorizontalAlign.CENTER"},
        {toString(GxHorizontalAlign::RIGHT), "GxHorizontalAlign.RIGHT"},
        {toString(GxAxes::X), "GxAxes.X"},
        {toString(GxAxes::Y), "GxAxes.Y"},
        {toString(GxAxes::XY), "GxAxes.XY"},
    };
    for (const auto& c : CASES)
        EXPECT_EQ(c.text, c.expected);
}

// An axes value picks what an operation moves: centring a 100 x 50 object at (7, 9) in a 640 x 480 game.
TEST(Enumerations, AxesPickTheCoordinatesThatMove)
{
    GxG::initStatics();
    GxG::width = 640;
    GxG::height = 480;
    // Centred x is (640 - 100) / 2 = 270 and centred y is (480 - 50) / 2 = 215. A coordinate that
    // was not picked keeps its starting 7 or 9.
    const struct
    {
        GxAxes axes;
        double x, y;
    } CASES[] = {
        {GxAxes::X, 270, 9},
        {GxAxes::Y, 7, 215},
        {GxAxes::XY, 270, 215},
    };
    for (const auto& c : CASES)
    {
        // A new object for each row, since a coordinate centred by an earlier row would hide one
        // wrongly left alone.
        GxObject object(7, 9, 100, 50);
        object.screenCenter(c.axes);
        EXPECT_DOUBLE_EQ(object.x, c.x) << toString(c.axes);
        EXPECT_DOUBLE_EQ(object.y, c.y) << toString(c.axes);
    }
}
