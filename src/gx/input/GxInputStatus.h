// The four states every key, mouse button, touch point and gamepad button is in, as integers.
#pragma once
#include <cstdint>

class GxInputStatus
{
public:
    GxInputStatus() = delete;

    /// Went up since the previous update step.
    static constexpr std::int32_t JUST_RELEASED = -1;
    /// Up.
    static constexpr std::int32_t RELEASED = 0;
    /// Held down.
    static constexpr std::int32_t PRESSED = 1;
    /// Went down since the previous update step.
    static constexpr std::int32_t JUST_PRESSED = 2;
};
