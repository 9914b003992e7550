// The kit's 2-D affine matrix: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
#pragma once
#include <cmath>

namespace kit
{
struct Matrix
{
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    void identity() { *this = Matrix{}; }
    void translate(double dx, double dy)
    {
        tx += dx;
        ty += dy;
    }
    void scale(double sx, double sy)
    {
        a *= sx;
        b *= sy;
        c *= sx;
        d *= sy;
        tx *= sx;
        ty *= sy;
    }
    /// Rotates by radians, applied after the current transform.
    void rotate(double radians)
    {
        const double cs = std::cos(radians), sn = std::sin(radians);
        const Matrix m = *this;
        a = m.a * cs - m.b * sn;
        b = m.a * sn + m.b * cs;
        c = m.c * cs - m.d * sn;
        d = m.c * sn + m.d * cs;
        tx = m.tx * cs - m.ty * sn;
        ty = m.tx * sn + m.ty * cs;
    }
    /// This transform followed by other.
    void concat(const Matrix& o)
    {
        const Matrix m = *this;
        a = m.a * o.a + m.b * o.c;
        b = m.a * o.b + m.b * o.d;
        c = m.c * o.a + m.d * o.c;
        d = m.c * o.b + m.d * o.d;
        tx = m.tx * o.a + m.ty * o.c + o.tx;
        ty = m.tx * o.b + m.ty * o.d + o.ty;
    }
    /// False (and unchanged) when the matrix is singular.
    bool invert()
    {
        const double det = a * d - b * c;
        if (det == 0 || !std::isfinite(det))
            return false;
        const Matrix m = *this;
        a = m.d / det;
        b = -m.b / det;
        c = -m.c / det;
        d = m.a / det;
        tx = (m.c * m.ty - m.d * m.tx) / det;
        ty = (m.b * m.tx - m.a * m.ty) / det;
        return true;
    }
    [[nodiscard]] double transformX(double x, double y) const { return a * x + c * y + tx; }
    [[nodiscard]] double transformY(double x, double y) const { return b * x + d * y + ty; }
};
} // namespace kit
