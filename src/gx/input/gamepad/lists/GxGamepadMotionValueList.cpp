/*
 * Asks the mapping for motion support before each read; a missing gamepad or mapping counts as
 * unsupported, so getAxis never dereferences null.
 */
#include "gx/input/gamepad/lists/GxGamepadMotionValueList.h"

#include "gx/input/gamepad/GxGamepad.h"
#include "gx/input/gamepad/mappings/GxGamepadMapping.h"

bool GxGamepadMotionValueList::get_isSupported() const
{
    return gamepad != nullptr && gamepad->mapping && gamepad->mapping->supportsMotion;
}

double GxGamepadMotionValueList::getAxis(std::int32_t id) const
{
    return get_isSupported() ? gamepad->getAxis(id) : 0;
}
