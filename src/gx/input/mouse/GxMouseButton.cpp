#include "gx/input/mouse/GxMouseButton.h"

#include "gx/GxG.h"
#include "gx/GxGame.h"
#include "gx/input/GxSwipe.h"
#include "gx/input/mouse/GxMouse.h"
#include "gx/math/GxPoint.h"

GxMouseButton::GxMouseButton(std::int32_t id) : GxInput(id) {}

void GxMouseButton::update()
{
    // A press no update has seen reads JUST_PRESSED over something else; one step later both read JUST_PRESSED.
    _releasedLate = _releaseHeld && current == GxInputStatus::JUST_PRESSED && last == GxInputStatus::JUST_PRESSED;
    if (_releasedLate || current != GxInputStatus::JUST_PRESSED)
        _releaseHeld = false;
    if (_releasedLate)
        release();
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
    if (!GxG::mouse || !GxG::mouse->enabled)
        return;
    // Down again before the held release came through: the button is simply still down.
    if (_releaseHeld && current == GxInputStatus::JUST_PRESSED)
    {
        _releaseHeld = false;
        return;
    }
    // The stage has put its pointer where the event happened.
    _pressPointKnown = GxG::game != nullptr;
    if (GxG::game != nullptr)
    {
        _pressX = GxG::game->get_mouseX();
        _pressY = GxG::game->get_mouseY();
    }
    press();
}

bool GxMouseButton::quickClickPoint(double& gameX, double& gameY) const
{
    if (!_releaseHeld || !_pressPointKnown)
        return false;
    gameX = _pressX;
    gameY = _pressY;
    return true;
}

void GxMouseButton::onUp(kit::Event&)
{
    if (!GxG::mouse || !GxG::mouse->enabled || GxG::mouse->isSendingLateRelease())
        return;
    if (current == GxInputStatus::JUST_PRESSED && last != GxInputStatus::JUST_PRESSED)
    {
        _releaseHeld = true;
        return;
    }
    release();
}

void GxMouseButton::reset()
{
    // Owed to a press from before the reset, a held release would let go of the next press one step after it.
    _releaseHeld = false;
    _pressPointKnown = false;
    _releasedLate = false;
    GxInput::reset();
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
