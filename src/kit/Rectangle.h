// The kit's rectangle value type: top-left corner and size.
#pragma once

namespace kit
{
// The far edges are computed from position and size, so changing x moves right() too.
struct Rectangle
{
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    [[nodiscard]] double left() const { return x; }
    [[nodiscard]] double top() const { return y; }
    [[nodiscard]] double right() const { return x + width; }
    [[nodiscard]] double bottom() const { return y + height; }
    [[nodiscard]] bool isEmpty() const { return width <= 0 || height <= 0; }
    [[nodiscard]] bool contains(double px, double py) const
    {
        // Near edges count and far ones do not: from x = 0 with width 10, 0 is inside and 10 is
        // not.
        return px >= x && py >= y && px < x + width && py < y + height;
    }
};
} // namespace kit
