/*
 * Turns a stage size into the game's shown size, scale factors and offset, then moves the game
 * object there. onMeasure keeps a fixed order, because the scale and offsets are computed from
 * gameSize and deviceSize, and the position from the offset. Changing an alignment recomputes only
 * its own axis and moves the game at once.
 */
#include "gx/system/scaleModes/BaseScaleMode.h"

#include "gx/GxG.h"
#include "gx/GxGame.h"
#include "gx/math/GxPoint.h"

#include "core/Number.h"

#include <cmath>

BaseScaleMode::BaseScaleMode()
    : deviceSize(GxPoint::get()), gameSize(GxPoint::get()), scale(GxPoint::get()), offset(GxPoint::get())
{
}

void BaseScaleMode::onMeasure(std::int32_t width, std::int32_t height)
{
    // RatioScaleMode takes its aspect ratio from these two, so they return to the initial size
    // before updateGameSize runs.
    GxG::width = GxG::initialWidth;
    GxG::height = GxG::initialHeight;
    updateGameSize(width, height);
    updateDeviceSize(width, height);
    updateScaleOffset();
    updateGamePosition();
}

void BaseScaleMode::updateGameSize(std::int32_t width, std::int32_t height)
{
    gameSize->set(width, height);
}

void BaseScaleMode::updateDeviceSize(std::int32_t width, std::int32_t height)
{
    deviceSize->set(width, height);
}

void BaseScaleMode::updateScaleOffset()
{
    // A game shown 1280 wide with a logical width of 640 and an initial zoom of 1 gets the factor
    // 2.
    scale->set_x(gameSize->x / (GxG::width * GxG::initialZoom));
    scale->set_y(gameSize->y / (GxG::height * GxG::initialZoom));
    updateOffsetX();
    updateOffsetY();
}

void BaseScaleMode::updateOffsetX()
{
    switch (_horizontalAlign)
    {
    case GxHorizontalAlign::LEFT:
        offset->set_x(0);
        break;
    case GxHorizontalAlign::CENTER:
        // Rounding up keeps the offset whole: a stage of 801 and a game of 640 give 80.5, so 81.
        offset->set_x(core::ceilInt((deviceSize->x - gameSize->x) * 0.5));
        break;
    case GxHorizontalAlign::RIGHT:
        offset->set_x(deviceSize->x - gameSize->x);
        break;
    }
}

void BaseScaleMode::updateOffsetY()
{
    switch (_verticalAlign)
    {
    case GxVerticalAlign::TOP:
        offset->set_y(0);
        break;
    case GxVerticalAlign::CENTER:
        offset->set_y(core::ceilInt((deviceSize->y - gameSize->y) * 0.5));
        break;
    case GxVerticalAlign::BOTTOM:
        offset->set_y(deviceSize->y - gameSize->y);
        break;
    }
}

void BaseScaleMode::updateGamePosition()
{
    if (GxG::game == nullptr)
        return;
    GxG::game->set_x(offset->x);
    GxG::game->set_y(offset->y);
}

GxHorizontalAlign BaseScaleMode::set_horizontalAlign(GxHorizontalAlign value)
{
    _horizontalAlign = value;
    if (offset != nullptr)
    {
        updateOffsetX();
        updateGamePosition();
    }
    return value;
}

GxVerticalAlign BaseScaleMode::set_verticalAlign(GxVerticalAlign value)
{
    _verticalAlign = value;
    if (offset != nullptr)
    {
        updateOffsetY();
        updateGamePosition();
    }
    return value;
}
