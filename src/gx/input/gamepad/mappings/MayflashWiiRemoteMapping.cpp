/*
 * Translates a Wii remote behind a Mayflash adapter, with one table for each attachment. The
 * stored attachment picks the table at each lookup, while set_attachment picks the sticks, so the
 * attachment has to change through that method for buttons and axes to agree. Whether a right
 * stick is present also decides what becomes of axes that belong to no stick. The getID and getRaw
 * methods named after a layout bypass the choice of table.
 */
#include "gx/input/gamepad/mappings/MayflashWiiRemoteMapping.h"

#include "gx/input/gamepad/GxGamepadInputID.h"
#include "gx/input/gamepad/id/MayflashWiiRemoteID.h"
#include "gx/input/gamepad/mappings/GxGamepadMappingTable.h"

namespace
{
using ID = GxGamepadInputID;
using Raw = MayflashWiiRemoteID;

using Entry = GxGamepadMappingTable::Entry;
using enum GxGamepadMappingTable::Way;

// The remote alone has no entries for shoulders, triggers or stick clicks, so asking for their raw
// ids gives -1.
constexpr Entry DEFAULT_ENTRIES[] = {
    {ID::A, Raw::REMOTE_A},
    {ID::B, Raw::REMOTE_B},
    {ID::X, Raw::REMOTE_ONE},
    {ID::Y, Raw::REMOTE_TWO},
    {ID::BACK, Raw::REMOTE_MINUS},
    {ID::START, Raw::REMOTE_PLUS},
    {ID::GUIDE, Raw::REMOTE_HOME},
    {ID::DPAD_UP, Raw::REMOTE_DPAD_UP},
    {ID::DPAD_DOWN, Raw::REMOTE_DPAD_DOWN},
    {ID::DPAD_LEFT, Raw::REMOTE_DPAD_LEFT},
    {ID::DPAD_RIGHT, Raw::REMOTE_DPAD_RIGHT},
};

// NUNCHUK is built without sticks, so the left stick's directions must be listed here to have raw
// ids at all. The right stick's directions have no entry and give -1.
constexpr Entry NUNCHUK_ENTRIES[] = {
    {ID::A, Raw::NUNCHUK_A},
    {ID::B, Raw::NUNCHUK_B},
    {ID::X, Raw::NUNCHUK_ONE},
    {ID::Y, Raw::NUNCHUK_TWO},
    {ID::LEFT_SHOULDER, Raw::NUNCHUK_C},
    {ID::BACK, Raw::NUNCHUK_MINUS},
    {ID::START, Raw::NUNCHUK_PLUS},
    {ID::GUIDE, Raw::NUNCHUK_HOME},
    {ID::DPAD_UP, Raw::NUNCHUK_DPAD_UP},
    {ID::DPAD_DOWN, Raw::NUNCHUK_DPAD_DOWN},
    {ID::DPAD_LEFT, Raw::NUNCHUK_DPAD_LEFT},
    {ID::DPAD_RIGHT, Raw::NUNCHUK_DPAD_RIGHT},
    {ID::LEFT_TRIGGER, Raw::NUNCHUK_Z},
    {ID::POINTER_X, Raw::NUNCHUK_POINTER_X, TO_RAW},
    {ID::POINTER_Y, Raw::NUNCHUK_POINTER_Y, TO_RAW},
    // The nunchuck stick's digital ids are not turned back into input ids.
    {ID::LEFT_STICK_DIGITAL_UP, Raw::LEFT_ANALOG_STICK.rawUp, TO_RAW},
    {ID::LEFT_STICK_DIGITAL_RIGHT, Raw::LEFT_ANALOG_STICK.rawRight, TO_RAW},
    {ID::LEFT_STICK_DIGITAL_DOWN, Raw::LEFT_ANALOG_STICK.rawDown, TO_RAW},
    {ID::LEFT_STICK_DIGITAL_LEFT, Raw::LEFT_ANALOG_STICK.rawLeft, TO_RAW},
};

// The face buttons are crossed: raw CLASSIC_B reads as A and CLASSIC_A as B, and likewise for X
// and Y. ZL and ZR act as the shoulders, L and R as the triggers.
constexpr Entry CLASSIC_ENTRIES[] = {
    {ID::A, Raw::CLASSIC_B},
    {ID::B, Raw::CLASSIC_A},
    {ID::X, Raw::CLASSIC_Y},
    {ID::Y, Raw::CLASSIC_X},
    {ID::LEFT_SHOULDER, Raw::CLASSIC_ZL},
    {ID::RIGHT_SHOULDER, Raw::CLASSIC_ZR},
    {ID::BACK, Raw::CLASSIC_SELECT},
    {ID::START, Raw::CLASSIC_START},
    {ID::GUIDE, Raw::CLASSIC_HOME},
    {ID::DPAD_UP, Raw::CLASSIC_DPAD_UP},
    {ID::DPAD_DOWN, Raw::CLASSIC_DPAD_DOWN},
    {ID::DPAD_LEFT, Raw::CLASSIC_DPAD_LEFT},
    {ID::DPAD_RIGHT, Raw::CLASSIC_DPAD_RIGHT},
    {ID::LEFT_TRIGGER, Raw::CLASSIC_L},
    {ID::RIGHT_TRIGGER, Raw::CLASSIC_R},
};

constexpr GxGamepadMappingTable DEFAULT(DEFAULT_ENTRIES);
constexpr GxGamepadMappingTable NUNCHUK(NUNCHUK_ENTRIES);
constexpr GxGamepadMappingTable CLASSIC(CLASSIC_ENTRIES, Raw::LEFT_ANALOG_STICK, Raw::RIGHT_ANALOG_STICK);
// The order must be bare, nunchuck, classic. The three members have the same type, so a swap would
// still compile and give the wrong layout.
constexpr GxGamepadMappingTable::ByAttachment LAYOUTS = {DEFAULT, NUNCHUK, CLASSIC};
} // namespace

