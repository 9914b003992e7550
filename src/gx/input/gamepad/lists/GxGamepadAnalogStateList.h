// Whether a gamepad's sticks are in one state, judged on the fake buttons of their axes:
// `gamepad.analog.justMoved.get_LEFT_STICK()`.
#pragma once
#include "gx/input/gamepad/GxGamepadInputID.h"

#include <cstdint>

class GxGamepad;

class GxGamepadAnalogStateList
{
public:
    GxGamepadAnalogStateList(std::int32_t listStatus, GxGamepad* owner) : gamepad(owner), status(listStatus) {}

    /// Both axis buttons of the stick of id in the state, or one of them while the other is at rest.
    [[nodiscard]] bool checkXY(std::int32_t id) const;
    /// The x (or y) axis button of the stick of id in the state; false when id names no stick.
    [[nodiscard]] bool checkX(std::int32_t id) const;
    [[nodiscard]] bool checkY(std::int32_t id) const;
    /// The button of axis axisIndex in state (the one given, not the list's own).
    [[nodiscard]] bool checkRaw(std::int32_t axisIndex, std::int32_t state) const;

    [[nodiscard]] bool get_LEFT_STICK() const { return checkXY(GxGamepadInputID::LEFT_ANALOG_STICK); }
    [[nodiscard]] bool get_LEFT_STICK_X() const { return checkX(GxGamepadInputID::LEFT_ANALOG_STICK); }
    [[nodiscard]] bool get_LEFT_STICK_Y() const { return checkY(GxGamepadInputID::LEFT_ANALOG_STICK); }
    [[nodiscard]] bool get_RIGHT_STICK() const { return checkXY(GxGamepadInputID::RIGHT_ANALOG_STICK); }
    [[nodiscard]] bool get_RIGHT_STICK_X() const { return checkX(GxGamepadInputID::RIGHT_ANALOG_STICK); }
    [[nodiscard]] bool get_RIGHT_STICK_Y() const { return checkY(GxGamepadInputID::RIGHT_ANALOG_STICK); }

    GxGamepad* gamepad = nullptr;
    /// The GxInputStatus this list tests.
    std::int32_t status = 0;

private:
    /// Whether the button of axis axisIndex is released or just released.
    [[nodiscard]] bool isAtRest(std::int32_t axisIndex) const;
};
