/*
 * Checks the helpers that turn speeds, angles and targets into velocity and acceleration.
 * computeVelocity is plain arithmetic for one time step, and the others either set the fields of a
 * sprite or hand out a point that the caller has to put back. Angles are in degrees with y
 * pointing down, so 90 means downward. Targets given as weak points are returned to the pool by
 * the call that receives them.
 */
#include "gx/math/GxVelocity.h"

#include "gx/math/GxPoint.h"
#include "gx/GxSprite.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(GxVelocity, ComputeVelocity)
{
    const struct
    {
        // Acceleration and drag are rates per second, scaled by the elapsed time: a drag of 30
        // over 0.5 s takes 15 off 100 and leaves 85. A drag of 300 would take 150, more than there
        // is, so the velocity stops at 0 instead of changing sign.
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

TEST(GxVelocity, MoveTowardsAPointCoversTheDistanceInTime)
{
    const struct
    {
        double targetX;
        std::int32_t maxTime;
        double expectedX;
    } CASES[] = {{100, 500, 200}, {99.9, 1000, 99}, {100, 0, 60}, {100, -5, 60}};
    // A time above 0, in milliseconds, replaces the speed of 60: 100 pixels in 500 ms need 200 per
    // second. The distance counts in whole pixels, so 99.9 in one second gives 99. A time of 0 or
    // less falls back to the speed.
    for (const auto& c : CASES)
    {
        GxSprite source;
        // If the pool were empty, weak() would have to make a new point, and its return would
        // leave the pool one longer than before.
        GxPoint::get()->put(); // one free point, so the weak one comes from the pool
        const auto before = GxPoint::get_pool().get_length();
        GxVelocity::moveTowardsPoint(source, GxPoint::weak(c.targetX, 0), 60, c.maxTime);
        EXPECT_DOUBLE_EQ(source.velocity->x, c.expectedX) << c.targetX << " in " << c.maxTime;
        EXPECT_NEAR(source.velocity->y, 0, 1e-12);
        EXPECT_EQ(GxPoint::get_pool().get_length(), before) << "the weak target went back";
    }
}

TEST(GxVelocity, MoveTowardsAnObjectAimsAtItsOriginPoint)
{
    GxSprite source, dest(0, 30);
    dest.origin->set(0, 10);
    // Source and target share the same x, so the whole speed falls on y.
    GxVelocity::moveTowardsObject(source, dest, 50);
    EXPECT_NEAR(source.velocity->x, 0, 1e-12);
    EXPECT_DOUBLE_EQ(source.velocity->y, 50);
}

TEST(GxVelocity, AccelerationSplitsTheLimitOverTheAxes)
{
    GxSprite source;
    source.velocity->set(5, 5);
    // The old velocity is cleared by default so that it cannot carry the sprite off the new
    // course. The limit is a size without direction: -50 is stored as 50, while the acceleration
    // keeps its sign and points up as -100.
    GxVelocity::accelerateTowardsPoint(source, GxPoint::weak(0, -10), 100, -50);
    EXPECT_EQ(source.velocity->x, 0);
    EXPECT_EQ(source.velocity->y, 0);
    EXPECT_GE(source.maxVelocity->x, 0);
    EXPECT_NEAR(source.maxVelocity->x, 0, 1e-14);
    EXPECT_DOUBLE_EQ(source.maxVelocity->y, 50);
    EXPECT_DOUBLE_EQ(source.acceleration->y, -100);

    source.velocity->set(7, 0);
    // The last argument, false, keeps the current velocity. At angle 0 both the acceleration and
    // the limit fall fully on x.
    GxVelocity::accelerateFromAngle(source, 0, 10, 20, false);
    EXPECT_EQ(source.velocity->x, 7) << "kept";
    EXPECT_EQ(source.acceleration->x, 10);
    EXPECT_EQ(source.maxVelocity->x, 20);
}

TEST(GxVelocity, VelocityFromFacing)
{
    const struct
    {
        std::int32_t facing;
        // Facing is a set of flags. When left and right are both set, right wins, and a diagonal
        // splits the speed so that the total stays 10: about 7.07 on each axis.
        double x, y;
    } CASES[] = {{GxObject::RIGHT, 10, 0}, {GxObject::LEFT | GxObject::RIGHT, 10, 0}, {GxObject::LEFT, -10, 0},
                 {GxObject::DOWN, 0, 10}, {GxObject::UP | GxObject::LEFT, -10 / std::sqrt(2.0), -10 / std::sqrt(2.0)}};
    for (const auto& c : CASES)
    {
        GxSprite sprite;
        sprite.set_facing(c.facing);
        GxPoint* v = GxVelocity::velocityFromFacing(sprite, 10);
        EXPECT_NEAR(v->x, c.x, 1e-12) << c.facing;
        EXPECT_NEAR(v->y, c.y, 1e-12) << c.facing;
        v->put();
    }
}
