// The raw button numbers of a PS Vita, and its two sticks. Each stick presses digital buttons of its own.
#pragma once
#include "gx/input/gamepad/GxGamepadAnalogStick.h"

#include <cstdint>

class PSVitaID
{
public:
    PSVitaID() = delete;

    static constexpr std::int32_t X = 6;
    static constexpr std::int32_t CIRCLE = 7;
    static constexpr std::int32_t SQUARE = 8;
    static constexpr std::int32_t TRIANGLE = 9;
    static constexpr std::int32_t SELECT = 10;
    static constexpr std::int32_t START = 12;
    static constexpr std::int32_t L = 15;
    static constexpr std::int32_t R = 16;
    static constexpr std::int32_t DPAD_UP = 17;
    static constexpr std::int32_t DPAD_DOWN = 18;
    static constexpr std::int32_t DPAD_LEFT = 19;
    static constexpr std::int32_t DPAD_RIGHT = 20;
    static constexpr GxGamepadAnalogStick LEFT_ANALOG_STICK =
        GxGamepadAnalogStick(0, 1, {.up = 21, .down = 22, .left = 23, .right = 24});
    // Its own four ids above the left stick's, so that a right-stick direction never reads as a left one.
    static constexpr GxGamepadAnalogStick RIGHT_ANALOG_STICK =
        GxGamepadAnalogStick(2, 3, {.up = 25, .down = 26, .left = 27, .right = 28});
};
