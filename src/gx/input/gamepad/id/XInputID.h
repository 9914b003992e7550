// The raw button numbers and axis indexes of an XInput pad, and its two sticks.
#pragma once
#include "gx/input/gamepad/GxGamepadAnalogStick.h"

#include <cstdint>

// Constants only, never instantiated. The triggers are axes 2 and 5 and enclose the right stick's
// 3 and 4, so the right stick does not follow directly on the left one's 0 and 1. Axis 2 is the
// left trigger while button 2 is X, so the two kinds of number must not be mixed. The sticks press
// ids 21 to 28, above the last real button, 14.
class XInputID
{
public:
    XInputID() = delete;

    static constexpr std::int32_t A = 0;
    static constexpr std::int32_t B = 1;
    static constexpr std::int32_t X = 2;
    static constexpr std::int32_t Y = 3;
    static constexpr std::int32_t LB = 4;
    static constexpr std::int32_t RB = 5;
    static constexpr std::int32_t LEFT_STICK_CLICK = 6;
    static constexpr std::int32_t RIGHT_STICK_CLICK = 7;
    static constexpr std::int32_t BACK = 9;
    static constexpr std::int32_t START = 8;
    static constexpr std::int32_t GUIDE = 10;
    static constexpr std::int32_t DPAD_UP = 11;
    static constexpr std::int32_t DPAD_DOWN = 12;
    static constexpr std::int32_t DPAD_LEFT = 13;
    static constexpr std::int32_t DPAD_RIGHT = 14;
    /// Axis index.
    static constexpr std::int32_t LEFT_TRIGGER = 2;
    /// Axis index.
    static constexpr std::int32_t RIGHT_TRIGGER = 5;
    static constexpr GxGamepadAnalogStick LEFT_ANALOG_STICK =
        GxGamepadAnalogStick(0, 1, {.up = 21, .down = 22, .left = 23, .right = 24});
    static constexpr GxGamepadAnalogStick RIGHT_ANALOG_STICK =
        GxGamepadAnalogStick(3, 4, {.up = 25, .down = 26, .left = 27, .right = 28});
};
