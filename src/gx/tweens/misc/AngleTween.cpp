/*
 * Turns the base class's progress into an angle and writes it to the target by property name, once
 * at set-up and again after every clock step.
 */
#include "gx/tweens/misc/AngleTween.h"

#include "core/Error.h"
#include "core/NumericProperties.h"

#include <cmath>

AngleTween::AngleTween(GxTweenOptions options, const std::shared_ptr<GxTweenManager>& tweenManager)
    : GxTween(std::move(options), tweenManager)
{
}

AngleTween& AngleTween::tween(double fromAngle, double toAngle, double tweenDuration,
                              const std::shared_ptr<core::NumericProperties>& targetSprite)
{
    angle = _start = fromAngle;
    _range = toAngle - fromAngle;
    duration = tweenDuration;
    sprite = targetSprite;
    applyToSprite();
    start();
    return *this;
}

void AngleTween::update(double elapsed)
{
    // Comes first because it computes the scale used below. From 350 to 10 the range is -340, so a
    // scale of 0.5 gives 180: the angle runs back through the half turn rather than across 360.
    GxTween::update(elapsed);
    angle = _start + _range * scale;
    applyToSprite();
}

void AngleTween::destroy()
{
    GxTween::destroy();
    sprite.reset();
}

void AngleTween::applyToSprite()
{
    const std::shared_ptr<core::NumericProperties> target = sprite.lock();
    if (!target || target->isPropertyTargetDestroyed())
        return;
    // fmod keeps the sign of the angle: -370 gives -10, not 350.
    if (!target->setNumericProperty("angle", std::fmod(angle, 360)))
        throw core::Error("Invalid field:angle");
}
