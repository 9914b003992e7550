// Which axis or axes an operation acts on. The index of a constant is its declaration order.
#pragma once
#include <string>

enum class GxAxes
{
    X,
    Y,
    XY
};

/// The constant's position in declaration order.
[[nodiscard]] inline int toIndex(GxAxes value)
{
    return static_cast<int>(value);
}

/// "GxAxes." followed by the constant's name.
[[nodiscard]] inline std::string toString(GxAxes value)
{
    switch (value)
    {
    case GxAxes::X:
        return "GxAxes.X";
    case GxAxes::Y:
        return "GxAxes.Y";
    case GxAxes::XY:
        return "GxAxes.XY";
    }
    return "GxAxes.X";
}
