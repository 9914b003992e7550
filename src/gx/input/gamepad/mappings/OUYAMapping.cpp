/*
 * Holds the OUYA layout as one constant table used for both directions of lookup, and gives the
 * stick axes fake buttons of their own. The sticks set at the end of construction serve both the
 * reverse lookup of stick directions and the axis comparison.
 */
#include "gx/input/gamepad/mappings/OUYAMapping.h"

#include "gx/input/gamepad/GxGamepadInputID.h"
#include "gx/input/gamepad/id/OUYAID.h"
#include "gx/input/gamepad/mappings/GxGamepadMappingTable.h"

namespace
{
using ID = GxGamepadInputID;
using Raw = OUYAID;

// The triggers translate both ways like other buttons, so they need no separate fake entries. BACK
// and START have no entry, and their raw id is therefore -1.
constexpr GxGamepadMappingTable::Entry ENTRIES[] = {
    {ID::A, Raw::O},
    {ID::B, Raw::A},
    {ID::X, Raw::U},
    {ID::Y, Raw::Y},
    {ID::LEFT_SHOULDER, Raw::LB},
    {ID::RIGHT_SHOULDER, Raw::RB},
    {ID::LEFT_STICK_CLICK, Raw::LEFT_STICK_CLICK},
    {ID::RIGHT_STICK_CLICK, Raw::RIGHT_STICK_CLICK},
    {ID::GUIDE, Raw::HOME},
    {ID::DPAD_UP, Raw::DPAD_UP},
    {ID::DPAD_DOWN, Raw::DPAD_DOWN},
    {ID::DPAD_LEFT, Raw::DPAD_LEFT},
    {ID::DPAD_RIGHT, Raw::DPAD_RIGHT},
    {ID::LEFT_TRIGGER, Raw::LEFT_TRIGGER},
    {ID::RIGHT_TRIGGER, Raw::RIGHT_TRIGGER},
};
constexpr GxGamepadMappingTable TABLE(ENTRIES, Raw::LEFT_ANALOG_STICK, Raw::RIGHT_ANALOG_STICK);
} // namespace

OUYAMapping::OUYAMapping(std::optional<GxGamepadAttachment> attachment) : GxGamepadMapping(attachment)
{
    finishConstruction(attachment);
}

void OUYAMapping::initValues()
{
    leftStick = &Raw::LEFT_ANALOG_STICK;
    rightStick = &Raw::RIGHT_ANALOG_STICK;
}

const GxGamepadMappingTable* OUYAMapping::translations() const
{
    return &TABLE;
}

std::int32_t OUYAMapping::axisIndexToRawID(std::int32_t axisIndex) const
{
    constexpr StickAxisButtons STICK_AXES = {LEFT_ANALOG_STICK_FAKE_X, LEFT_ANALOG_STICK_FAKE_Y,
                                             RIGHT_ANALOG_STICK_FAKE_X, RIGHT_ANALOG_STICK_FAKE_Y};
    // The left stick's x axis gives 19 and the right stick's y axis 22, just below the first stick
    // digital id, 23. Other axes keep their own number.
    return getStickAxisRawID(axisIndex, STICK_AXES).value_or(axisIndex);
}
