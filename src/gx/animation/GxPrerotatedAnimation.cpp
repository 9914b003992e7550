/*
 * Turns an angle into the frame of the nearest baked rotation and pushes that frame to the parent,
 * without asking whether this is its current animation.
 */
#include "gx/animation/GxPrerotatedAnimation.h"

#include "gx/animation/GxAnimationController.h"

#include <cmath>

GxPrerotatedAnimation::GxPrerotatedAnimation(GxAnimationController* animationParent, double bakedAngle)
    : GxBaseAnimation(animationParent, PREROTATED), baked(bakedAngle)
{
    const double count = std::floor(360 / baked + 0.5);
    // A baked angle of 0 or less, or above a double turn, leaves no rotation to divide by: one rotation.
    rotations = (baked > 0 && count >= 1) ? static_cast<std::int32_t>(count) : 1;
}

double GxPrerotatedAnimation::set_angle(double value)
{
    const std::int32_t oldIndex = curIndex;
    std::int32_t index = 0;
    if (std::isfinite(value) && baked > 0 && rotations > 1)
    {
        // Only finite values reach this cast. With baked 22.5 there are 16 rotations: an angle of
        // -10.5 floors to -11, becomes 349, and 349 / 22.5 + 0.5 floors to 16, which the modulo
        // wraps to rotation 0.
        auto degrees = static_cast<std::int32_t>(std::floor(std::fmod(value, 360.0)));
        while (degrees < 0)
            degrees += 360;
        index = static_cast<std::int32_t>(std::floor(degrees / baked + 0.5)) % rotations;
    }
    if (index != oldIndex)
        set_curIndex(index);
    angle = value;
    return value;
}

std::int32_t GxPrerotatedAnimation::set_curIndex(std::int32_t index)
{
    curIndex = index;
    if (parent != nullptr)
        parent->set_frameIndex(index);
    return index;
}

std::shared_ptr<GxBaseAnimation> GxPrerotatedAnimation::clone(GxAnimationController* newParent) const
{
    return std::make_shared<GxPrerotatedAnimation>(newParent, baked);
}
