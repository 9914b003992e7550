#include "gx/system/scaleModes/RatioScaleMode.h"

#include "gx/GxG.h"
#include "gx/math/GxPoint.h"

#include "core/Number.h"

RatioScaleMode::RatioScaleMode(bool fillTheScreen) : fillScreen(fillTheScreen) {}

void RatioScaleMode::updateGameSize(std::int32_t width, std::int32_t height)
{
    const double ratio = static_cast<double>(GxG::width) / static_cast<double>(GxG::height);
    const double realRatio = static_cast<double>(width) / static_cast<double>(height);
    // A window relatively taller than the game is fitted to its width (the other way round to fill it).
    bool scaleY = realRatio < ratio;
    if (fillScreen)
        scaleY = !scaleY;
    if (scaleY)
    {
        gameSize->set_x(width);
        gameSize->set_y(core::floorInt(gameSize->x / ratio));
    }
    else
    {
        gameSize->set_y(height);
        gameSize->set_x(core::floorInt(gameSize->y * ratio));
    }
}
