// The raw button numbers and axis indexes of an MFi pad, and its two sticks.
#pragma once
#include "gx/input/gamepad/GxGamepadAnalogStick.h"

#include <cstdint>

// Constants only, never instantiated. Button numbers and axis indexes are counted separately, and
// the sticks take axes 0 to 3 with the triggers following on 4 and 5. The direction pad ends at 20
// and the sticks' digital ids start right after it, 21 to 24 for the left and 25 to 28 for the
// right, so a new button must stay clear of 21 to 28.
class MFiID
{
public:
    MFiID() = delete;

    static constexpr std::int32_t A = 6;
    static constexpr std::int32_t B = 7;
    static constexpr std::int32_t X = 8;
    static constexpr std::int32_t Y = 9;
    static constexpr std::int32_t LB = 15;
    static constexpr std::int32_t RB = 16;
    static constexpr std::int32_t BACK = 10;
    static constexpr std::int32_t START = 12;
    static constexpr std::int32_t LEFT_STICK_CLICK = 13;
    static constexpr std::int32_t RIGHT_STICK_CLICK = 14;
    static constexpr std::int32_t GUIDE = 11;
    static constexpr std::int32_t DPAD_UP = 17;
    static constexpr std::int32_t DPAD_DOWN = 18;
    static constexpr std::int32_t DPAD_LEFT = 19;
    static constexpr std::int32_t DPAD_RIGHT = 20;
    static constexpr GxGamepadAnalogStick LEFT_ANALOG_STICK =
        GxGamepadAnalogStick(0, 1, {.up = 21, .down = 22, .left = 23, .right = 24});
    static constexpr GxGamepadAnalogStick RIGHT_ANALOG_STICK =
        GxGamepadAnalogStick(2, 3, {.up = 25, .down = 26, .left = 27, .right = 28});
    /// Axis index.
    static constexpr std::int32_t LEFT_TRIGGER = 4;
    /// Axis index.
    static constexpr std::int32_t RIGHT_TRIGGER = 5;
};
