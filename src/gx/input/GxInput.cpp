/*
 * Moves one input through its four states: press and release change current at once, and update
 * later turns a just-pressed or just-released state into its settled one.
 */
#include "gx/input/GxInput.h"

GxInput::GxInput(std::int32_t id) : ID(id) {}

void GxInput::press()
{
    last = current;
    current = get_pressed() ? GxInputStatus::PRESSED : GxInputStatus::JUST_PRESSED;
}

void GxInput::release()
{
    last = current;
    current = get_pressed() ? GxInputStatus::JUST_RELEASED : GxInputStatus::RELEASED;
}

void GxInput::update()
{
    // After a press from rest, last is 0 and current 2: the first update only makes last 2, the
    // second finds both at 2 and settles them to 1.
    if (last == GxInputStatus::JUST_RELEASED && current == GxInputStatus::JUST_RELEASED)
        current = last = GxInputStatus::RELEASED;
    else if (last == GxInputStatus::JUST_PRESSED && current == GxInputStatus::JUST_PRESSED)
        current = last = GxInputStatus::PRESSED;
    else
        last = current;
}

void GxInput::reset()
{
    current = last = GxInputStatus::RELEASED;
}

bool GxInput::hasState(std::int32_t state) const
{
    switch (state)
    {
    case GxInputStatus::JUST_RELEASED:
        return get_justReleased();
    case GxInputStatus::RELEASED:
        return get_released();
    case GxInputStatus::PRESSED:
        return get_pressed();
    case GxInputStatus::JUST_PRESSED:
        return get_justPressed();
    default:
        return false;
    }
}
