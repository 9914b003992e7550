/*
 * Forwards each read to the gamepad and gives 0 when there is none, so callers need no null check
 * of their own.
 */
#include "gx/input/gamepad/lists/GxGamepadAnalogValueList.h"

#include "gx/input/gamepad/GxGamepad.h"

double GxGamepadAnalogValueList::getAxis(std::int32_t id) const
{
    return gamepad ? gamepad->getAxis(id) : 0;
}

double GxGamepadAnalogValueList::getXAxis(std::int32_t id) const
{
    return gamepad ? gamepad->getXAxis(id) : 0;
}

double GxGamepadAnalogValueList::getYAxis(std::int32_t id) const
{
    return gamepad ? gamepad->getYAxis(id) : 0;
}
