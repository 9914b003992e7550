/*
 * Moves a point along a cubic Bezier curve by evaluating one polynomial per axis at the tween's
 * scale. setMotion stores the four points and starts the clock; each update first lets the base
 * class place the object at the position computed before, then works out the next one. The
 * creators build the motion, attach the object and start it.
 */
#include "gx/tweens/motion/CubicMotion.h"

#include "gx/tweens/GxTweenManager.h"

#include <cassert>

namespace
{
// The cubic Bezier curve through the four values in polynomial form.
double cubicAt(double from, double a, double b, double to, double s)
{
    // At s = 0 this is from, at s = 1 the terms cancel to to. Values 0, 0, 100, 100 at s = 0.5
    // give 0 + 0 + 75 - 25 = 50.
    return from + 3 * s * (a - from) + 3 * s * s * (from - 2 * a + b) + s * s * s * (3 * (a - b) + to - from);
}
} // namespace

CubicMotion::CubicMotion(GxTweenOptions options, const std::shared_ptr<GxTweenManager>& tweenManager)
    : Motion(std::move(options), tweenManager)
{
}

CubicMotion& CubicMotion::setMotion(double fromX, double fromY, double aX, double aY, double bX, double bY, double toX,
                                    double toY, double durationSeconds)
{
    // x and y start on the curve too, because the first update places the object there before
    // computing anything.
    _fromX = x = fromX;
    _fromY = y = fromY;
    _aX = aX;
    _aY = aY;
    _bX = bX;
    _bY = bY;
    _toX = toX;
    _toY = toY;
    duration = durationSeconds;
    start();
    return *this;
}

void CubicMotion::update(double elapsed)
{
    Motion::update(elapsed);
    x = cubicAt(_fromX, _aX, _bX, _toX, scale);
    y = cubicAt(_fromY, _aY, _bY, _toY, scale);
    // Brings the object onto the end point, as no later update would place it there.
    if (finished)
        postUpdate();
}

std::shared_ptr<CubicMotion> GxTweenManager::cubicMotion(const std::shared_ptr<GxObject>& object, double fromX,
                                                         double fromY, double aX, double aY, double bX, double bY,
                                                         double toX, double toY, double durationSeconds,
                                                         GxTweenOptions options)
{
    auto made = std::make_shared<CubicMotion>(std::move(options), self());
    // Attached before setMotion starts the run, so the object is immovable from its beginning.
    made->setObject(object);
    made->setMotion(fromX, fromY, aX, aY, bX, bY, toX, toY, durationSeconds);
    return list(std::move(made));
}

std::shared_ptr<CubicMotion> GxTween::cubicMotion(const std::shared_ptr<GxObject>& object, double fromX, double fromY,
                                                  double aX, double aY, double bX, double bY, double toX, double toY,
                                                  double durationSeconds, GxTweenOptions options)
{
    assert(globalManager && "GxTween creator used before the engine made its tween manager");
    return globalManager->cubicMotion(object, fromX, fromY, aX, aY, bX, bY, toX, toY, durationSeconds,
                                      std::move(options));
}
