#include "gx/input/gamepad/mappings/LogitechMapping.h"

#include "gx/input/gamepad/GxGamepadInputID.h"
#include "gx/input/gamepad/id/LogitechID.h"

namespace
{
using ID = GxGamepadInputID;
using Raw = LogitechID;
} // namespace

LogitechMapping::LogitechMapping(std::optional<GxGamepadAttachment> attachment) : GxGamepadMapping(attachment)
{
    finishConstruction(attachment);
}

void LogitechMapping::initValues()
{
    leftStick = &Raw::LEFT_ANALOG_STICK;
    rightStick = &Raw::RIGHT_ANALOG_STICK;
}

std::int32_t LogitechMapping::getID(std::int32_t rawID) const
{
    switch (rawID)
    {
    case Raw::TWO:
        return ID::A;
    case Raw::THREE:
        return ID::B;
    case Raw::ONE:
        return ID::X;
    case Raw::FOUR:
        return ID::Y;
    case Raw::FIVE:
        return ID::LEFT_SHOULDER;
    case Raw::SIX:
        return ID::RIGHT_SHOULDER;
    case Raw::NINE:
        return ID::BACK;
    case Raw::TEN:
        return ID::START;
    case Raw::LEFT_STICK_CLICK:
        return ID::LEFT_STICK_CLICK;
    case Raw::RIGHT_STICK_CLICK:
        return ID::RIGHT_STICK_CLICK;
    case Raw::LOGITECH:
        return ID::GUIDE;
    case Raw::DPAD_UP:
        return ID::DPAD_UP;
    case Raw::DPAD_DOWN:
        return ID::DPAD_DOWN;
    case Raw::DPAD_LEFT:
        return ID::DPAD_LEFT;
    case Raw::DPAD_RIGHT:
        return ID::DPAD_RIGHT;
    case Raw::SEVEN:
        return ID::LEFT_TRIGGER;
    case Raw::EIGHT:
        return ID::RIGHT_TRIGGER;
    default:
        return getStickDigitalID(rawID);
    }
}

std::int32_t LogitechMapping::getRawID(std::int32_t inputID) const
{
    switch (inputID)
    {
    case ID::A:
        return Raw::TWO;
    case ID::B:
        return Raw::THREE;
    case ID::X:
        return Raw::ONE;
    case ID::Y:
        return Raw::FOUR;
    case ID::LEFT_SHOULDER:
        return Raw::FIVE;
    case ID::RIGHT_SHOULDER:
        return Raw::SIX;
    case ID::BACK:
        return Raw::NINE;
    case ID::START:
        return Raw::TEN;
    case ID::LEFT_STICK_CLICK:
        return Raw::LEFT_STICK_CLICK;
    case ID::RIGHT_STICK_CLICK:
        return Raw::RIGHT_STICK_CLICK;
    case ID::GUIDE:
        return Raw::LOGITECH;
    case ID::DPAD_UP:
        return Raw::DPAD_UP;
    case ID::DPAD_DOWN:
        return Raw::DPAD_DOWN;
    case ID::DPAD_LEFT:
        return Raw::DPAD_LEFT;
    case ID::DPAD_RIGHT:
        return Raw::DPAD_RIGHT;
    // The triggers are buttons: the same raw id as a button and as the fake axis.
    case ID::LEFT_TRIGGER:
    case ID::LEFT_TRIGGER_FAKE:
        return Raw::SEVEN;
    case ID::RIGHT_TRIGGER:
    case ID::RIGHT_TRIGGER_FAKE:
        return Raw::EIGHT;
    default:
        return getStickDigitalRawID(inputID, Raw::LEFT_ANALOG_STICK, Raw::RIGHT_ANALOG_STICK);
    }
}

std::int32_t LogitechMapping::axisIndexToRawID(std::int32_t axisIndex) const
{
    if (leftStick && axisIndex == leftStick->x)
        return LEFT_ANALOG_STICK_FAKE_X;
    if (leftStick && axisIndex == leftStick->y)
        return LEFT_ANALOG_STICK_FAKE_Y;
    if (rightStick && axisIndex == rightStick->x)
        return RIGHT_ANALOG_STICK_FAKE_X;
    if (rightStick && axisIndex == rightStick->y)
        return RIGHT_ANALOG_STICK_FAKE_Y;
    return axisIndex;
}
