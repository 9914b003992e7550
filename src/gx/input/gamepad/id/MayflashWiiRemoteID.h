// The raw button numbers and axis indexes of a Wii remote behind a Mayflash adapter in its three layouts, and
// its three sticks.
#pragma once
#include "gx/input/gamepad/GxGamepadAnalogStick.h"

#include <cstdint>

// Constants for one device whose raw numbers mean something only together with the layout in use:
// 2 is REMOTE_A and NUNCHUK_A, but CLASSIC_B. The nunchuck layout keeps the bare remote's seven
// numbers and adds Z, C and a direction pad, and HOME is 11 in all three. The sticks' digital ids
// run from 22 to 33, above the highest real button, 15, and no two sticks share one.
class MayflashWiiRemoteID
{
public:
    MayflashWiiRemoteID() = delete;

    // The bare remote.
    static constexpr std::int32_t REMOTE_ONE = 0;
    static constexpr std::int32_t REMOTE_TWO = 1;
    static constexpr std::int32_t REMOTE_A = 2;
    static constexpr std::int32_t REMOTE_B = 3;
    static constexpr std::int32_t REMOTE_MINUS = 4;
    static constexpr std::int32_t REMOTE_PLUS = 5;
    static constexpr std::int32_t REMOTE_HOME = 11;
    // The remote with a nunchuck.
    static constexpr std::int32_t NUNCHUK_Z = 6;
    static constexpr std::int32_t NUNCHUK_C = 7;
    // The same four numbers as the classic controller's pad, in the order down, up, left, right.
    static constexpr std::int32_t NUNCHUK_DPAD_DOWN = 12;
    static constexpr std::int32_t NUNCHUK_DPAD_UP = 13;
    static constexpr std::int32_t NUNCHUK_DPAD_LEFT = 14;
    static constexpr std::int32_t NUNCHUK_DPAD_RIGHT = 15;
    static constexpr std::int32_t NUNCHUK_MINUS = 4;
    static constexpr std::int32_t NUNCHUK_PLUS = 5;
    static constexpr std::int32_t NUNCHUK_HOME = 11;
    static constexpr std::int32_t NUNCHUK_ONE = 0;
    static constexpr std::int32_t NUNCHUK_TWO = 1;
    static constexpr std::int32_t NUNCHUK_A = 2;
    static constexpr std::int32_t NUNCHUK_B = 3;
    // The classic controller; its ONE and TWO have no raw id.
    static constexpr std::int32_t CLASSIC_Y = 0;
    static constexpr std::int32_t CLASSIC_X = 1;
    static constexpr std::int32_t CLASSIC_B = 2;
    static constexpr std::int32_t CLASSIC_A = 3;
    static constexpr std::int32_t CLASSIC_L = 4;
    static constexpr std::int32_t CLASSIC_R = 5;
    static constexpr std::int32_t CLASSIC_ZL = 6;
    static constexpr std::int32_t CLASSIC_ZR = 7;
    static constexpr std::int32_t CLASSIC_SELECT = 8;
    static constexpr std::int32_t CLASSIC_START = 9;
    static constexpr std::int32_t CLASSIC_HOME = 11;
    static constexpr std::int32_t CLASSIC_DPAD_DOWN = 12;
    static constexpr std::int32_t CLASSIC_DPAD_UP = 13;
    static constexpr std::int32_t CLASSIC_DPAD_LEFT = 14;
    static constexpr std::int32_t CLASSIC_DPAD_RIGHT = 15;
    // The same -1 that GxGamepadMapping::getRawID returns without a table. Both names share it, so
    // it cannot be turned back into one input.
    static constexpr std::int32_t CLASSIC_ONE = -1;
    static constexpr std::int32_t CLASSIC_TWO = -1;
    // Axis indexes.
    static constexpr std::int32_t NUNCHUK_POINTER_X = 2;
    static constexpr std::int32_t NUNCHUK_POINTER_Y = 3;
    /// The bare remote's direction pad, read from axes 0 and 1 and turned into its four D-pad buttons.
    static constexpr GxGamepadAnalogStick REMOTE_DPAD = GxGamepadAnalogStick(
        0, 1,
        {.mode = GxAnalogToDigitalMode::ONLY_DIGITAL, .up = 22, .down = 23, .left = 24, .right = 25, .threshold = 0.5});
    // Shares axes 0 and 1 with REMOTE_DPAD but presses 26 to 29 instead of 22 to 25, so the id
    // alone tells the two apart.
    static constexpr GxGamepadAnalogStick LEFT_ANALOG_STICK =
        GxGamepadAnalogStick(0, 1, {.up = 26, .down = 27, .left = 28, .right = 29});
    // Reads axes 2 and 3, which are also the nunchuck's pointer axes.
    static constexpr GxGamepadAnalogStick RIGHT_ANALOG_STICK =
        GxGamepadAnalogStick(2, 3, {.up = 30, .down = 31, .left = 32, .right = 33});
    static constexpr std::int32_t LEFT_TRIGGER_FAKE = 4;
    static constexpr std::int32_t RIGHT_TRIGGER_FAKE = 5;
    // These four repeat the ids given to REMOTE_DPAD above. Change both together, or the pad
    // presses buttons these names no longer match.
    static constexpr std::int32_t REMOTE_DPAD_UP = 22;
    static constexpr std::int32_t REMOTE_DPAD_DOWN = 23;
    static constexpr std::int32_t REMOTE_DPAD_LEFT = 24;
    static constexpr std::int32_t REMOTE_DPAD_RIGHT = 25;
};
