#include "gx/input/gamepad/mappings/PSVitaMapping.h"

#include "gx/input/gamepad/GxGamepadInputID.h"
#include "gx/input/gamepad/id/PSVitaID.h"

namespace
{
using ID = GxGamepadInputID;
using Raw = PSVitaID;
} // namespace

PSVitaMapping::PSVitaMapping(std::optional<GxGamepadAttachment> attachment) : GxGamepadMapping(attachment)
{
    finishConstruction(attachment);
}

void PSVitaMapping::initValues()
{
    leftStick = &Raw::LEFT_ANALOG_STICK;
    rightStick = &Raw::RIGHT_ANALOG_STICK;
}

std::int32_t PSVitaMapping::getID(std::int32_t rawID) const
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
    case Raw::L:
        return ID::LEFT_SHOULDER;
    case Raw::R:
        return ID::RIGHT_SHOULDER;
    case Raw::SELECT:
        return ID::BACK;
    case Raw::START:
        return ID::START;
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

std::int32_t PSVitaMapping::getRawID(std::int32_t inputID) const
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
        return Raw::L;
    case ID::RIGHT_SHOULDER:
        return Raw::R;
    case ID::BACK:
        return Raw::SELECT;
    case ID::START:
        return Raw::START;
    case ID::DPAD_UP:
        return Raw::DPAD_UP;
    case ID::DPAD_DOWN:
        return Raw::DPAD_DOWN;
    case ID::DPAD_LEFT:
        return Raw::DPAD_LEFT;
    case ID::DPAD_RIGHT:
        return Raw::DPAD_RIGHT;
    default:
        return getStickDigitalRawID(inputID, Raw::LEFT_ANALOG_STICK, Raw::RIGHT_ANALOG_STICK);
    }
}

bool PSVitaMapping::isAxisFlipped(std::int32_t axisIndex) const
{
    return axisIndex == Raw::LEFT_ANALOG_STICK.y || axisIndex == Raw::RIGHT_ANALOG_STICK.y;
}
