/*
 * Works out velocities and writes them to sprites. computeVelocity is plain arithmetic for one
 * axis and one time step. The other methods turn a direction into x and y parts through cosine and
 * sine: the move methods set the velocity at once through speedFor and aim, while the accelerate
 * methods all end in accelerateFromAngle, which sets acceleration and speed limits. Each call aims
 * once, so a target that moves later needs another call.
 */
#include "gx/math/GxVelocity.h"

#include "gx/GxG.h"
#include "gx/GxSprite.h"
#include "gx/input/mouse/GxMouse.h"
#include "gx/input/touch/GxTouch.h"
#include "gx/math/GxAngle.h"
#include "gx/math/GxMath.h"
#include "gx/math/GxPoint.h"

#include "core/Number.h"

#include <cmath>
#include <numbers>

double GxVelocity::computeVelocity(double velocity, double acceleration, double drag, double max, double elapsed)
{
    double v = velocity;
    // NaN compares unequal to 0, so a NaN acceleration takes this branch.
    if (acceleration != 0)
    {
        // Drag plays no part while there is acceleration: 100 with an acceleration of 50 over 0.1
        // s gives 105, whatever the drag.
        v = acceleration * elapsed + velocity;
    }
    else if (drag != 0)
    {
        // Drag works against the sign of the velocity. With d = 10, a velocity of -30 becomes -20,
        // while 5 fails both tests (-5 and 15) and becomes 0; without that last case a slow object
        // would jitter around 0.
        const double d = drag * elapsed;
        if (velocity - d > 0)
            v = velocity - d;
        else if (velocity + d < 0)
            v = velocity + d;
        else
            v = 0;
    }
    // Applied even when neither acceleration nor drag ran, so a velocity set directly is limited
    // too: -250 with a max of 200 becomes -200.
    if (max != 0 && v != 0)
    {
        if (v > max)
            v = max;
        else if (v < -max)
            v = -max;
    }
    return v;
}

GxPoint* GxVelocity::velocityFromAngle(double angle, double speed)
{
    // The trigonometric functions take radians. At 90 degrees and speed 60 the x part is a tiny
    // rounding remainder, so don't compare it with exactly 0.
    const double radians = (std::numbers::pi / 180) * angle;
    return GxPoint::get(std::cos(radians) * speed, std::sin(radians) * speed);
}

namespace
{
// The speed that covers the distance from the source's origin point to (x, y) in maxTime milliseconds, or
// speed when there is no time limit.
double speedFor(const GxSprite& source, double toX, double toY, double speed, std::int32_t maxTime)
{
    // Also keeps a zero time out of the division below.
    if (maxTime <= 0)
        return speed;
    const double dx = source.x + source.origin->x - toX;
    const double dy = source.y + source.origin->y - toY;
    // Distance and speed both end as whole numbers. The 1000.0 keeps the division in floating
    // point: 300 pixels in 1500 ms gives 300 / 1.5 = 200, where an integer division would make it
    // 300.
    const std::int32_t distance = core::toInt32(GxMath::vectorLength(dx, dy));
    return core::toInt32(distance / (maxTime / 1000.0));
}

void aim(GxSprite& source, double radians, double speed)
{
    // Replaces both parts of the velocity; the sprite's acceleration and limits stay as they were.
    source.velocity->set_x(std::cos(radians) * speed);
    source.velocity->set_y(std::sin(radians) * speed);
}
} // namespace

GxPoint* GxVelocity::velocityFromFacing(const GxSprite& object, double speed)
{
    // velocityFromAngle expects degrees, unlike aim and accelerateFromAngle, which take radians.
    return velocityFromAngle(GxAngle::angleFromFacing(object.facing, true), speed);
}

void GxVelocity::moveTowardsObject(GxSprite& source, const GxSprite& dest, double speed, std::int32_t maxTime)
{
    const double radians = GxAngle::angleBetween(source, dest);
    aim(source, radians,
        speedFor(source, dest.x + dest.origin->x, dest.y + dest.origin->y, speed, maxTime));
}

void GxVelocity::moveTowardsPoint(GxSprite& source, GxPoint* target, double speed, std::int32_t maxTime)
{
    // Read before the angle helper gives a weak target back.
    const double targetX = target->x, targetY = target->y;
    const double radians = GxAngle::angleBetweenPoint(source, target);
    aim(source, radians, speedFor(source, targetX, targetY, speed, maxTime));
}

void GxVelocity::moveTowardsMouse(GxSprite& source, double speed, std::int32_t maxTime)
{
    // Without a mouse the sprite keeps its velocity; the test must precede the reads of the mouse
    // position below.
    if (!GxG::mouse)
        return;
    const double radians = GxAngle::angleBetweenMouse(&source);
    aim(source, radians, speedFor(source, GxG::mouse->screenX, GxG::mouse->screenY, speed, maxTime));
}

void GxVelocity::moveTowardsTouch(GxSprite& source, const GxTouch& touch, double speed, std::int32_t maxTime)
{
    const double radians = GxAngle::angleBetweenTouch(source, touch);
    aim(source, radians, speedFor(source, touch.screenX, touch.screenY, speed, maxTime));
}

void GxVelocity::accelerateTowardsObject(GxSprite& source, const GxSprite& dest, double acceleration,
                                         double maxSpeed)
{
    accelerateFromAngle(source, GxAngle::angleBetween(source, dest), acceleration, maxSpeed);
}

void GxVelocity::accelerateTowardsPoint(GxSprite& source, GxPoint* target, double acceleration, double maxSpeed)
{
    // Target must not be used after the angle call, which may have given it back to its pool.
    accelerateFromAngle(source, GxAngle::angleBetweenPoint(source, target), acceleration, maxSpeed);
}

void GxVelocity::accelerateTowardsMouse(GxSprite& source, double acceleration, double maxSpeed)
{
    if (!GxG::mouse)
        return;
    accelerateFromAngle(source, GxAngle::angleBetweenMouse(&source), acceleration, maxSpeed);
}

void GxVelocity::accelerateTowardsTouch(GxSprite& source, const GxTouch& touch, double acceleration,
                                        double maxSpeed)
{
    accelerateFromAngle(source, GxAngle::angleBetweenTouch(source, touch), acceleration, maxSpeed);
}

void GxVelocity::accelerateFromAngle(GxSprite& source, double radians, double acceleration, double maxSpeed,
                                     bool resetVelocity)
{
    const double s = std::sin(radians);
    const double c = std::cos(radians);
    if (resetVelocity)
        source.velocity->set(0, 0);
    source.acceleration->set(c * acceleration, s * acceleration);
    // A limit is a magnitude, hence the absolute values. For a direction with cosine -0.6 and sine
    // 0.8, a maxSpeed of 100 gives limits of 60 and 80, which together make a speed of 100 along
    // the direction.
    source.maxVelocity->set(std::abs(c * maxSpeed), std::abs(s * maxSpeed));
}
