// Kit-internal: rasterises the vector commands of one plan item (a vector run or a solid rectangle) of a
// Graphics through cairo into premultiplied ARGB pixels. Used on screen (cached as a texture) and by
// BitmapData::draw, so both give the same anti-aliased shapes.
#pragma once
#include "kit/Matrix.h"

#include <cstdint>

namespace kit
{
class Graphics;

namespace detail
{
struct PlanItem;
}

class GraphicsRaster
{
public:
    /// Device box (x0, y0)-(x1, y1) that the item covers through m, padded for strokes and anti-aliasing;
    /// false when it draws nothing.
    [[nodiscard]] static bool itemBounds(const Graphics& graphics, const detail::PlanItem& item, const Matrix& m,
                                         double& x0, double& y0, double& x1, double& y1);
    /// Clears pixels (width x height, row-major, premultiplied 0xAARRGGBB) and draws the item into it through m
    /// (local to these pixels).
    static void rasterize(const Graphics& graphics, const detail::PlanItem& item, const Matrix& m,
                          std::uint32_t* pixels, int width, int height);
};
} // namespace kit
