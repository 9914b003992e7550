/*
 * Holds the PS4 layout as one constant table and moves the stick and trigger axes to fake button
 * numbers. The trigger numbers appear in both the table and axisIndexToRawID, which have to agree:
 * the axis presses the fake button, and the input id must lead to the same one.
 */
#include "gx/input/gamepad/mappings/PS4Mapping.h"

#include "gx/input/gamepad/GxGamepadInputID.h"
#include "gx/input/gamepad/id/PS4ID.h"
#include "gx/input/gamepad/mappings/GxGamepadMappingTable.h"

namespace
{
using ID = GxGamepadInputID;
using Raw = PS4ID;
using enum GxGamepadMappingTable::Way;

// LEFT_TRIGGER leads to the axis L2, while LEFT_TRIGGER_FAKE leads to 25, the button which that
// axis presses. A button lookup thus goes by the fake id and an analog reading by the plain one.
constexpr GxGamepadMappingTable::Entry ENTRIES[] = {
    {ID::A, Raw::X},
    {ID::B, Raw::CIRCLE},
    {ID::X, Raw::SQUARE},
    {ID::Y, Raw::TRIANGLE},
    {ID::LEFT_SHOULDER, Raw::L1},
    {ID::RIGHT_SHOULDER, Raw::R1},
    {ID::BACK, Raw::SHARE},
    {ID::START, Raw::OPTIONS},
    {ID::LEFT_STICK_CLICK, Raw::LEFT_STICK_CLICK},
    {ID::RIGHT_STICK_CLICK, Raw::RIGHT_STICK_CLICK},
    {ID::GUIDE, Raw::PS},
    {ID::DPAD_UP, Raw::DPAD_UP},
    {ID::DPAD_DOWN, Raw::DPAD_DOWN},
    {ID::DPAD_LEFT, Raw::DPAD_LEFT},
    {ID::DPAD_RIGHT, Raw::DPAD_RIGHT},
    // The triggers are read as axes; their fake buttons are not turned back into input ids.
    {ID::LEFT_TRIGGER, Raw::L2, TO_RAW},
    {ID::RIGHT_TRIGGER, Raw::R2, TO_RAW},
    {ID::LEFT_TRIGGER_FAKE, PS4Mapping::LEFT_TRIGGER_FAKE, TO_RAW},
    {ID::RIGHT_TRIGGER_FAKE, PS4Mapping::RIGHT_TRIGGER_FAKE, TO_RAW},
};
constexpr GxGamepadMappingTable TABLE(ENTRIES, Raw::LEFT_ANALOG_STICK, Raw::RIGHT_ANALOG_STICK);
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

const GxGamepadMappingTable* PS4Mapping::translations() const
{
    return &TABLE;
}

std::int32_t PS4Mapping::axisIndexToRawID(std::int32_t axisIndex) const
{
    constexpr StickAxisButtons STICK_AXES = {LEFT_ANALOG_STICK_FAKE_X, LEFT_ANALOG_STICK_FAKE_Y,
                                             RIGHT_ANALOG_STICK_FAKE_X, RIGHT_ANALOG_STICK_FAKE_Y};
    if (const auto raw = getStickAxisRawID(axisIndex, STICK_AXES))
        return *raw;
    // The triggers belong to no stick, so they need their own tests. Without them the axis number
    // itself would be used as a button, and the low numbers belong to real buttons.
    if (axisIndex == Raw::L2)
        return LEFT_TRIGGER_FAKE;
    if (axisIndex == Raw::R2)
        return RIGHT_TRIGGER_FAKE;
    return axisIndex;
}
