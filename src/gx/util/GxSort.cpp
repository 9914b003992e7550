#include "gx/util/GxSort.h"

std::int32_t GxSort::byValues(std::int32_t order, double value1, double value2)
{
    if (value1 < value2)
        return order;
    if (value1 > value2)
        return -order;
    return 0;
}
