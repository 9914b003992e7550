// One frame of the mouse for recording and playback: the pointer's global screen position, the left
// button's state and the wheel.
#pragma once
#include <cstdint>

class MouseRecord
{
public:
    MouseRecord(std::int32_t recordX, std::int32_t recordY, std::int32_t recordButton, std::int32_t recordWheel)
        : x(recordX), y(recordY), button(recordButton), wheel(recordWheel)
    {
    }

    std::int32_t x = 0;
    std::int32_t y = 0;
    /// A GxInputStatus value.
    std::int32_t button = 0;
    std::int32_t wheel = 0;
};
