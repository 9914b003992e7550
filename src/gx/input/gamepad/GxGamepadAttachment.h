// What is plugged into a Wii remote; the two Wii remote mappings choose their layout by it.
// The index of a value is its declaration order.
#pragma once
#include <string>

enum class GxGamepadAttachment
{
    WII_NUNCHUCK,
    WII_CLASSIC_CONTROLLER,
    NONE
};

/// The value's position in declaration order.
[[nodiscard]] inline int toIndex(GxGamepadAttachment value)
{
    return static_cast<int>(value);
}

/// The value's name ("WII_NUNCHUCK").
[[nodiscard]] inline std::string toString(GxGamepadAttachment value)
{
    switch (value)
    {
    case GxGamepadAttachment::WII_NUNCHUCK:
        return "WII_NUNCHUCK";
    case GxGamepadAttachment::WII_CLASSIC_CONTROLLER:
        return "WII_CLASSIC_CONTROLLER";
    case GxGamepadAttachment::NONE:
        return "NONE";
    }
    return "NONE";
}
