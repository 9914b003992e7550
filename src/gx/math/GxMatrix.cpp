/*
 * Rotates a matrix in place by combining its pairs (a, b), (c, d) and (tx, ty) with a cosine and
 * sine. The translation turns too, so the rotation is about the origin of the target space.
 */
#include "gx/math/GxMatrix.h"

GxMatrix::GxMatrix(double a0, double b0, double c0, double d0, double tx0, double ty0)
{
    setTo(a0, b0, c0, d0, tx0, ty0);
}

void GxMatrix::setTo(double a0, double b0, double c0, double d0, double tx0, double ty0)
{
    a = a0;
    b = b0;
    c = c0;
    d = d0;
    tx = tx0;
    ty = ty0;
}

GxMatrix& GxMatrix::rotateWithTrig(double cosine, double sine)
{
    // Every pair is turned from its own old values.
    setTo(a * cosine - b * sine, a * sine + b * cosine, c * cosine - d * sine, c * sine + d * cosine,
          tx * cosine - ty * sine, tx * sine + ty * cosine);
    return *this;
}

GxMatrix& GxMatrix::rotateBy180()
{
    setTo(-a, -b, -c, -d, -tx, -ty);
    return *this;
}

GxMatrix& GxMatrix::rotateByPositive90()
{
    // Equals rotateWithTrig(0, 1) without multiplying, so no rounding error from a computed cosine
    // gets in.
    setTo(-b, a, -d, c, -ty, tx);
    return *this;
}

GxMatrix& GxMatrix::rotateByNegative90()
{
    setTo(b, -a, d, -c, ty, -tx);
    return *this;
}
