/*
 * Turns raw ids into input ids and back by scanning a table's entries in order and, where none
 * answers, falling back on the four directions of each stick. The two lookups take their sticks
 * from different places: idOf from the caller, rawOf from the table's own pointers. Those two
 * pointers are set together or not at all, so a null _left alone marks a table of entries only.
 */
#include "gx/input/gamepad/mappings/GxGamepadMappingTable.h"

#include "gx/input/gamepad/GxGamepadAnalogStick.h"
#include "gx/input/gamepad/GxGamepadInputID.h"

namespace
{
using ID = GxGamepadInputID;
using Way = GxGamepadMappingTable::Way;

// The four digital ids of one stick against its raw ids, compared up, down, left, right.
std::int32_t matchStick(const GxGamepadAnalogStick* stick, std::int32_t rawID, std::int32_t up, std::int32_t down,
                        std::int32_t left, std::int32_t right)
{
    if (stick == nullptr)
        return ID::NONE;
    if (rawID == stick->rawUp)
        return up;
    if (rawID == stick->rawDown)
        return down;
    if (rawID == stick->rawLeft)
        return left;
    if (rawID == stick->rawRight)
        return right;
    return ID::NONE;
}

// The raw id of a direction, counted from up in the order of the digital ids: up, right, down, left.
std::int32_t directionRawID(const GxGamepadAnalogStick& stick, std::int32_t direction)
{
    switch (direction)
    {
    case 0:
        return stick.rawUp;
    case 1:
        return stick.rawRight;
    case 2:
        return stick.rawDown;
    case 3:
        return stick.rawLeft;
    default:
        return -1;
    }
}
} // namespace

const GxGamepadMappingTable& GxGamepadMappingTable::ByAttachment::of(GxGamepadAttachment attachment) const
{
    switch (attachment)
    {
    case GxGamepadAttachment::WII_NUNCHUCK:
        return nunchuck;
    case GxGamepadAttachment::WII_CLASSIC_CONTROLLER:
        return classic;
    case GxGamepadAttachment::NONE:
        break;
    }
    // A value outside the three enumerators also ends here, so every path returns a table.
    return bare;
}

std::int32_t GxGamepadMappingTable::idOf(std::int32_t rawID, const GxGamepadAnalogStick* left,
                                         const GxGamepadAnalogStick* right) const
{
    // The first match wins: an entry shadows later ones with the same raw id, and the stick
    // directions too.
    for (const Entry& e : _entries)
        if (e.way != Way::TO_RAW && e.raw == rawID)
            return e.input;
    // The caller may pass sticks even to a table of entries alone; this stop keeps them from being
    // matched there.
    if (_left == nullptr)
        return ID::NONE;
    const std::int32_t id = matchStick(left, rawID, ID::LEFT_STICK_DIGITAL_UP, ID::LEFT_STICK_DIGITAL_DOWN,
                                       ID::LEFT_STICK_DIGITAL_LEFT, ID::LEFT_STICK_DIGITAL_RIGHT);
    if (id != ID::NONE)
        return id;
    return matchStick(right, rawID, ID::RIGHT_STICK_DIGITAL_UP, ID::RIGHT_STICK_DIGITAL_DOWN,
                      ID::RIGHT_STICK_DIGITAL_LEFT, ID::RIGHT_STICK_DIGITAL_RIGHT);
}

std::int32_t GxGamepadMappingTable::rawOf(std::int32_t inputID) const
{
    for (const Entry& e : _entries)
        if (e.way != Way::TO_ID && e.input == inputID)
            return e.raw;
    if (_left == nullptr)
        return -1;
    // Relies on the four ids being consecutive: LEFT_STICK_DIGITAL_UP + 2 gives direction 2, which
    // is rawDown.
    if (inputID >= ID::LEFT_STICK_DIGITAL_UP && inputID <= ID::LEFT_STICK_DIGITAL_LEFT)
        return directionRawID(*_left, inputID - ID::LEFT_STICK_DIGITAL_UP);
    if (inputID >= ID::RIGHT_STICK_DIGITAL_UP && inputID <= ID::RIGHT_STICK_DIGITAL_LEFT)
        return directionRawID(*_right, inputID - ID::RIGHT_STICK_DIGITAL_UP);
    return -1;
}
