/*
 * Turns stage positions into the engine's screen positions and runs one finger's press state. A
 * position goes through the game object's coordinates and the scale mode before the pointer's
 * other positions are refreshed from it. On update the input settles first, and the state it then
 * shows decides whether a swipe is appended or the press position and time are kept. Once
 * destroyed, the touch reads as released with id 0.
 */
#include "gx/input/touch/GxTouch.h"

#include "gx/GxG.h"
#include "gx/GxGame.h"
#include "gx/input/GxInput.h"
#include "gx/input/GxSwipe.h"
#include "gx/math/GxPoint.h"
#include "gx/system/scaleModes/BaseScaleMode.h"

#include "core/Number.h"

GxTouch::GxTouch(std::int32_t touchX, std::int32_t touchY, std::int32_t pointID)
    : input(std::make_unique<GxInput>(pointID))
{
    setXY(touchX, touchY);
}

void GxTouch::setXY(std::int32_t touchX, std::int32_t touchY)
{
    flashPoint = kit::Point{static_cast<double>(touchX), static_cast<double>(touchY)};
    if (GxG::game != nullptr)
        flashPoint = GxG::game->globalToLocal(flashPoint);
    // Without a scale mode the local coordinates are used as they are. With a scale of 2, a local
    // x of 300 becomes a screen x of 150.
    const GxPoint* scale = GxG::scaleMode ? GxG::scaleMode->scale : nullptr;
    _globalScreenX = core::toInt32(scale ? flashPoint.x / scale->x : flashPoint.x);
    _globalScreenY = core::toInt32(scale ? flashPoint.y / scale->y : flashPoint.y);
    updatePositions();
}

void GxTouch::recycle(std::int32_t touchX, std::int32_t touchY, std::int32_t pointID)
{
    setXY(touchX, touchY);
    if (!input)
        return;
    input->ID = pointID;
    input->reset();
}

void GxTouch::update()
{
    if (!input)
        return;
    input->update();
    if (input->current == GxInputStatus::JUST_RELEASED)
        GxG::swipes.push_back(
            std::make_shared<GxSwipe>(input->ID, justPressedPosition, getScreenPosition(), justPressedTimeInTicks));
    else if (input->current == GxInputStatus::JUST_PRESSED)
    {
        // Writes into the touch's own point, so the pointer stays the same from press to press.
        if (justPressedPosition)
            justPressedPosition->set(screenX, screenY);
        justPressedTimeInTicks = GxG::game ? GxG::game->ticks : 0;
    }
}

void GxTouch::destroy()
{
    input = nullptr;
    justPressedPosition = nullptr;
}

std::int32_t GxTouch::get_touchPointID() const
{
    return input ? input->ID : 0;
}

bool GxTouch::get_justReleased() const
{
    return input && input->get_justReleased();
}

bool GxTouch::get_released() const
{
    return !input || input->get_released();
}

bool GxTouch::get_pressed() const
{
    return input && input->get_pressed();
}

bool GxTouch::get_justPressed() const
{
    return input && input->get_justPressed();
}
