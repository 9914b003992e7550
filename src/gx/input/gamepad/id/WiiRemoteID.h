// The raw button numbers and axis indexes of a Wii remote in its three layouts (bare, with a nunchuck, with a
// classic controller), and its three sticks.
#pragma once
#include "gx/input/gamepad/GxGamepadAnalogStick.h"

#include <cstdint>

class WiiRemoteID
{
public:
    WiiRemoteID() = delete;

    // The bare remote.
    static constexpr std::int32_t REMOTE_ONE = 0;
    static constexpr std::int32_t REMOTE_TWO = 1;
    static constexpr std::int32_t REMOTE_A = 2;
    static constexpr std::int32_t REMOTE_B = 3;
    static constexpr std::int32_t REMOTE_PLUS = 4;
    static constexpr std::int32_t REMOTE_MINUS = 5;
    static constexpr std::int32_t REMOTE_HOME = 6;
    // The remote with a nunchuck.
    static constexpr std::int32_t NUNCHUK_A = 0;
    static constexpr std::int32_t NUNCHUK_B = 1;
    static constexpr std::int32_t NUNCHUK_C = 2;
    static constexpr std::int32_t NUNCHUK_Z = 3;
    static constexpr std::int32_t NUNCHUK_ONE = 4;
    static constexpr std::int32_t NUNCHUK_TWO = 5;
    static constexpr std::int32_t NUNCHUK_PLUS = 6;
    static constexpr std::int32_t NUNCHUK_MINUS = 7;
    static constexpr std::int32_t NUNCHUK_HOME = 8;
    // The classic controller.
    static constexpr std::int32_t CLASSIC_A = 0;
    static constexpr std::int32_t CLASSIC_B = 1;
    static constexpr std::int32_t CLASSIC_Y = 2;
    static constexpr std::int32_t CLASSIC_X = 3;
    static constexpr std::int32_t CLASSIC_L = 4;
    static constexpr std::int32_t CLASSIC_R = 5;
    static constexpr std::int32_t CLASSIC_ZL = 6;
    static constexpr std::int32_t CLASSIC_ZR = 7;
    static constexpr std::int32_t CLASSIC_START = 8;
    static constexpr std::int32_t CLASSIC_SELECT = 9;
    static constexpr std::int32_t CLASSIC_HOME = 10;
    static constexpr std::int32_t CLASSIC_ONE = 11;
    static constexpr std::int32_t CLASSIC_TWO = 12;
    // Axis indexes; pitch and roll swap places with the nunchuck.
    static constexpr std::int32_t REMOTE_TILT_PITCH = 2;
    static constexpr std::int32_t REMOTE_TILT_ROLL = 3;
    static constexpr std::int32_t NUNCHUK_TILT_PITCH = 3;
    static constexpr std::int32_t NUNCHUK_TILT_ROLL = 2;
    static constexpr std::int32_t REMOTE_NULL_AXIS = 4;
    static constexpr std::int32_t NUNCHUK_NULL_AXIS = 4;
    /// The bare remote's direction pad, read from axes 0 and 1 and turned into its four D-pad buttons.
    static constexpr GxGamepadAnalogStick REMOTE_DPAD = GxGamepadAnalogStick(
        0, 1,
        {.mode = GxAnalogToDigitalMode::ONLY_DIGITAL, .up = 14, .down = 15, .left = 16, .right = 17, .threshold = 0.5});
    static constexpr GxGamepadAnalogStick LEFT_ANALOG_STICK =
        GxGamepadAnalogStick(0, 1, {.up = 32, .down = 33, .left = 34, .right = 35});
    static constexpr GxGamepadAnalogStick RIGHT_ANALOG_STICK =
        GxGamepadAnalogStick(2, 3, {.up = 36, .down = 37, .left = 38, .right = 39});
    static constexpr std::int32_t LEFT_TRIGGER_FAKE = 4;
    static constexpr std::int32_t RIGHT_TRIGGER_FAKE = 5;
    static constexpr std::int32_t REMOTE_DPAD_UP = 14;
    static constexpr std::int32_t REMOTE_DPAD_DOWN = 15;
    static constexpr std::int32_t REMOTE_DPAD_LEFT = 16;
    static constexpr std::int32_t REMOTE_DPAD_RIGHT = 17;
    /// The fake buttons of the D-pad's two axes.
    static constexpr std::int32_t REMOTE_DPAD_X = 18;
    static constexpr std::int32_t REMOTE_DPAD_Y = 19;
    static constexpr std::int32_t CLASSIC_DPAD_DOWN = 24;
    static constexpr std::int32_t CLASSIC_DPAD_UP = 25;
    static constexpr std::int32_t CLASSIC_DPAD_LEFT = 26;
    static constexpr std::int32_t CLASSIC_DPAD_RIGHT = 27;
    static constexpr std::int32_t NUNCHUK_DPAD_DOWN = 28;
    static constexpr std::int32_t NUNCHUK_DPAD_UP = 29;
    static constexpr std::int32_t NUNCHUK_DPAD_LEFT = 30;
    static constexpr std::int32_t NUNCHUK_DPAD_RIGHT = 31;
};
