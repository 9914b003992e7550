/*
 * Drives a small clickable sprite tied to a Region. Each update tests the mouse against the
 * sprite's pixels, picks the matching picture and, on a mouse release that passes the hit tests,
 * goes on to handlePinClick(). That records the region key for the current player and hands over
 * to the GameState. During player two's turn in single-player mode both steps stop early.
 */
#include "vava/entities/hud/Pin.h"

#include "vava/Reg.h"
#include "vava/entities/Region.h"
#include "vava/states/GameState.h"

#include "gx/GxG.h"
#include "gx/graphics/GxGraphic.h"
#include "gx/input/mouse/GxMouse.h"
#include "gx/math/GxPoint.h"

#include "core/Error.h"

namespace vava
{
Pin::Pin(double pinX, double pinY, Region* owner, const std::string& regionKey) : GxSprite(pinX, pinY)
{
    region = owner;
    eRegion = regionKey;
    loadGraphic(PIN);
    set_alpha(0);
    visible = false;
}

void Pin::update(double elapsed)
{
    GxSprite::update(elapsed);
    if (Reg::singlePlayer && Reg::playerTwoTurn)
        return;
    // A point of the stack: nothing is taken from the pool in a frame.
    GxPoint point(GxG::mouse->x, GxG::mouse->y);
    hover = pixelsOverlapPoint(&point);
    const std::string& wanted = hover || regionHover ? PIN_HOVER : PIN;
    // Loads only when the shown picture's key differs, so an unchanged hover costs no reload.
    if (!graphic || !graphic->assetsKey || *graphic->assetsKey != wanted)
        loadGraphic(wanted);
    // claimClick() comes last, so a pin that was not hit never makes a claim.
    if (hover && GxG::mouse->get_justReleased() && (region == nullptr || !region->isCoveredAbove(point)) &&
        Region::claimClick())
        handlePinClick();
}

void Pin::handlePinClick()
{
    if (Reg::singlePlayer && Reg::playerTwoTurn)
        return;
    // Cast before the push: a wrong state throws with no choice recorded.
    auto map = std::dynamic_pointer_cast<GameState>(GxG::get_state());
    if (!map)
        throw core::Error("Invalid Cast");
    (Reg::curPlayer == "Vava" ? Reg::vavaChoices : Reg::pigsChoices).push_back(eRegion);
    std::shared_ptr<Region> owner =
        region != nullptr ? std::static_pointer_cast<Region>(region->shared_from_this()) : nullptr;
    map->showStoryState(eRegion, owner);
}

const core::ClassInfo& Pin::CLASS_INFO()
{
    static const core::ClassInfo info("vava.entities.hud.Pin", &GxSprite::CLASS_INFO(), nullptr);
    return info;
}
} // namespace vava
