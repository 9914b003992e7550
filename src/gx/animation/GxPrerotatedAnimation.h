// The frame of a sprite with pre-rendered rotations: its angle, cut to whole degrees, picks the nearest
// rotation. It never becomes the controller's current animation; it acts only when its angle is set.
#pragma once
#include "gx/animation/GxBaseAnimation.h"

#include <cstdint>
#include <memory>

class GxPrerotatedAnimation : public GxBaseAnimation
{
public:
    static constexpr const char* PREROTATED = "prerotated_animation";

    /// baked: degrees between two rotations; outside (0, 720] there is a single rotation.
    GxPrerotatedAnimation(GxAnimationController* animationParent, double bakedAngle);

    /// Moves the sprite to the rotation of the angle when it differs from the current one; keeps the angle as given.
    double set_angle(double value);
    /// Shows the position on the parent's sprite, current animation or not.
    std::int32_t set_curIndex(std::int32_t index) override;
    [[nodiscard]] std::shared_ptr<GxBaseAnimation> clone(GxAnimationController* newParent) const override;

    std::int32_t rotations = 1;
    double baked = 0;
    /// The last angle set, in degrees, as given. Write through set_angle.
    double angle = 0;
};
