/*
 * Holds the Logitech layout as one constant table and hands it to the base's lookups, whatever the
 * attachment. Construction ends by pointing the mapping at the two static sticks, which both the
 * reverse lookup of stick directions and the choice of fake axis buttons depend on.
 */
#include "gx/input/gamepad/mappings/LogitechMapping.h"

#include "gx/input/gamepad/GxGamepadInputID.h"
#include "gx/input/gamepad/id/LogitechID.h"
#include "gx/input/gamepad/mappings/GxGamepadMappingTable.h"

namespace
{
using ID = GxGamepadInputID;
using Raw = LogitechID;
using enum GxGamepadMappingTable::Way;

// Raw SEVEN is listed twice, but only the LEFT_TRIGGER entry answers getID, so the button reads as
// LEFT_TRIGGER while both trigger ids lead back to SEVEN. EIGHT works the same way.
constexpr GxGamepadMappingTable::Entry ENTRIES[] = {
    {ID::A, Raw::TWO},
    {ID::B, Raw::THREE},
    {ID::X, Raw::ONE},
    {ID::Y, Raw::FOUR},
    {ID::LEFT_SHOULDER, Raw::FIVE},
    {ID::RIGHT_SHOULDER, Raw::SIX},
    {ID::BACK, Raw::NINE},
    {ID::START, Raw::TEN},
    {ID::LEFT_STICK_CLICK, Raw::LEFT_STICK_CLICK},
    {ID::RIGHT_STICK_CLICK, Raw::RIGHT_STICK_CLICK},
    {ID::GUIDE, Raw::LOGITECH},
    {ID::DPAD_UP, Raw::DPAD_UP},
    {ID::DPAD_DOWN, Raw::DPAD_DOWN},
    {ID::DPAD_LEFT, Raw::DPAD_LEFT},
    {ID::DPAD_RIGHT, Raw::DPAD_RIGHT},
    // The triggers are buttons: the same raw id as a button and as the fake axis.
    {ID::LEFT_TRIGGER, Raw::SEVEN},
    {ID::RIGHT_TRIGGER, Raw::EIGHT},
    {ID::LEFT_TRIGGER_FAKE, Raw::SEVEN, TO_RAW},
    {ID::RIGHT_TRIGGER_FAKE, Raw::EIGHT, TO_RAW},
};
constexpr GxGamepadMappingTable TABLE(ENTRIES, Raw::LEFT_ANALOG_STICK, Raw::RIGHT_ANALOG_STICK);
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

const GxGamepadMappingTable* LogitechMapping::translations() const
{
    return &TABLE;
}

std::int32_t LogitechMapping::axisIndexToRawID(std::int32_t axisIndex) const
{
    constexpr StickAxisButtons STICK_AXES = {LEFT_ANALOG_STICK_FAKE_X, LEFT_ANALOG_STICK_FAKE_Y,
                                             RIGHT_ANALOG_STICK_FAKE_X, RIGHT_ANALOG_STICK_FAKE_Y};
    // The y axis of the right stick gives 23, for example; an axis of neither stick keeps its own
    // number, so -1 is not used to refuse an axis.
    return getStickAxisRawID(axisIndex, STICK_AXES).value_or(axisIndex);
}
