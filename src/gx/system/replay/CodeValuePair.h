// One key of a recorded frame: its code and its state.
#pragma once
#include <cstdint>

class CodeValuePair
{
public:
    CodeValuePair(std::int32_t pairCode, std::int32_t pairValue) : code(pairCode), value(pairValue) {}

    /// A GxKey code.
    std::int32_t code = 0;
    /// A GxInputStatus value.
    std::int32_t value = 0;
};
