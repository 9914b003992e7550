// The root of the animations a controller runs: its controller, its name and the frame position it shows,
// which reaches the sprite while it is the controller's current animation.
#pragma once
#include "gx/util/IGxDestroyable.h"

#include <cstdint>
#include <memory>
#include <string>

class GxAnimationController;

class GxBaseAnimation : public IGxDestroyable
{
public:
    /// parent is not owned: the controller owns its animations.
    GxBaseAnimation(GxAnimationController* animationParent, std::string animationName);
    ~GxBaseAnimation() override = default;
    GxBaseAnimation(const GxBaseAnimation&) = delete;
    GxBaseAnimation& operator=(const GxBaseAnimation&) = delete;

    /// Stores the position; the controller shows it when this is its current animation.
    virtual std::int32_t set_curIndex(std::int32_t index);
    /// Drops the parent and the name.
    void destroy() override;
    /// Does nothing here.
    virtual void update(double elapsed);
    /// A copy for another controller; nullptr here (each kind makes its own).
    [[nodiscard]] virtual std::shared_ptr<GxBaseAnimation> clone(GxAnimationController* newParent) const;

    GxAnimationController* parent = nullptr;
    std::string name;
    /// Position, in the sprite's frame collection, of the frame shown. Write through set_curIndex.
    std::int32_t curIndex = 0;
};
