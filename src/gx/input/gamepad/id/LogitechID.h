// The raw button numbers of a Logitech pad, and its two sticks. Its guide button reports the negative id -5.
#pragma once
#include "gx/input/gamepad/GxGamepadAnalogStick.h"

#include <cstdint>

// Gathers the raw numbers under one name as compile-time constants; the deleted constructor keeps
// the class from being instantiated. Real buttons end at 19, and the sticks' directions press ids
// 24 to 31, so a stick direction never reads as a button. The left stick is read from axes 0 and
// 1, the right one from 2 and 3; these are axis indexes, unrelated to buttons TWO or THREE.
class LogitechID
{
public:
    LogitechID() = delete;

    static constexpr std::int32_t ONE = 0;
    static constexpr std::int32_t TWO = 1;
    static constexpr std::int32_t THREE = 2;
    static constexpr std::int32_t FOUR = 3;
    static constexpr std::int32_t FIVE = 4;
    static constexpr std::int32_t SIX = 5;
    static constexpr std::int32_t SEVEN = 6;
    static constexpr std::int32_t EIGHT = 7;
    static constexpr std::int32_t NINE = 8;
    static constexpr std::int32_t TEN = 9;
    static constexpr std::int32_t LEFT_STICK_CLICK = 10;
    static constexpr std::int32_t RIGHT_STICK_CLICK = 11;
    static constexpr std::int32_t DPAD_UP = 16;
    static constexpr std::int32_t DPAD_DOWN = 17;
    static constexpr std::int32_t DPAD_LEFT = 18;
    static constexpr std::int32_t DPAD_RIGHT = 19;
    static constexpr std::int32_t LOGITECH = -5;
    static constexpr GxGamepadAnalogStick LEFT_ANALOG_STICK =
        GxGamepadAnalogStick(0, 1, {.up = 24, .down = 25, .left = 26, .right = 27});
    static constexpr GxGamepadAnalogStick RIGHT_ANALOG_STICK =
        GxGamepadAnalogStick(2, 3, {.up = 28, .down = 29, .left = 30, .right = 31});
};
