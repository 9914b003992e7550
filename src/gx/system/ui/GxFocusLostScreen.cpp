#include "gx/system/ui/GxFocusLostScreen.h"

#include "gx/GxG.h"
#include "gx/math/GxPoint.h"
#include "gx/system/GxAssets.h"
#include "gx/system/scaleModes/BaseScaleMode.h"

#include "kit/Lib.h"
#include "kit/Stage.h"

#include <algorithm>
#include <cstdint>
#include <memory>

GxFocusLostScreen::GxFocusLostScreen()
{
    draw();
    auto logo = std::make_shared<kit::Sprite>();
    GxAssets::drawLogo(logo->get_graphics());
    logo->set_scaleY(0.2);
    logo->set_scaleX(0.2);
    logo->set_y(5);
    logo->set_x(5);
    logo->set_alpha(0.35);
    addChild(logo);
    set_visible(false);
}

void GxFocusLostScreen::draw()
{
    const kit::Stage* stage = kit::Lib::stage();
    const std::int32_t width = stage != nullptr ? stage->get_stageWidth() : 0;
    const std::int32_t height = stage != nullptr ? stage->get_stageHeight() : 0;

    kit::Graphics& gfx = get_graphics();
    gfx.clear();
    gfx.moveTo(0, 0);
    gfx.beginFill(0x000000, 0.5);
    gfx.drawRect(0, 0, width, height);
    gfx.endFill();

    // Whole pixels, truncated toward zero as integer division does.
    const std::int32_t halfWidth = width / 2;
    const std::int32_t halfHeight = height / 2;
    const std::int32_t size = std::min(halfWidth, halfHeight) / 3;
    gfx.moveTo(halfWidth - size, halfHeight - size);
    gfx.beginFill(0xFFFFFF, 0.65);
    gfx.lineTo(halfWidth + size, halfHeight);
    gfx.lineTo(halfWidth - size, halfHeight + size);
    gfx.lineTo(halfWidth - size, halfHeight - size);
    gfx.endFill();

    // A child of the game object, which the scale mode moved to its offset: this puts the screen back at the
    // window's corner, so it covers the bars beside a letter-boxed game too.
    if (GxG::scaleMode)
    {
        set_x(-GxG::scaleMode->offset->x);
        set_y(-GxG::scaleMode->offset->y);
    }
}
