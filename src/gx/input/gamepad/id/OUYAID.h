// The raw button numbers and axis indexes of an OUYA pad, and its two sticks. Its triggers are read as the
// buttons LEFT_TRIGGER and RIGHT_TRIGGER; the trigger axes are named only.
#pragma once
#include "gx/input/gamepad/GxGamepadAnalogStick.h"

#include <cstdint>

class OUYAID
{
public:
    OUYAID() = delete;

    static constexpr std::int32_t O = 0;
    static constexpr std::int32_t U = 3;
    static constexpr std::int32_t Y = 4;
    static constexpr std::int32_t A = 1;
    static constexpr std::int32_t LB = 6;
    static constexpr std::int32_t RB = 7;
    static constexpr std::int32_t LEFT_STICK_CLICK = 10;
    static constexpr std::int32_t RIGHT_STICK_CLICK = 11;
    static constexpr std::int32_t HOME = 2;
    static constexpr std::int32_t LEFT_TRIGGER = 8;
    static constexpr std::int32_t RIGHT_TRIGGER = 9;
    static constexpr std::int32_t DPAD_LEFT = 13;
    static constexpr std::int32_t DPAD_RIGHT = 14;
    static constexpr std::int32_t DPAD_DOWN = 15;
    static constexpr std::int32_t DPAD_UP = 16;
    static constexpr GxGamepadAnalogStick LEFT_ANALOG_STICK =
        GxGamepadAnalogStick(0, 1, {.up = 23, .down = 24, .left = 25, .right = 26});
    static constexpr GxGamepadAnalogStick RIGHT_ANALOG_STICK =
        GxGamepadAnalogStick(11, 14, {.up = 27, .down = 28, .left = 29, .right = 30});
    /// Axis index.
    static constexpr std::int32_t LEFT_TRIGGER_ANALOG = 17;
    /// Axis index.
    static constexpr std::int32_t RIGHT_TRIGGER_ANALOG = 18;
};
