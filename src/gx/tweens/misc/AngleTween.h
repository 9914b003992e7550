// Runs an angle in degrees from a start to an end angle, straight, with no shortest-way rule, and hands it to
// a sprite's "angle", reduced modulo 360 with the angle's sign, on every update, the updates of a delay included.
#pragma once
#include "gx/tweens/GxTween.h"

#include <memory>

namespace core
{
class NumericProperties;
}

class AngleTween : public GxTween
{
public:
    explicit AngleTween(GxTweenOptions options = {}, const std::shared_ptr<GxTweenManager>& tweenManager = nullptr);

    /// Sets the angles, the duration and the sprite (not owned; may be null), sets the sprite's angle to the
    /// start angle at once and starts the tween.
    AngleTween& tween(double fromAngle, double toAngle, double tweenDuration,
                      const std::shared_ptr<core::NumericProperties>& targetSprite = nullptr);
    /// Advances the clock, then angle = start + range * scale, handed to the sprite reduced modulo 360. A freed
    /// or destroyed sprite is left alone.
    void update(double elapsed) override;
    /// Drops the sprite too.
    void destroy() override;

    /// The current angle in degrees, not reduced.
    double angle = 0;
    /// Not owned.
    std::weak_ptr<core::NumericProperties> sprite;

private:
    void applyToSprite();

    double _start = 0;
    double _range = 0; // end angle minus start angle
};
