/*
 * Reads the side from Reg at construction, so the matching field must be set before; an empty side
 * gets the vava picture.
 */
#include "vava/entities/ClickIcon.h"

#include "vava/Reg.h"

namespace vava
{
ClickIcon::ClickIcon(bool usePlayerOne, double iconX, double iconY) : GxSprite(iconX, iconY)
{
    const std::string& side = usePlayerOne ? Reg::playerOne : Reg::curPlayer;
    loadGraphic(side == "Pigs" ? PIGS_ICON : VAVA_ICON);
}

const core::ClassInfo& ClickIcon::CLASS_INFO()
{
    static const core::ClassInfo info("vava.entities.ClickIcon", &GxSprite::CLASS_INFO(), nullptr);
    return info;
}
} // namespace vava
