// The kit's affine matrix with in-place rotations that reuse a known cosine and sine, and exact quarter and
// half turns for frames stored rotated in an atlas.
#pragma once
#include "kit/Matrix.h"

class GxMatrix : public kit::Matrix
{
public:
    /// The identity with no arguments.
    explicit GxMatrix(double a0 = 1, double b0 = 0, double c0 = 0, double d0 = 1, double tx0 = 0, double ty0 = 0);

    /// Rotates the current transform by the angle with this cosine and sine (cosine first).
    GxMatrix& rotateWithTrig(double cosine, double sine);
    /// Exact half turn.
    GxMatrix& rotateBy180();
    /// Exact quarter turn from +x toward +y (clockwise on screen).
    GxMatrix& rotateByPositive90();
    /// Exact quarter turn from +x toward -y.
    GxMatrix& rotateByNegative90();

private:
    void setTo(double a0, double b0, double c0, double d0, double tx0, double ty0);
};
