// How a gamepad applies its dead zone to the two axes of a stick. The index of a value is its declaration order.
#pragma once
#include <string>

enum class GxGamepadDeadZoneMode
{
    /// Each axis is zeroed on its own while its magnitude is not above the dead zone.
    INDEPENDENT_AXES,
    /// Both axes are zeroed while the stick's (x, y) length is not above the dead zone, kept unscaled otherwise.
    CIRCULAR
};

/// The value's position in declaration order.
[[nodiscard]] inline int toIndex(GxGamepadDeadZoneMode value)
{
    return static_cast<int>(value);
}

/// The value's name ("CIRCULAR").
[[nodiscard]] inline std::string toString(GxGamepadDeadZoneMode value)
{
    return value == GxGamepadDeadZoneMode::CIRCULAR ? "CIRCULAR" : "INDEPENDENT_AXES";
}
