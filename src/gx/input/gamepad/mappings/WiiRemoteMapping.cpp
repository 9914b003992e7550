/*
 * Translates a Wii remote whose buttons, sticks and motion axes change with its attachment.
 * Lookups choose one of three constant tables by the stored attachment, while set_attachment
 * chooses the sticks, so a change must go through it to keep the two in step. The axis methods
 * also consult the attachment, because one axis number can mean a stick or motion depending on
 * what is plugged in.
 */
#include "gx/input/gamepad/mappings/WiiRemoteMapping.h"

#include "gx/input/gamepad/GxGamepadInputID.h"
#include "gx/input/gamepad/id/WiiRemoteID.h"
#include "gx/input/gamepad/mappings/GxGamepadMappingTable.h"

namespace
{
using ID = GxGamepadInputID;
using Raw = WiiRemoteID;

using Entry = GxGamepadMappingTable::Entry;
using enum GxGamepadMappingTable::Way;

// The tilt entries answer getRawID only: they name axes, and a raw button that shares such a
// number must not be read as tilt.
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
    {ID::TILT_PITCH, Raw::REMOTE_TILT_PITCH, TO_RAW},
    {ID::TILT_ROLL, Raw::REMOTE_TILT_ROLL, TO_RAW},
};

// These tilt ids replace the bare remote's, so the same input id can lead to another axis once the
// nunchuck is attached. The left stick's directions are listed because NUNCHUK is built without
// sticks.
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
    {ID::TILT_PITCH, Raw::NUNCHUK_TILT_PITCH, TO_RAW},
    {ID::TILT_ROLL, Raw::NUNCHUK_TILT_ROLL, TO_RAW},
    // The nunchuck stick's digital ids are not turned back into input ids.
    {ID::LEFT_STICK_DIGITAL_UP, Raw::LEFT_ANALOG_STICK.rawUp, TO_RAW},
    {ID::LEFT_STICK_DIGITAL_RIGHT, Raw::LEFT_ANALOG_STICK.rawRight, TO_RAW},
    {ID::LEFT_STICK_DIGITAL_DOWN, Raw::LEFT_ANALOG_STICK.rawDown, TO_RAW},
    {ID::LEFT_STICK_DIGITAL_LEFT, Raw::LEFT_ANALOG_STICK.rawLeft, TO_RAW},
};

// Raw CLASSIC_B reads as A and CLASSIC_A as B, with X and Y crossed in the same way. The buttons
// ONE and TWO get the extra ids because X and Y are already taken; there are no tilt entries in
// this layout.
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
    {ID::EXTRA_0, Raw::CLASSIC_ONE},
    {ID::EXTRA_1, Raw::CLASSIC_TWO},
};

constexpr GxGamepadMappingTable DEFAULT(DEFAULT_ENTRIES);
constexpr GxGamepadMappingTable NUNCHUK(NUNCHUK_ENTRIES);
constexpr GxGamepadMappingTable CLASSIC(CLASSIC_ENTRIES, Raw::LEFT_ANALOG_STICK, Raw::RIGHT_ANALOG_STICK);
// Binds by position as bare, nunchuck, classic. It holds references, so the three tables must live
// as long as it does, which they do as constants of this file.
constexpr GxGamepadMappingTable::ByAttachment LAYOUTS = {DEFAULT, NUNCHUK, CLASSIC};
} // namespace

WiiRemoteMapping::WiiRemoteMapping(std::optional<GxGamepadAttachment> attachment) : GxGamepadMapping(attachment)
{
    finishConstruction(attachment);
}

// Motion is flagged for the model as a whole and does not change with the attachment;
// isAxisForMotion gives the finer answer. The sticks are set in set_attachment instead.
void WiiRemoteMapping::initValues()
{
    supportsMotion = true;
}

const GxGamepadMappingTable* WiiRemoteMapping::translations() const
{
    // The attachment is read on each call, so no table has to be refreshed when it changes.
    return &LAYOUTS.of(get_attachment());
}

bool WiiRemoteMapping::isAxisForMotion(std::int32_t axisIndex) const
{
    // With a classic controller no axis counts as motion: axis 2 gives false there, but true with
    // a nunchuck or with nothing attached.
    if (get_attachment() == GxGamepadAttachment::WII_CLASSIC_CONTROLLER)
        return false;
    return axisIndex == 2 || axisIndex == 3;
}

