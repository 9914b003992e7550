#include "gx/input/gamepad/mappings/XInputMapping.h"

#include "gx/input/gamepad/GxGamepadInputID.h"
#include "gx/input/gamepad/id/XInputID.h"

namespace
{
using ID = GxGamepadInputID;
using Raw = XInputID;
} // namespace

XInputMapping::XInputMapping(std::optional<GxGamepadAttachment> attachment) : GxGamepadMapping(attachment)
{
    finishConstruction(attachment);
}

void XInputMapping::initValues()
{
    leftStick = &Raw::LEFT_ANALOG_STICK;
    rightStick = &Raw::RIGHT_ANALOG_STICK;
}

std::int32_t XInputMapping::getID(std::int32_t rawID) const
{
    switch (rawID)
    {
    case Raw::A:
        return ID::A;
    case Raw::B:
        return ID::B;
    case Raw::X:
        return ID::X;
    case Raw::Y:
        return ID::Y;
    case Raw::LB:
        return ID::LEFT_SHOULDER;
    case Raw::RB:
        return ID::RIGHT_SHOULDER;
    case Raw::LEFT_STICK_CLICK:
        return ID::LEFT_STICK_CLICK;
    case Raw::RIGHT_STICK_CLICK:
        return ID::RIGHT_STICK_CLICK;
    case Raw::START:
        return ID::START;
    case Raw::BACK:
        return ID::BACK;
    case Raw::GUIDE:
        return ID::GUIDE;
    case Raw::DPAD_UP:
        return ID::DPAD_UP;
    case Raw::DPAD_DOWN:
        return ID::DPAD_DOWN;
    case Raw::DPAD_LEFT:
        return ID::DPAD_LEFT;
    case Raw::DPAD_RIGHT:
        return ID::DPAD_RIGHT;
    case LEFT_TRIGGER_FAKE:
        return ID::LEFT_TRIGGER;
    case RIGHT_TRIGGER_FAKE:
        return ID::RIGHT_TRIGGER;
    default:
        return getStickDigitalID(rawID);
    }
}

std::int32_t XInputMapping::getRawID(std::int32_t inputID) const
{
    switch (inputID)
    {
    case ID::A:
        return Raw::A;
    case ID::B:
        return Raw::B;
    case ID::X:
        return Raw::X;
    case ID::Y:
        return Raw::Y;
    case ID::LEFT_SHOULDER:
        return Raw::LB;
    case ID::RIGHT_SHOULDER:
        return Raw::RB;
    case ID::BACK:
        return Raw::BACK;
    case ID::START:
        return Raw::START;
    case ID::LEFT_STICK_CLICK:
        return Raw::LEFT_STICK_CLICK;
    case ID::RIGHT_STICK_CLICK:
        return Raw::RIGHT_STICK_CLICK;
    case ID::GUIDE:
        return Raw::GUIDE;
    case ID::DPAD_UP:
        return Raw::DPAD_UP;
    case ID::DPAD_DOWN:
        return Raw::DPAD_DOWN;
    case ID::DPAD_LEFT:
        return Raw::DPAD_LEFT;
    case ID::DPAD_RIGHT:
        return Raw::DPAD_RIGHT;
    case ID::LEFT_TRIGGER:
        return Raw::LEFT_TRIGGER;
    case ID::RIGHT_TRIGGER:
        return Raw::RIGHT_TRIGGER;
    case ID::LEFT_TRIGGER_FAKE:
        return LEFT_TRIGGER_FAKE;
    case ID::RIGHT_TRIGGER_FAKE:
        return RIGHT_TRIGGER_FAKE;
    default:
        return getStickDigitalRawID(inputID, Raw::LEFT_ANALOG_STICK, Raw::RIGHT_ANALOG_STICK);
    }
}

std::int32_t XInputMapping::axisIndexToRawID(std::int32_t axisIndex) const
{
    if (leftStick && axisIndex == leftStick->x)
        return LEFT_ANALOG_STICK_FAKE_X;
    if (leftStick && axisIndex == leftStick->y)
        return LEFT_ANALOG_STICK_FAKE_Y;
    if (rightStick && axisIndex == rightStick->x)
        return RIGHT_ANALOG_STICK_FAKE_X;
    if (rightStick && axisIndex == rightStick->y)
        return RIGHT_ANALOG_STICK_FAKE_Y;
    if (axisIndex == Raw::LEFT_TRIGGER)
        return LEFT_TRIGGER_FAKE;
    if (axisIndex == Raw::RIGHT_TRIGGER)
        return RIGHT_TRIGGER_FAKE;
    return axisIndex;
}
