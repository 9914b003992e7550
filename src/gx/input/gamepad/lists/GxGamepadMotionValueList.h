// A gamepad's tilt values, where the mapping supports motion; 0 where it does not.
#pragma once
#include "gx/input/gamepad/GxGamepadInputID.h"

#include <cstdint>

class GxGamepad;

class GxGamepadMotionValueList
{
public:
    explicit GxGamepadMotionValueList(GxGamepad* owner) : gamepad(owner) {}

    /// The mapping's supportsMotion.
    [[nodiscard]] bool get_isSupported() const;
    /// The gamepad's getAxis(id) when supported, else 0 (the axis is not read).
    [[nodiscard]] double getAxis(std::int32_t id) const;

    [[nodiscard]] double get_TILT_PITCH() const { return getAxis(GxGamepadInputID::TILT_PITCH); }
    [[nodiscard]] double get_TILT_ROLL() const { return getAxis(GxGamepadInputID::TILT_ROLL); }

    GxGamepad* gamepad = nullptr;
};
