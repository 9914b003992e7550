/*
 * Base of the controller's animations: moving the position always stores it, but the sprite
 * follows only while this animation is the controller's current one.
 */
#include "gx/animation/GxBaseAnimation.h"

#include "gx/animation/GxAnimationController.h"

GxBaseAnimation::GxBaseAnimation(GxAnimationController* animationParent, std::string animationName)
    : parent(animationParent), name(std::move(animationName))
{
}

std::int32_t GxBaseAnimation::set_curIndex(std::int32_t index)
{
    curIndex = index;
    if (parent != nullptr && parent->get_curAnim().get() == this)
        parent->set_frameIndex(index);
    return index;
}

void GxBaseAnimation::destroy()
{
    // Once the parent is gone, set_curIndex only stores the index.
    parent = nullptr;
    name.clear();
}

void GxBaseAnimation::update(double) {}

std::shared_ptr<GxBaseAnimation> GxBaseAnimation::clone(GxAnimationController*) const
{
    return nullptr;
}