MayflashWiiRemoteMapping::MayflashWiiRemoteMapping(std::optional<GxGamepadAttachment> attachment)
    : GxGamepadMapping(attachment)
{
    finishConstruction(attachment);
}

// The sticks are left out here because they depend on the attachment; they stay null until
// set_attachment runs.
void MayflashWiiRemoteMapping::initValues()
{
    supportsPointer = true;
}

const GxGamepadMappingTable* MayflashWiiRemoteMapping::translations() const
{
    // Chosen anew on each call, so a changed attachment takes effect at the next lookup. The
    // tables are constants, so the pointer stays valid.
    return &LAYOUTS.of(get_attachment());
}

std::int32_t MayflashWiiRemoteMapping::axisIndexToRawID(std::int32_t axisIndex) const
{
    // The left stick's slot has two meanings: with nothing attached, leftStick is REMOTE_DPAD and
    // its axes press the REMOTE_DPAD buttons; otherwise they press the left stick's fake buttons.
    // The right stick's pair can match only with a classic controller.
    const bool bare = get_attachment() == GxGamepadAttachment::NONE;
    const StickAxisButtons stickAxes = {bare ? REMOTE_DPAD_X : LEFT_ANALOG_STICK_FAKE_X,
                                        bare ? REMOTE_DPAD_Y : LEFT_ANALOG_STICK_FAKE_Y, RIGHT_ANALOG_STICK_FAKE_X,
                                        RIGHT_ANALOG_STICK_FAKE_Y};
    // Without a right stick the other axes carry the pointer; as buttons they would shadow REMOTE_A and REMOTE_B.
    return getStickAxisRawID(axisIndex, stickAxes).value_or(rightStick ? axisIndex : -1);
}

std::int32_t MayflashWiiRemoteMapping::checkForFakeAxis(std::int32_t inputID) const
{
    switch (get_attachment())
    {
    case GxGamepadAttachment::WII_NUNCHUCK:
        // The same raw button serves as LEFT_TRIGGER in the table, so Z can be read both as a
        // button and as an axis of 1 or 0.
        return inputID == ID::LEFT_TRIGGER ? Raw::NUNCHUK_Z : -1;
    case GxGamepadAttachment::WII_CLASSIC_CONTROLLER:
        if (inputID == ID::LEFT_TRIGGER)
            return Raw::LEFT_TRIGGER_FAKE;
        return inputID == ID::RIGHT_TRIGGER ? Raw::RIGHT_TRIGGER_FAKE : -1;
    case GxGamepadAttachment::NONE:
        break;
    }
    return -1;
}

GxGamepadAttachment MayflashWiiRemoteMapping::set_attachment(GxGamepadAttachment attachment)
{
    // Tests the argument, not get_attachment(), which still answers the previous attachment until
    // the base call below stores the new one.
    leftStick = attachment == GxGamepadAttachment::NONE ? &Raw::REMOTE_DPAD : &Raw::LEFT_ANALOG_STICK;
    // The null is a signal as well as an absence: axisIndexToRawID answers -1 for axes of no stick
    // when it finds it.
    rightStick = attachment == GxGamepadAttachment::WII_CLASSIC_CONTROLLER ? &Raw::RIGHT_ANALOG_STICK : nullptr;
    return GxGamepadMapping::set_attachment(attachment);
}

// Uses the classic entries whatever is attached, but matches directions on the sticks held now.
// With a nunchuck attached rightStick is null, so the right stick's directions are not found.
std::int32_t MayflashWiiRemoteMapping::getIDClassicController(std::int32_t rawID) const
{
    return CLASSIC.idOf(rawID, leftStick, rightStick);
}

// The sticks passed have no effect, since NUNCHUK holds none of its own; only its entries that
// answer getID count.
std::int32_t MayflashWiiRemoteMapping::getIDNunchuk(std::int32_t rawID) const
{
    return NUNCHUK.idOf(rawID, leftStick, rightStick);
}

std::int32_t MayflashWiiRemoteMapping::getIDDefault(std::int32_t rawID) const
{
    return DEFAULT.idOf(rawID, leftStick, rightStick);
}

// Unlike getIDClassicController, this does not depend on the current attachment: stick directions
// come from the sticks built into CLASSIC.
std::int32_t MayflashWiiRemoteMapping::getRawClassicController(std::int32_t inputID) const
{
    return CLASSIC.rawOf(inputID);
}

std::int32_t MayflashWiiRemoteMapping::getRawNunchuk(std::int32_t inputID) const
{
    return NUNCHUK.rawOf(inputID);
}

std::int32_t MayflashWiiRemoteMapping::getRawDefault(std::int32_t inputID) const
{
    return DEFAULT.rawOf(inputID);
}
