/*
 * Turns a stick id into its two axes through the mapping, then each axis into the raw number of
 * its fake button, whose state is tested. Without a gamepad, mapping or stick the answer is false.
 */
#include "gx/input/gamepad/lists/GxGamepadAnalogStateList.h"

#include "gx/input/GxInputStatus.h"
#include "gx/input/gamepad/GxGamepad.h"
#include "gx/input/gamepad/GxGamepadAnalogStick.h"
#include "gx/input/gamepad/mappings/GxGamepadMapping.h"

bool GxGamepadAnalogStateList::checkXY(std::int32_t id) const
{
    if (gamepad == nullptr || !gamepad->mapping)
        return false;
    const GxGamepadAnalogStick* stick = gamepad->mapping->getAnalogStick(id);
    if (stick == nullptr)
        return false;
    const bool x = checkRaw(stick->x, status);
    const bool y = checkRaw(stick->y, status);
    if (x && y)
        return true;
    // One axis alone counts only if the other is at rest. For JUST_PRESSED, pushing x while y is
    // already held gives false, since the stick had moved before.
    if (x)
        return isAtRest(stick->y);
    if (y)
        return isAtRest(stick->x);
    return false;
}

bool GxGamepadAnalogStateList::checkX(std::int32_t id) const
{
    if (gamepad == nullptr || !gamepad->mapping)
        return false;
    const GxGamepadAnalogStick* stick = gamepad->mapping->getAnalogStick(id);
    return stick != nullptr && checkRaw(stick->x, status);
}

bool GxGamepadAnalogStateList::checkY(std::int32_t id) const
{
    if (gamepad == nullptr || !gamepad->mapping)
        return false;
    const GxGamepadAnalogStick* stick = gamepad->mapping->getAnalogStick(id);
    return stick != nullptr && checkRaw(stick->y, status);
}

bool GxGamepadAnalogStateList::checkRaw(std::int32_t axisIndex, std::int32_t state) const
{
    if (gamepad == nullptr || !gamepad->mapping)
        return false;
    return gamepad->checkStatusRaw(gamepad->mapping->axisIndexToRawID(axisIndex), state);
}

bool GxGamepadAnalogStateList::isAtRest(std::int32_t axisIndex) const
{
    // Both states are needed because each is tested exactly: an axis let go in this step is not
    // yet RELEASED.
    return checkRaw(axisIndex, GxInputStatus::RELEASED) || checkRaw(axisIndex, GxInputStatus::JUST_RELEASED);
}
