/*
 * Holds the MFi layout as one constant table and lets each axis stand for the button of the same
 * number. The base's lookups read the table, with the sticks set at the end of construction
 * supplying the stick directions.
 */
#include "gx/input/gamepad/mappings/MFiMapping.h"

#include "gx/input/gamepad/GxGamepadInputID.h"
#include "gx/input/gamepad/id/MFiID.h"
#include "gx/input/gamepad/mappings/GxGamepadMappingTable.h"

namespace
{
using ID = GxGamepadInputID;
using Raw = MFiID;
using enum GxGamepadMappingTable::Way;

// LEFT_TRIGGER and LEFT_TRIGGER_FAKE share one raw id, so the trigger is found both as an axis and
// as a button. As TO_RAW entries they are passed over by getID.
constexpr GxGamepadMappingTable::Entry ENTRIES[] = {
    {ID::A, Raw::A},
    {ID::B, Raw::B},
    {ID::X, Raw::X},
    {ID::Y, Raw::Y},
    {ID::LEFT_SHOULDER, Raw::LB},
    {ID::RIGHT_SHOULDER, Raw::RB},
    {ID::BACK, Raw::BACK},
    {ID::START, Raw::START},
    {ID::LEFT_STICK_CLICK, Raw::LEFT_STICK_CLICK},
    {ID::RIGHT_STICK_CLICK, Raw::RIGHT_STICK_CLICK},
    {ID::GUIDE, Raw::GUIDE},
    {ID::DPAD_UP, Raw::DPAD_UP},
    {ID::DPAD_DOWN, Raw::DPAD_DOWN},
    {ID::DPAD_LEFT, Raw::DPAD_LEFT},
    {ID::DPAD_RIGHT, Raw::DPAD_RIGHT},
    // The trigger axes press the fake buttons of their own numbers.
    {ID::LEFT_TRIGGER, Raw::LEFT_TRIGGER, TO_RAW},
    {ID::LEFT_TRIGGER_FAKE, Raw::LEFT_TRIGGER, TO_RAW},
    {ID::RIGHT_TRIGGER, Raw::RIGHT_TRIGGER, TO_RAW},
    {ID::RIGHT_TRIGGER_FAKE, Raw::RIGHT_TRIGGER, TO_RAW},
};
constexpr GxGamepadMappingTable TABLE(ENTRIES, Raw::LEFT_ANALOG_STICK, Raw::RIGHT_ANALOG_STICK);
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

const GxGamepadMappingTable* MFiMapping::translations() const
{
    return &TABLE;
}

std::int32_t MFiMapping::axisIndexToRawID(std::int32_t axisIndex) const
{
    // Needs no stick comparison, unlike mappings with separate fake numbers: axis 4 presses button
    // 4, below the real buttons.
    return axisIndex;
}
