// Where the game picture sits within a taller window. The index of a constant is its declaration order.
#pragma once
#include <string>

enum class GxVerticalAlign
{
    TOP,
    CENTER,
    BOTTOM
};

/// The constant's position in declaration order.
[[nodiscard]] inline int toIndex(GxVerticalAlign value)
{
    return static_cast<int>(value);
}

/// "GxVerticalAlign." followed by the constant's name.
[[nodiscard]] inline std::string toString(GxVerticalAlign value)
{
    switch (value)
    {
    case GxVerticalAlign::TOP:
        return "GxVerticalAlign.TOP";
    case GxVerticalAlign::CENTER:
        return "GxVerticalAlign.CENTER";
    case GxVerticalAlign::BOTTOM:
        return "GxVerticalAlign.BOTTOM";
    }
    return "GxVerticalAlign.TOP";
}
