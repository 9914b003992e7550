#include "gx/math/GxVelocity.h"

#include "gx/math/GxPoint.h"

#include <gtest/gtest.h>

TEST(GxVelocity, ComputeVelocity)
{
    const struct
    {
        double velocity, acceleration, drag, max, elapsed, expected;
    } CASES[] = {
        {100, 0, 30, 0, 0.5, 85},                                 // drag slows
        {100, 0, 300, 0, 0.5, 0},                                 // and stops at 0
        {-100, 0, 30, 0, 0.5, -85},                               // from either side
        {-100, 0, 300, 0, 0.5, 0},    {100, 10, 1000, 0, 1, 110}, // acceleration ignores drag
        {100, 50, 0, 120, 1, 120},                                // limited above
        {-100, -50, 0, 120, 1, -120},                             // and below
        {100, 50, 0, 0, 1, 150},                                  // max 0 is no limit
        {-100, -50, 0, 0, 1, -150},   {200, 0, 0, 120, 1, 120},   // the limit applies without acceleration too
        {5, 0, 0, 0, 1, 5},
    };
    for (const auto& c : CASES)
        EXPECT_DOUBLE_EQ(GxVelocity::computeVelocity(c.velocity, c.acceleration, c.drag, c.max, c.elapsed), c.expected)
            << c.velocity << ' ' << c.acceleration << ' ' << c.drag << ' ' << c.max;
}

TEST(GxVelocity, VelocityFromAngleLendsAPoint)
{
    GxPoint* v = GxVelocity::velocityFromAngle(90, 10);
    EXPECT_NEAR(v->x, 0, 1e-14);
    EXPECT_EQ(v->y, 10);
    EXPECT_FALSE(v->_inPool);
    v->put();
    GxPoint* left = GxVelocity::velocityFromAngle(180, 3);
    EXPECT_EQ(left->x, -3);
    left->put();
}
