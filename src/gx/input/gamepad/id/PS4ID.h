// The raw button numbers and axis indexes of a PS4 pad, and its two sticks.
#pragma once
#include "gx/input/gamepad/GxGamepadAnalogStick.h"

#include <cstdint>

// Constants only, never instantiated. The axes are not in stick order: the right stick is read
// from 2 and 5, with the triggers L2 and R2 on 3 and 4 between them. An axis index can equal a
// button number without meaning the same input, as 3 is both TRIANGLE and L2. The sticks' digital
// ids, 27 to 34, lie above the last real button, DPAD_UP at 18.
class PS4ID
{
public:
    PS4ID() = delete;

    static constexpr std::int32_t SQUARE = 0;
    static constexpr std::int32_t X = 1;
    static constexpr std::int32_t CIRCLE = 2;
    static constexpr std::int32_t TRIANGLE = 3;
    static constexpr std::int32_t L1 = 4;
    static constexpr std::int32_t R1 = 5;
    static constexpr std::int32_t SHARE = 8;
    static constexpr std::int32_t OPTIONS = 9;
    static constexpr std::int32_t LEFT_STICK_CLICK = 10;
    static constexpr std::int32_t RIGHT_STICK_CLICK = 11;
    static constexpr std::int32_t PS = 12;
    static constexpr std::int32_t TOUCHPAD_CLICK = 13;
    /// Axis index.
    static constexpr std::int32_t L2 = 3;
    /// Axis index.
    static constexpr std::int32_t R2 = 4;
    static constexpr GxGamepadAnalogStick LEFT_ANALOG_STICK =
        GxGamepadAnalogStick(0, 1, {.up = 27, .down = 28, .left = 29, .right = 30});
    static constexpr GxGamepadAnalogStick RIGHT_ANALOG_STICK =
        GxGamepadAnalogStick(2, 5, {.up = 31, .down = 32, .left = 33, .right = 34});
    static constexpr std::int32_t DPAD_LEFT = 15;
    static constexpr std::int32_t DPAD_RIGHT = 16;
    static constexpr std::int32_t DPAD_DOWN = 17;
    static constexpr std::int32_t DPAD_UP = 18;
};
