// A gamepad's pointer values, where the mapping supports a pointer; 0 where it does not.
#pragma once
#include "gx/input/gamepad/GxGamepadInputID.h"

#include <cstdint>

class GxGamepad;

class GxGamepadPointerValueList
{
public:
    explicit GxGamepadPointerValueList(GxGamepad* owner) : gamepad(owner) {}

    /// The mapping's supportsPointer.
    [[nodiscard]] bool get_isSupported() const;
    /// The gamepad's getAxis(id) when supported, else 0 (the axis is not read).
    [[nodiscard]] double getAxis(std::int32_t id) const;

    [[nodiscard]] double get_X() const { return getAxis(GxGamepadInputID::POINTER_X); }
    [[nodiscard]] double get_Y() const { return getAxis(GxGamepadInputID::POINTER_Y); }

    GxGamepad* gamepad = nullptr;
};
