/*
 * Supplies the two-way translation between the engine's gamepad ids and the raw ids of an XInput
 * pad. The pairs and both sticks sit in one compile-time table, which translations() hands out for
 * the lookups in either direction. Axis movement takes another way: axisIndexToRawID turns a stick
 * or trigger axis into the fake button that stands for it.
 */
#include "gx/input/gamepad/mappings/XInputMapping.h"

#include "gx/input/gamepad/GxGamepadInputID.h"
#include "gx/input/gamepad/id/XInputID.h"
#include "gx/input/gamepad/mappings/GxGamepadMappingTable.h"

namespace
{
using ID = GxGamepadInputID;
using Raw = XInputID;
using enum GxGamepadMappingTable::Way;

// A trigger needs three rows because its raw id depends on the direction: LEFT_TRIGGER goes out as
// the raw trigger axis, fake button 19 comes back as LEFT_TRIGGER, and LEFT_TRIGGER_FAKE goes out
// as 19.
constexpr GxGamepadMappingTable::Entry ENTRIES[] = {
    {ID::A, Raw::A},
    {ID::B, Raw::B},
    {ID::X, Raw::X},
    {ID::Y, Raw::Y},
    {ID::LEFT_SHOULDER, Raw::LB},
    {ID::RIGHT_SHOULDER, Raw::RB},
    {ID::LEFT_STICK_CLICK, Raw::LEFT_STICK_CLICK},
    {ID::RIGHT_STICK_CLICK, Raw::RIGHT_STICK_CLICK},
    {ID::START, Raw::START},
    {ID::BACK, Raw::BACK},
    {ID::GUIDE, Raw::GUIDE},
    {ID::DPAD_UP, Raw::DPAD_UP},
    {ID::DPAD_DOWN, Raw::DPAD_DOWN},
    {ID::DPAD_LEFT, Raw::DPAD_LEFT},
    {ID::DPAD_RIGHT, Raw::DPAD_RIGHT},
    // The triggers are read as axes; their fake buttons report the triggers.
    {ID::LEFT_TRIGGER, Raw::LEFT_TRIGGER, TO_RAW},
    {ID::RIGHT_TRIGGER, Raw::RIGHT_TRIGGER, TO_RAW},
    {ID::LEFT_TRIGGER, XInputMapping::LEFT_TRIGGER_FAKE, TO_ID},
    {ID::RIGHT_TRIGGER, XInputMapping::RIGHT_TRIGGER_FAKE, TO_ID},
    {ID::LEFT_TRIGGER_FAKE, XInputMapping::LEFT_TRIGGER_FAKE, TO_RAW},
    {ID::RIGHT_TRIGGER_FAKE, XInputMapping::RIGHT_TRIGGER_FAKE, TO_RAW},
};
constexpr GxGamepadMappingTable TABLE(ENTRIES, Raw::LEFT_ANALOG_STICK, Raw::RIGHT_ANALOG_STICK);
} // namespace

XInputMapping::XInputMapping(std::optional<GxGamepadAttachment> attachment) : GxGamepadMapping(attachment)
{
    // Runs here because virtual calls made from the base constructor would not reach this class's
    // overrides yet.
    finishConstruction(attachment);
}

void XInputMapping::initValues()
{
    leftStick = &Raw::LEFT_ANALOG_STICK;
    rightStick = &Raw::RIGHT_ANALOG_STICK;
}

const GxGamepadMappingTable* XInputMapping::translations() const
{
    return &TABLE;
}

// Asks the stick axes first and then the two triggers; an axis that is neither comes back as its
// own index.
std::int32_t XInputMapping::axisIndexToRawID(std::int32_t axisIndex) const
{
    constexpr StickAxisButtons STICK_AXES = {LEFT_ANALOG_STICK_FAKE_X, LEFT_ANALOG_STICK_FAKE_Y,
                                             RIGHT_ANALOG_STICK_FAKE_X, RIGHT_ANALOG_STICK_FAKE_Y};
    if (const auto raw = getStickAxisRawID(axisIndex, STICK_AXES))
        return *raw;
    if (axisIndex == Raw::LEFT_TRIGGER)
        return LEFT_TRIGGER_FAKE;
    if (axisIndex == Raw::RIGHT_TRIGGER)
        return RIGHT_TRIGGER_FAKE;
    return axisIndex;
}
