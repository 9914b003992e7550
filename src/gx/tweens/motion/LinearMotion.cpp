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
