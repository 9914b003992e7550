#include "gx/input/gamepad/mappings/MFiMapping.h"

#include "gx/input/gamepad/GxGamepadInputID.h"
#include "gx/input/gamepad/id/MFiID.h"

namespace
{
using ID = GxGamepadInputID;
using Raw = MFiID;
} // namespace

MFiMapping::MFiMapping(std::optional<GxGamepadAttachment> attachment) : GxGamepadMapping(attachment)
{
    finishConstruction(attachment);
}

void MFiMapping::initValues()
{
    leftStick = &Raw::LEFT_ANALOG_STICK;
    rightStick = &Raw::RIGHT_ANALOG_STICK;
}

std::int32_t MFiMapping::getID(std::int32_t rawID) const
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
    case Raw::BACK:
        return ID::BACK;
    case Raw::START:
        return ID::START;
    case Raw::LEFT_STICK_CLICK:
        return ID::LEFT_STICK_CLICK;
    case Raw::RIGHT_STICK_CLICK:
        return ID::RIGHT_STICK_CLICK;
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
    default:
        return getStickDigitalID(rawID);
    }
}

std::int32_t MFiMapping::getRawID(std::int32_t inputID) const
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
    // The trigger axes press the fake buttons of their own numbers.
    case ID::LEFT_TRIGGER:
    case ID::LEFT_TRIGGER_FAKE:
        return Raw::LEFT_TRIGGER;
    case ID::RIGHT_TRIGGER:
    case ID::RIGHT_TRIGGER_FAKE:
        return Raw::RIGHT_TRIGGER;
    default:
        return getStickDigitalRawID(inputID, Raw::LEFT_ANALOG_STICK, Raw::RIGHT_ANALOG_STICK);
    }
}

std::int32_t MFiMapping::axisIndexToRawID(std::int32_t axisIndex) const
{
    return axisIndex;
}
