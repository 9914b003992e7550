/*
 * Orders two values, or two objects' y, by two strict comparisons, so a NaN fails both and ties.
 */
#include "gx/util/GxSort.h"

#include "gx/GxObject.h"

std::int32_t GxSort::byValues(std::int32_t order, double value1, double value2)
{
    if (value1 < value2)
        return order;
    if (value1 > value2)
        return -order;
    return 0;
}

std::int32_t GxSort::byY(std::int32_t order, const GxObject& object1, const GxObject& object2)
{
    return byValues(order, object1.y, object2.y);
}
