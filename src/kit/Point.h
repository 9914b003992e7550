// The kit's 2-D point value type.
#pragma once

namespace kit
{
struct Point
{
    double x = 0;
    double y = 0;
};
} // namespace kit
