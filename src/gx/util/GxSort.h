// Comparators of the shape (order, item 1, item 2): negative puts item 1 first.
#pragma once
#include <cstdint>

class GxSort
{
public:
    static constexpr std::int32_t ASCENDING = -1;
    static constexpr std::int32_t DESCENDING = 1;

    /// order when value1 < value2, -order when value1 > value2, 0 when equal or either is NaN.
    [[nodiscard]] static std::int32_t byValues(std::int32_t order, double value1, double value2);
};
