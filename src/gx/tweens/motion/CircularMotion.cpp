/*
 * Turns the progress of a tween into points on a circle. setMotion stores a start angle and a
 * signed full turn, then starts the clock; update maps scale to an angle and the angle to x and y,
 * which the base class hands to the object. The creators at the end build a motion, attach its
 * object, start it and list it with the manager.
 */
#include "gx/tweens/motion/CircularMotion.h"

#include "gx/tweens/GxTweenManager.h"

#include <cassert>
#include <cmath>
#include <numbers>

CircularMotion::CircularMotion(GxTweenOptions options, const std::shared_ptr<GxTweenManager>& tweenManager)
    : Motion(std::move(options), tweenManager)
{
}

CircularMotion& CircularMotion::setMotion(double centerX, double centerY, double radius, double angleDegrees,
                                          bool clockwise, double durationOrSpeed, bool useDuration)
{
    _centerX = centerX;
    _centerY = centerY;
    _radius = radius;
    // The sign flips, so that a positive angle lies above the centre on a screen whose y grows downward.
    _angleStart = angle = angleDegrees * std::numbers::pi / -180;
    // With y growing downward, a growing angle runs clockwise: from angle 0, scale 0.25 gives
    // pi/2, straight below the centre.
    _angleFinish = (clockwise ? 1 : -1) * std::numbers::pi * 2;
    if (useDuration)
        duration = durationOrSpeed;
    else
        duration = durationFromSpeed(std::numbers::pi * 2 * radius, durationOrSpeed);
    // Needed before the first update, which places the object before it computes a new position.
    // Centre (100, 100), radius 50 and 90 degrees give -pi/2, so the start is (100, 50).
    x = _centerX + _radius * std::cos(_angleStart);
    y = _centerY + _radius * std::sin(_angleStart);
    start();
    return *this;
}

void CircularMotion::update(double elapsed)
{
    Motion::update(elapsed);
    angle = _angleFinish * scale + _angleStart;
    x = _centerX + _radius * std::cos(angle);
    y = _centerY + _radius * std::sin(angle);
    // The base call placed the object at the previous position; without this second placement it
    // would stop one update short of the end.
    if (finished)
        postUpdate();
}

double CircularMotion::get_circumference() const
{
    return std::numbers::pi * 2 * _radius;
}

std::shared_ptr<CircularMotion> GxTweenManager::circularMotion(const std::shared_ptr<GxObject>& object, double centerX,
                                                               double centerY, double radius, double angleDegrees,
                                                               bool clockwise, double durationOrSpeed, bool useDuration,
                                                               GxTweenOptions options)
{
    auto made = std::make_shared<CircularMotion>(std::move(options), self());
    made->setObject(object);
    made->setMotion(centerX, centerY, radius, angleDegrees, clockwise, durationOrSpeed, useDuration);
    return list(std::move(made));
}

std::shared_ptr<CircularMotion> GxTween::circularMotion(const std::shared_ptr<GxObject>& object, double centerX,
                                                        double centerY, double radius, double angleDegrees,
                                                        bool clockwise, double durationOrSpeed, bool useDuration,
                                                        GxTweenOptions options)
{
    assert(globalManager && "GxTween creator used before the engine made its tween manager");
    return globalManager->circularMotion(object, centerX, centerY, radius, angleDegrees, clockwise, durationOrSpeed,
                                         useDuration, std::move(options));
}
