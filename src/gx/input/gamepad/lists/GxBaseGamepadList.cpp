/*
 * Tests buttons for the list's status; input ids first go through the mapping to a raw number, and
 * without a gamepad the answer is false.
 */
#include "gx/input/gamepad/lists/GxBaseGamepadList.h"

#include "gx/input/gamepad/GxGamepad.h"
#include "gx/input/gamepad/GxGamepadButton.h"
#include "gx/input/gamepad/mappings/GxGamepadMapping.h"

bool GxBaseGamepadList::check(std::int32_t id) const
{
    if (gamepad == nullptr || !gamepad->mapping)
        return false;
    return checkRaw(gamepad->mapping->getRawID(id));
}

bool GxBaseGamepadList::checkRaw(std::int32_t rawID) const
{
    return gamepad != nullptr && gamepad->checkStatusRaw(rawID, status);
}

bool GxBaseGamepadList::get_ANY() const
{
    if (gamepad == nullptr)
        return false;
    // Slots can be empty, and a button's ID is already raw, so no mapping is needed.
    for (const auto& button : gamepad->buttons)
        if (button && gamepad->checkStatusRaw(button->ID, status))
            return true;
    return false;
}
