/*
 * Checks that a swipe derives distance, angle and duration from its start and end, and that it
 * copies both points, so it neither follows later changes nor keeps a pooled point.
 */
#include "gx/input/GxSwipe.h"

#include "gx/math/GxPoint.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
TEST(GxSwipe, MeasuresDistanceAngleAndDuration)
{
    // Angles count clockwise from straight up, with y growing downward, so (10, 10) to (10, 0) is
    // 0 degrees and a move to the left is -90, not 270.
    const struct
    {
        const char* label;
        double x0, y0, x1, y1;
        double distance, angle;
    } CASES[] = {
        {"straight up", 10, 10, 10, 0, 10, 0},
        {"to the right", 10, 10, 20, 10, 10, 90},
        {"straight down", 10, 10, 10, 30, 20, 180},
        {"to the left", 10, 10, 0, 10, 10, -90},
    };
    for (const auto& c : CASES)
    {
        GxPoint start(c.x0, c.y0);
        GxSwipe swipe(-1, &start, GxPoint::get(c.x1, c.y1), 1000);
        EXPECT_DOUBLE_EQ(swipe.get_distance(), c.distance) << c.label;
        EXPECT_NEAR(swipe.get_angle(), c.angle, 1e-9) << c.label;
    }
    GxPoint start(0, 0);
    GxSwipe swipe(-1, &start, GxPoint::get(3, 4), 1000);
    EXPECT_DOUBLE_EQ(swipe.get_distance(), 5);
    // Overwrites the end time so that the result does not depend on the clock: (2500 - 1000) /
    // 1000 = 1.5 seconds.
    swipe._endTimeInTicks = 2500;
    EXPECT_DOUBLE_EQ(swipe.get_duration(), 1.5);
}

TEST(GxSwipe, KeepsItsOwnPointsAndGivesThePooledEndBackAtOnce)
{
    auto& pool = GxPoint::get_pool();
    GxPoint press(4, 5);
    GxPoint* end = GxPoint::get(6, 7);
    // Taken after end has left the pool, so one more means that end came back.
    const std::int32_t before = pool.get_length();
    {
        GxSwipe swipe(-1, &press, end, -1);
        EXPECT_EQ(pool.get_length(), before + 1) << "the end point went back to the pool";
        // The input is pressed again elsewhere: a swipe held on to does not move.
        press.set(100, 200);
        EXPECT_EQ(swipe.startPosition->x, 4);
        EXPECT_EQ(swipe.startPosition->y, 5);
        EXPECT_EQ(swipe.endPosition->x, 6);
        EXPECT_EQ(swipe.endPosition->y, 7);
        EXPECT_EQ(swipe._startTimeInTicks, -1) << "never seen pressed";
    }
    EXPECT_EQ(pool.get_length(), before + 1) << "the swipe held nothing of the pool";
}
} // namespace
