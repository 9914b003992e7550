/*
 * Checks pointer support before each read, unlike GxGamepadAnalogValueList, whose pointer getters
 * skip that check; a missing gamepad or mapping counts as unsupported.
 */
#include "gx/input/gamepad/lists/GxGamepadPointerValueList.h"

#include "gx/input/gamepad/GxGamepad.h"
#include "gx/input/gamepad/mappings/GxGamepadMapping.h"

bool GxGamepadPointerValueList::get_isSupported() const
{
    return gamepad != nullptr && gamepad->mapping && gamepad->mapping->supportsPointer;
}

double GxGamepadPointerValueList::getAxis(std::int32_t id) const
{
    return get_isSupported() ? gamepad->getAxis(id) : 0;
}
