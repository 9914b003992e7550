// Kit-internal numeric helpers shared by the renderer and the CPU rasteriser.
#pragma once
#include "kit/Matrix.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace kit::detail
{
/// Cosine and sine of degrees, exact at quarter turns so turned bitmaps stay pixel-exact.
inline void degreesCosSin(double degrees, double& cs, double& sn)
{
    const double turns = std::fmod(degrees, 360.0);
    if (std::fmod(turns, 90.0) == 0.0)
    {
        static constexpr double C[4] = {1, 0, -1, 0};
        static constexpr double S[4] = {0, 1, 0, -1};
        int q = static_cast<int>(turns / 90.0);
        q = ((q % 4) + 4) % 4;
        cs = C[q];
        sn = S[q];
        return;
    }
    const double r = degrees * 3.141592653589793 / 180.0;
    cs = std::cos(r);
    sn = std::sin(r);
}

/// m followed by o (kit::Matrix::concat as a value).
inline Matrix concat(Matrix m, const Matrix& o)
{
    m.concat(o);
    return m;
}

/// A device coordinate rounded to the pixel edge nearest it, held within +-1e9 (NaN reads as the low end).
inline int pixelEdge(double v)
{
    if (!(v > -1e9))
        return -1000000000;
    if (!(v < 1e9))
        return 1000000000;
    return static_cast<int>(std::ceil(v - 0.5));
}

/// A box grown point by point; points with a NaN or infinite coordinate are left out.
struct BoundsBox
{
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    void add(double x, double y)
    {
        if (!std::isfinite(x) || !std::isfinite(y))
            return;
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    [[nodiscard]] bool empty() const { return !(x0 <= x1); }
};

struct DeviceBox
{
    double x0, y0, x1, y1;
};
/// The box around the rectangle [x0, x1] x [y0, y1] through m (its corners' box when turned). Corners with a
/// NaN coordinate add nothing; none left gives infinite, inverted bounds.
inline DeviceBox transformedBox(const Matrix& m, double x0, double y0, double x1, double y1)
{
    constexpr double INF = std::numeric_limits<double>::infinity();
    DeviceBox box{INF, INF, -INF, -INF};
    const double xs[2] = {x0, x1}, ys[2] = {y0, y1};
    for (const double x : xs)
        for (const double y : ys)
        {
            const double px = m.transformX(x, y), py = m.transformY(x, y);
            box.x0 = std::min(box.x0, px);
            box.y0 = std::min(box.y0, py);
            box.x1 = std::max(box.x1, px);
            box.y1 = std::max(box.y1, py);
        }
    return box;
}

inline double clamp01(double v)
{
    return v < 0 ? 0 : (v > 1 ? 1 : v); // NaN reads as 1 here; callers guard NaN separately where it matters
}

inline std::uint8_t clampByte(double v)
{
    if (!(v > 0))
        return 0;
    if (v >= 255)
        return 255;
    return static_cast<std::uint8_t>(v);
}
/// A triangle vertex's colour multipliers: the solid fill's colour (when filled, not bitmap-filled), times the
/// vertex's own ARGB colour when the mesh carries colours.
struct VertexTint
{
    double r = 1, g = 1, b = 1, a = 1;
};
inline VertexTint triangleVertexTint(bool solidFill, std::uint32_t fillRgb, double fillAlpha, bool hasVertexColor,
                                     std::uint32_t vertexArgb)
{
    VertexTint t;
    if (solidFill)
    {
        t.r = ((fillRgb >> 16) & 0xFF) / 255.0;
        t.g = ((fillRgb >> 8) & 0xFF) / 255.0;
        t.b = (fillRgb & 0xFF) / 255.0;
        t.a = fillAlpha;
    }
    if (hasVertexColor)
    {
        t.r *= ((vertexArgb >> 16) & 0xFF) / 255.0;
        t.g *= ((vertexArgb >> 8) & 0xFF) / 255.0;
        t.b *= (vertexArgb & 0xFF) / 255.0;
        t.a *= ((vertexArgb >> 24) & 0xFF) / 255.0;
    }
    return t;
}

} // namespace kit::detail
