#include "gx/input/mouse/GxMouseButton.h"

#include "gx/GxG.h"
#include "gx/GxGame.h"
#include "gx/input/GxSwipe.h"
#include "gx/input/mouse/GxMouse.h"
#include "gx/math/GxPoint.h"

GxMouseButton::GxMouseButton(std::int32_t id) : GxInput(id) {}

void GxMouseButton::update()
{
    GxInput::update();
    const GxMouse* mouse = GxG::mouse.get();
    if (current == GxInputStatus::JUST_RELEASED)
    {
        GxPoint* end = mouse ? mouse->getScreenPosition() : GxPoint::get();
        GxG::swipes.push_back(std::make_shared<GxSwipe>(ID, justPressedPosition, end, justPressedTimeInTicks));
    }
    else if (current == GxInputStatus::JUST_PRESSED)
    {
        // The mouse polls its position before it updates the buttons: this is where the step saw the press.
        if (justPressedPosition && mouse)
            justPressedPosition->set(mouse->screenX, mouse->screenY);
        justPressedTimeInTicks = GxG::game ? GxG::game->ticks : 0;
    }
}

void GxMouseButton::onDown(kit::Event&)
{
    if (GxG::mouse && GxG::mouse->enabled)
        press();
}

void GxMouseButton::onUp(kit::Event&)
{
    if (GxG::mouse && GxG::mouse->enabled)
        release();
}

void GxMouseButton::destroy()
{
    justPressedPosition = nullptr;
}

GxMouseButton* GxMouseButton::getByID(std::int32_t id)
{
    const GxMouse* mouse = GxG::mouse.get();
    if (mouse == nullptr)
        return nullptr;
    switch (id)
    {
    case LEFT:
        return mouse->_leftButton.get();
    case MIDDLE:
        return mouse->_middleButton.get();
    case RIGHT:
        return mouse->_rightButton.get();
    default:
        return nullptr;
    }
}
