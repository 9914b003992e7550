// The debugger overlay's layouts; nothing interprets them in this program.
#pragma once

enum class GxDebuggerLayout : int
{
    STANDARD,
    MICRO,
    BIG,
    TOP,
    LEFT,
    RIGHT
};

/// The value's position in declaration order.
[[nodiscard]] inline int toIndex(GxDebuggerLayout value)
{
    return static_cast<int>(value);
}