bool WiiRemoteMapping::isAxisFlipped(std::int32_t axisIndex) const
{
    return axisIndex == Raw::REMOTE_NULL_AXIS;
}

std::int32_t WiiRemoteMapping::axisIndexToRawID(std::int32_t axisIndex) const
{
    const GxGamepadAttachment attachment = get_attachment();
    // Must come before the stick test and the fallback, so that this axis presses no button. With
    // a classic controller the number is treated like that of any other axis.
    if (axisIndex == Raw::REMOTE_NULL_AXIS && attachment != GxGamepadAttachment::WII_CLASSIC_CONTROLLER)
        return -1;
    const bool bare = attachment == GxGamepadAttachment::NONE;
    // With nothing attached the left pair stands for the axes of REMOTE_DPAD, so they press the
    // remote's D-pad numbers instead of the stick's. The right pair is reached only when
    // rightStick is set, that is with a classic controller.
    const StickAxisButtons stickAxes = {bare ? Raw::REMOTE_DPAD_X : LEFT_ANALOG_STICK_FAKE_X,
                                        bare ? Raw::REMOTE_DPAD_Y : LEFT_ANALOG_STICK_FAKE_Y, RIGHT_ANALOG_STICK_FAKE_X,
                                        RIGHT_ANALOG_STICK_FAKE_Y};
    // Without a right stick the other axes carry motion; as buttons they would shadow REMOTE_A and REMOTE_B.
    return getStickAxisRawID(axisIndex, stickAxes).value_or(rightStick ? axisIndex : -1);
}

std::int32_t WiiRemoteMapping::checkForFakeAxis(std::int32_t inputID) const
{
    // Only the nunchuck's Z stands in for an axis, giving 1 or 0. With the other attachments the
    // trigger gets no substitute button.
    if (inputID == ID::LEFT_TRIGGER && get_attachment() == GxGamepadAttachment::WII_NUNCHUCK)
        return Raw::NUNCHUK_Z;
    return -1;
}

GxGamepadAttachment WiiRemoteMapping::set_attachment(GxGamepadAttachment attachment)
{
    // Decided from the argument because the base stores the new attachment only in the last step.
    // The sticks are static, so the old pointers can simply be overwritten.
    leftStick = attachment == GxGamepadAttachment::NONE ? &Raw::REMOTE_DPAD : &Raw::LEFT_ANALOG_STICK;
    // Only the classic controller has a second stick. The null also tells axisIndexToRawID to
    // refuse axes that belong to no stick.
    rightStick = attachment == GxGamepadAttachment::WII_CLASSIC_CONTROLLER ? &Raw::RIGHT_ANALOG_STICK : nullptr;
    return GxGamepadMapping::set_attachment(attachment);
}

// The table is fixed but the sticks are the current ones, so the right stick's directions are
// found only while rightStick is set.
std::int32_t WiiRemoteMapping::getIDClassicController(std::int32_t rawID) const
{
    return CLASSIC.idOf(rawID, leftStick, rightStick);
}

std::int32_t WiiRemoteMapping::getIDNunchuk(std::int32_t rawID) const
{
    return NUNCHUK.idOf(rawID, leftStick, rightStick);
}

// DEFAULT has no sticks of its own, so the two passed are ignored and a raw id outside its entries
// gives NONE.
std::int32_t WiiRemoteMapping::getIDDefault(std::int32_t rawID) const
{
    return DEFAULT.idOf(rawID, leftStick, rightStick);
}

// Stick directions come from the sticks built into CLASSIC, so the answer is the same under every
// attachment.
std::int32_t WiiRemoteMapping::getRawClassicController(std::int32_t inputID) const
{
    return CLASSIC.rawOf(inputID);
}

// Covers the left stick's directions through entries; the right stick's give -1.
std::int32_t WiiRemoteMapping::getRawNunchuk(std::int32_t inputID) const
{
    return NUNCHUK.rawOf(inputID);
}

// Has no entries for stick directions, shoulders or triggers, so those ids give -1.
std::int32_t WiiRemoteMapping::getRawDefault(std::int32_t inputID) const
{
    return DEFAULT.rawOf(inputID);
}
