#include "gx/tweens/motion/LinearMotion.h"

#include "gx/math/GxMath.h"
#include "gx/tweens/GxTweenManager.h"

#include <cassert>

LinearMotion::LinearMotion(GxTweenOptions options, const std::shared_ptr<GxTweenManager>& tweenManager)
    : Motion(std::move(options), tweenManager)
{
}

LinearMotion& LinearMotion::setMotion(double fromX, double fromY, double toX, double toY, double durationOrSpeed,
                                      bool useDuration)
{
    _distance = -1;
    _fromX = x = fromX;
    _fromY = y = fromY;
    _moveX = toX - fromX;
    _moveY = toY - fromY;
    if (useDuration)
        duration = durationOrSpeed;
    else
        duration = durationFromSpeed(get_distance(), durationOrSpeed);
    start();
    return *this;
}

void LinearMotion::update(double elapsed)
{
    Motion::update(elapsed);
    x = _fromX + _moveX * scale;
    y = _fromY + _moveY * scale;
    // A line ends once it stands on its end point and its duration has passed, its delay or not: so a line
    // of no length with a long delay ends after its duration. Not on a backward run, which stands on the
    // end point at its first update and would end there without moving when its delay is as long.
    if (!backward && active && x == _fromX + _moveX && y == _fromY + _moveY && _secondsSinceStart >= duration)
        finished = true;
    if (finished)
        postUpdate();
}

double LinearMotion::get_distance()
{
    if (_distance < 0)
        _distance = GxMath::vectorLength(_moveX, _moveY);
    return _distance;
}

std::shared_ptr<LinearMotion> GxTweenManager::linearMotion(const std::shared_ptr<GxObject>& object, double fromX,
                                                           double fromY, double toX, double toY, double durationOrSpeed,
                                                           bool useDuration, GxTweenOptions options)
{
    auto made = std::make_shared<LinearMotion>(std::move(options), self());
    made->setObject(object);
    made->setMotion(fromX, fromY, toX, toY, durationOrSpeed, useDuration);
    return list(std::move(made));
}

std::shared_ptr<LinearMotion> GxTween::linearMotion(const std::shared_ptr<GxObject>& object, double fromX, double fromY,
                                                    double toX, double toY, double durationOrSpeed, bool useDuration,
                                                    GxTweenOptions options)
{
    assert(globalManager && "GxTween creator used before the engine made its tween manager");
    return globalManager->linearMotion(object, fromX, fromY, toX, toY, durationOrSpeed, useDuration,
                                       std::move(options));
}
