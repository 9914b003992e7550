// A region's name plate: fades in while its region is highlighted and out when it is left; a fade asked
// for during another fade is dropped. Owned, updated and drawn by its region.
#pragma once
#include "gx/GxSprite.h"

#include <string>

class GxTween;

namespace vava
{
class RegionLabel : public GxSprite
{
public:
    /// A transparent label at (x, y) showing the picture. Create it with std::make_shared.
    RegionLabel(double labelX, double labelY, const std::string& labelImage);

    /// Fades to alpha 1 over 0.3 s (cube out) unless a fade runs.
    void tweenIn();
    /// Fades to alpha 0 over 0.3 s (cube out) unless a fade runs.
    void tweenOut();
    /// End of either fade.
    void finishTween(GxTween& tween);

    [[nodiscard]] static const core::ClassInfo& CLASS_INFO();
    [[nodiscard]] const core::ClassInfo* classInfo() const override { return &CLASS_INFO(); }

    /// A fade of the alpha is running.
    bool tweening = false;

private:
    void fadeTo(double targetAlpha);
};
} // namespace vava
