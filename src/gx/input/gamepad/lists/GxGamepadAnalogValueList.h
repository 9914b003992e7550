// A gamepad's stick and trigger values by name: `gamepad.analog.value.get_LEFT_STICK_X()`.
#pragma once
#include "gx/input/gamepad/GxGamepadInputID.h"

#include <cstdint>

class GxGamepad;

class GxGamepadAnalogValueList
{
public:
    explicit GxGamepadAnalogValueList(GxGamepad* owner) : gamepad(owner) {}

    /// The gamepad's getAxis(id).
    [[nodiscard]] double getAxis(std::int32_t id) const;
    /// The x (or y) of the mapping's stick for id, through the dead zone; 0 when id names no stick.
    [[nodiscard]] double getXAxis(std::int32_t id) const;
    [[nodiscard]] double getYAxis(std::int32_t id) const;

    [[nodiscard]] double get_LEFT_STICK_X() const { return getXAxis(GxGamepadInputID::LEFT_ANALOG_STICK); }
    [[nodiscard]] double get_LEFT_STICK_Y() const { return getYAxis(GxGamepadInputID::LEFT_ANALOG_STICK); }
    [[nodiscard]] double get_RIGHT_STICK_X() const { return getXAxis(GxGamepadInputID::RIGHT_ANALOG_STICK); }
    [[nodiscard]] double get_RIGHT_STICK_Y() const { return getYAxis(GxGamepadInputID::RIGHT_ANALOG_STICK); }
    [[nodiscard]] double get_LEFT_TRIGGER() const { return getAxis(GxGamepadInputID::LEFT_TRIGGER); }
    [[nodiscard]] double get_RIGHT_TRIGGER() const { return getAxis(GxGamepadInputID::RIGHT_TRIGGER); }
    /// Read whether or not the mapping supports a pointer.
    [[nodiscard]] double get_POINTER_X() const { return getAxis(GxGamepadInputID::POINTER_X); }
    [[nodiscard]] double get_POINTER_Y() const { return getAxis(GxGamepadInputID::POINTER_Y); }

    GxGamepad* gamepad = nullptr;
};
