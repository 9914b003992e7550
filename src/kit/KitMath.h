// Kit-internal numeric helpers shared by the renderer and the CPU rasteriser.
#pragma once
#include "kit/Matrix.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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
} // namespace kit::detail
