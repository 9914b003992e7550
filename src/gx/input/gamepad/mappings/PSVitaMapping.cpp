/*
 * Holds the PS Vita layout as one constant table, with both sticks supplying their directions in
 * either lookup. The axis methods are left to the base except for the flip of the vertical stick
 * axes.
 */
#include "gx/input/gamepad/mappings/PSVitaMapping.h"

#include "gx/input/gamepad/GxGamepadInputID.h"
#include "gx/input/gamepad/id/PSVitaID.h"
#include "gx/input/gamepad/mappings/GxGamepadMappingTable.h"

namespace
{
using ID = GxGamepadInputID;
using Raw = PSVitaID;

// GUIDE, the triggers and the stick clicks have no entry, so asking for their raw ids gives -1.
constexpr GxGamepadMappingTable::Entry ENTRIES[] = {
    {ID::A, Raw::X},
    {ID::B, Raw::CIRCLE},
    {ID::X, Raw::SQUARE},
    {ID::Y, Raw::TRIANGLE},
    {ID::LEFT_SHOULDER, Raw::L},
    {ID::RIGHT_SHOULDER, Raw::R},
    {ID::BACK, Raw::SELECT},
    {ID::START, Raw::START},
    {ID::DPAD_UP, Raw::DPAD_UP},
    {ID::DPAD_DOWN, Raw::DPAD_DOWN},
    {ID::DPAD_LEFT, Raw::DPAD_LEFT},
    {ID::DPAD_RIGHT, Raw::DPAD_RIGHT},
};
constexpr GxGamepadMappingTable TABLE(ENTRIES, Raw::LEFT_ANALOG_STICK, Raw::RIGHT_ANALOG_STICK);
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

const GxGamepadMappingTable* PSVitaMapping::translations() const
{
    return &TABLE;
}

bool PSVitaMapping::isAxisFlipped(std::int32_t axisIndex) const
{
    // Compares with the constants rather than leftStick and rightStick, so the answer does not
    // depend on initValues having run. The x axes are read unchanged.
    return axisIndex == Raw::LEFT_ANALOG_STICK.y || axisIndex == Raw::RIGHT_ANALOG_STICK.y;
}
