// Where the game picture sits across a wider window. The index of a constant is its declaration order.
#pragma once
#include <string>

enum class GxHorizontalAlign
{
    LEFT,
    CENTER,
    RIGHT
};

/// The constant's position in declaration order.
[[nodiscard]] inline int toIndex(GxHorizontalAlign value)
{
    return static_cast<int>(value);
}

/// "GxHorizontalAlign." followed by the constant's name.
[[nodiscard]] inline std::string toString(GxHorizontalAlign value)
{
    switch (value)
    {
    case GxHorizontalAlign::LEFT:
        return "GxHorizontalAlign.LEFT";
    case GxHorizontalAlign::CENTER:
        return "GxHorizontalAlign.CENTER";
    case GxHorizontalAlign::RIGHT:
        return "GxHorizontalAlign.RIGHT";
    }
    return "GxHorizontalAlign.LEFT";
}
