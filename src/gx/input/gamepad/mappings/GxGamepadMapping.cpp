/*
 * Translates between raw numbers and input ids through the table that translations() supplies, and
 * finds sticks and their axis buttons. Without a table the answers are NONE and -1. The axis
 * queries here give neutral answers: false, or -1 for no button or axis.
 */
#include "gx/input/gamepad/mappings/GxGamepadMapping.h"

#include "gx/input/gamepad/GxGamepadAnalogStick.h"
#include "gx/input/gamepad/GxGamepadInputID.h"
#include "gx/input/gamepad/mappings/GxGamepadMappingTable.h"

namespace
{
using ID = GxGamepadInputID;
} // namespace

GxGamepadMapping::GxGamepadMapping(std::optional<GxGamepadAttachment> attachment)
{
    if (attachment)
        _attachment = *attachment;
}

std::int32_t GxGamepadMapping::getID(std::int32_t rawID) const
{
    const GxGamepadMappingTable* table = translations();
    return table != nullptr ? table->idOf(rawID, leftStick, rightStick) : ID::NONE;
}

std::int32_t GxGamepadMapping::getRawID(std::int32_t inputID) const
{
    const GxGamepadMappingTable* table = translations();
    return table != nullptr ? table->rawOf(inputID) : -1;
}

bool GxGamepadMapping::isAxisForMotion(std::int32_t) const
{
    return false;
}

bool GxGamepadMapping::isAxisFlipped(std::int32_t) const
{
    return false;
}

std::int32_t GxGamepadMapping::axisIndexToRawID(std::int32_t) const
{
    return -1;
}

std::int32_t GxGamepadMapping::checkForFakeAxis(std::int32_t) const
{
    return -1;
}

GxGamepadAttachment GxGamepadMapping::set_attachment(GxGamepadAttachment attachment)
{
    _attachment = attachment;
    return attachment;
}

// The result can be null for a stick id too, when that stick is not set, so callers must check it.
const GxGamepadAnalogStick* GxGamepadMapping::getAnalogStick(std::int32_t inputID) const
{
    if (inputID == ID::LEFT_ANALOG_STICK)
        return leftStick;
    if (inputID == ID::RIGHT_ANALOG_STICK)
        return rightStick;
    return nullptr;
}

// The attachment is set first, so that initValues runs with it in place; initValues runs even when
// none is given.
void GxGamepadMapping::finishConstruction(std::optional<GxGamepadAttachment> attachment)
{
    if (attachment)
        set_attachment(*attachment);
    initValues();
}

// With the PS4 sticks, axis 5 is the right stick's y and gives buttons.rightY, while axis 3, a
// trigger, gives nullopt. The left stick is tested first and wins if both share an axis.
std::optional<std::int32_t> GxGamepadMapping::getStickAxisRawID(std::int32_t axisIndex,
                                                                const StickAxisButtons& buttons) const
{
    if (leftStick && axisIndex == leftStick->x)
        return buttons.leftX;
    if (leftStick && axisIndex == leftStick->y)
        return buttons.leftY;
    if (rightStick && axisIndex == rightStick->x)
        return buttons.rightX;
    if (rightStick && axisIndex == rightStick->y)
        return buttons.rightY;
    return std::nullopt;
}
