#include "gx/input/gamepad/mappings/GxGamepadMapping.h"

#include "gx/input/gamepad/GxGamepadAnalogStick.h"
#include "gx/input/gamepad/GxGamepadInputID.h"

namespace
{
using ID = GxGamepadInputID;

// The four digital ids of one stick against its raw ids, in the order getID compares them.
std::int32_t matchStick(const GxGamepadAnalogStick* stick, std::int32_t rawID, std::int32_t up, std::int32_t down,
                        std::int32_t left, std::int32_t right)
{
    if (stick == nullptr)
        return ID::NONE;
    if (rawID == stick->rawUp)
        return up;
    if (rawID == stick->rawDown)
        return down;
    if (rawID == stick->rawLeft)
        return left;
    if (rawID == stick->rawRight)
        return right;
    return ID::NONE;
}
} // namespace

GxGamepadMapping::GxGamepadMapping(std::optional<GxGamepadAttachment> attachment)
{
    if (attachment)
        _attachment = *attachment;
}

std::int32_t GxGamepadMapping::getID(std::int32_t) const
{
    return ID::NONE;
}

std::int32_t GxGamepadMapping::getRawID(std::int32_t) const
{
    return -1;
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

const GxGamepadAnalogStick* GxGamepadMapping::getAnalogStick(std::int32_t inputID) const
{
    if (inputID == ID::LEFT_ANALOG_STICK)
        return leftStick;
    if (inputID == ID::RIGHT_ANALOG_STICK)
        return rightStick;
    return nullptr;
}

void GxGamepadMapping::finishConstruction(std::optional<GxGamepadAttachment> attachment)
{
    if (attachment)
        set_attachment(*attachment);
    initValues();
}

std::int32_t GxGamepadMapping::getStickDigitalID(std::int32_t rawID) const
{
    const std::int32_t left = matchStick(leftStick, rawID, ID::LEFT_STICK_DIGITAL_UP, ID::LEFT_STICK_DIGITAL_DOWN,
                                         ID::LEFT_STICK_DIGITAL_LEFT, ID::LEFT_STICK_DIGITAL_RIGHT);
    if (left != ID::NONE)
        return left;
    return matchStick(rightStick, rawID, ID::RIGHT_STICK_DIGITAL_UP, ID::RIGHT_STICK_DIGITAL_DOWN,
                      ID::RIGHT_STICK_DIGITAL_LEFT, ID::RIGHT_STICK_DIGITAL_RIGHT);
}

std::int32_t GxGamepadMapping::getStickDigitalRawID(std::int32_t inputID, const GxGamepadAnalogStick& left,
                                                    const GxGamepadAnalogStick& right)
{
    if (inputID >= ID::RIGHT_STICK_DIGITAL_UP && inputID <= ID::RIGHT_STICK_DIGITAL_LEFT)
        return getStickDigitalRawID(inputID - (ID::RIGHT_STICK_DIGITAL_UP - ID::LEFT_STICK_DIGITAL_UP), right);
    return getStickDigitalRawID(inputID, left);
}

std::int32_t GxGamepadMapping::getStickDigitalRawID(std::int32_t inputID, const GxGamepadAnalogStick& left)
{
    switch (inputID)
    {
    case ID::LEFT_STICK_DIGITAL_UP:
        return left.rawUp;
    case ID::LEFT_STICK_DIGITAL_RIGHT:
        return left.rawRight;
    case ID::LEFT_STICK_DIGITAL_DOWN:
        return left.rawDown;
    case ID::LEFT_STICK_DIGITAL_LEFT:
        return left.rawLeft;
    default:
        return -1;
    }
}
