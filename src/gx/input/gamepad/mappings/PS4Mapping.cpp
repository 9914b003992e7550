#include "gx/input/gamepad/mappings/PS4Mapping.h"

#include "gx/input/gamepad/GxGamepadInputID.h"
#include "gx/input/gamepad/id/PS4ID.h"

namespace
{
using ID = GxGamepadInputID;
using Raw = PS4ID;
} // namespace

PS4Mapping::PS4Mapping(std::optional<GxGamepadAttachment> attachment) : GxGamepadMapping(attachment)
{
    finishConstruction(attachment);
}

void PS4Mapping::initValues()
{
    leftStick = &Raw::LEFT_ANALOG_STICK;
    rightStick = &Raw::RIGHT_ANALOG_STICK;
}

std::int32_t PS4Mapping::getID(std::int32_t rawID) const
{
    switch (rawID)
    {
    case Raw::X:
        return ID::A;
    case Raw::CIRCLE:
        return ID::B;
    case Raw::SQUARE:
        return ID::X;
    case Raw::TRIANGLE:
        return ID::Y;
    case Raw::L1:
        return ID::LEFT_SHOULDER;
    case Raw::R1:
        return ID::RIGHT_SHOULDER;
    case Raw::SHARE:
        return ID::BACK;
    case Raw::OPTIONS:
        return ID::START;
    case Raw::LEFT_STICK_CLICK:
        return ID::LEFT_STICK_CLICK;
    case Raw::RIGHT_STICK_CLICK:
        return ID::RIGHT_STICK_CLICK;
    case Raw::PS:
        return ID::GUIDE;
    case Raw::DPAD_UP:
        return ID::DPAD_UP;
    case Raw::DPAD_DOWN:
        return ID::DPAD_DOWN;
    case Raw::DPAD_LEFT:
        return ID::DPAD_LEFT;
    case Raw::DPAD_RIGHT:
        return ID::DPAD_RIGHT;
    default:
        return getStickDigitalID(rawID);
    }
}

std::int32_t PS4Mapping::getRawID(std::int32_t inputID) const
{
    switch (inputID)
    {
    case ID::A:
        return Raw::X;
    case ID::B:
        return Raw::CIRCLE;
    case ID::X:
        return Raw::SQUARE;
    case ID::Y:
        return Raw::TRIANGLE;
    case ID::LEFT_SHOULDER:
        return Raw::L1;
    case ID::RIGHT_SHOULDER:
        return Raw::R1;
    case ID::BACK:
        return Raw::SHARE;
    case ID::START:
        return Raw::OPTIONS;
    case ID::LEFT_STICK_CLICK:
        return Raw::LEFT_STICK_CLICK;
    case ID::RIGHT_STICK_CLICK:
        return Raw::RIGHT_STICK_CLICK;
    case ID::GUIDE:
        return Raw::PS;
    case ID::DPAD_UP:
        return Raw::DPAD_UP;
    case ID::DPAD_DOWN:
        return Raw::DPAD_DOWN;
    case ID::DPAD_LEFT:
        return Raw::DPAD_LEFT;
    case ID::DPAD_RIGHT:
        return Raw::DPAD_RIGHT;
    case ID::LEFT_TRIGGER:
        return Raw::L2;
    case ID::RIGHT_TRIGGER:
        return Raw::R2;
    case ID::LEFT_TRIGGER_FAKE:
        return LEFT_TRIGGER_FAKE;
    case ID::RIGHT_TRIGGER_FAKE:
        return RIGHT_TRIGGER_FAKE;
    default:
        return getStickDigitalRawID(inputID, Raw::LEFT_ANALOG_STICK, Raw::RIGHT_ANALOG_STICK);
    }
}

std::int32_t PS4Mapping::axisIndexToRawID(std::int32_t axisIndex) const
{
    if (leftStick && axisIndex == leftStick->x)
        return LEFT_ANALOG_STICK_FAKE_X;
    if (leftStick && axisIndex == leftStick->y)
        return LEFT_ANALOG_STICK_FAKE_Y;
    if (rightStick && axisIndex == rightStick->x)
        return RIGHT_ANALOG_STICK_FAKE_X;
    if (rightStick && axisIndex == rightStick->y)
        return RIGHT_ANALOG_STICK_FAKE_Y;
    if (axisIndex == Raw::L2)
        return LEFT_TRIGGER_FAKE;
    if (axisIndex == Raw::R2)
        return RIGHT_TRIGGER_FAKE;
    return axisIndex;
}
