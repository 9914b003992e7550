// Whether an analog stick also presses digital direction buttons. The index of a value is its declaration order.
#pragma once
#include <string>

enum class GxAnalogToDigitalMode
{
    /// Analog values readable, directions press their digital buttons.
    BOTH,
    /// The same as BOTH: the analog values stay readable.
    ONLY_DIGITAL,
    /// No digital buttons.
    ONLY_ANALOG
};

/// The value's position in declaration order.
[[nodiscard]] inline int toIndex(GxAnalogToDigitalMode value)
{
    return static_cast<int>(value);
}

/// The value's name ("BOTH").
[[nodiscard]] inline std::string toString(GxAnalogToDigitalMode value)
{
    switch (value)
    {
    case GxAnalogToDigitalMode::BOTH:
        return "BOTH";
    case GxAnalogToDigitalMode::ONLY_DIGITAL:
        return "ONLY_DIGITAL";
    case GxAnalogToDigitalMode::ONLY_ANALOG:
        return "ONLY_ANALOG";
    }
    return "BOTH";
}
