/*
 * Fades a sprite's alpha in or out, one fade at a time. Both public fades go through fadeTo(),
 * which raises the tweening flag, and the tween's completion lowers it again through
 * finishTween().
 */
#include "vava/entities/hud/RegionLabel.h"

#include "gx/tweens/GxEase.h"
#include "gx/tweens/GxTween.h"
#include "gx/tweens/misc/VarTween.h"

namespace vava
{
RegionLabel::RegionLabel(double labelX, double labelY, const std::string& labelImage) : GxSprite(labelX, labelY)
{
    loadGraphic(labelImage);
    set_alpha(0);
}

void RegionLabel::tweenIn()
{
    fadeTo(1);
}

void RegionLabel::tweenOut()
{
    fadeTo(0);
}

void RegionLabel::finishTween(GxTween& /*tween*/)
{
    tweening = false;
}

void RegionLabel::fadeTo(double targetAlpha)
{
    if (tweening)
        return;
    // Raised before the tween starts, so a second request in the same frame is already turned
    // away.
    tweening = true;
    GxTweenOptions options;
    options.ease = GxEaseFunction(&GxEase::cubeOut);
    // Weak, so a fade that outlives its label calls nothing.
    std::weak_ptr<GxBasic> weak = weak_from_this();
    options.onComplete = [weak](GxTween& tween) {
        if (const auto self = weak.lock())
            static_cast<RegionLabel&>(*self).finishTween(tween);
    };
    // shared_from_this() needs a shared owner, so no fade can start from the constructor.
    GxTween::tween(std::static_pointer_cast<GxObject>(shared_from_this()), {{"alpha", targetAlpha}}, 0.3, options);
}

const core::ClassInfo& RegionLabel::CLASS_INFO()
{
    static const core::ClassInfo info("vava.entities.hud.RegionLabel", &GxSprite::CLASS_INFO(), nullptr);
    return info;
}
} // namespace vava
