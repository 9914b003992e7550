// Comparators of the shape (order, item 1, item 2): negative puts item 1 first.
#pragma once
#include <cstdint>
#include <memory>

class GxObject;

class GxSort
{
public:
    static constexpr std::int32_t ASCENDING = -1;
    static constexpr std::int32_t DESCENDING = 1;

    /// order when value1 < value2, -order when value1 > value2, 0 when equal or either is NaN.
    [[nodiscard]] static std::int32_t byValues(std::int32_t order, double value1, double value2);
    /// byValues of the two objects' y.
    [[nodiscard]] static std::int32_t byY(std::int32_t order, const GxObject& object1, const GxObject& object2);
    /// The same for members of a group; the group never passes empty slots.
    template <typename A, typename B>
    [[nodiscard]] static std::int32_t byY(std::int32_t order, const std::shared_ptr<A>& object1,
                                          const std::shared_ptr<B>& object2)
    {
        return byY(order, static_cast<const GxObject&>(*object1), static_cast<const GxObject&>(*object2));
    }
};
