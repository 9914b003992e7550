// Angle helpers. Angles run from +x toward +y (down on screen) by atan2(dy, dx), in radians unless a degrees
// flag asks otherwise.
#pragma once
#include <cstdint>

class GxPoint;

class GxAngle
{
public:
    /// 180 / pi.
    [[nodiscard]] static double get_TO_DEG();
    /// pi / 180.
    [[nodiscard]] static double get_TO_RAD();

    /// The same direction in [-180, 180] degrees (180 and -180 both stay); NaN for NaN or infinite angles.
    [[nodiscard]] static double wrapAngle(double angle);
    [[nodiscard]] static double asDegrees(double radians);
    [[nodiscard]] static double asRadians(double degrees);
    /// The direction of a facing bitmask (LEFT 0x0001, RIGHT 0x0010, UP 0x0100, DOWN 0x1000) matched whole;
    /// 0 for any other combination.
    [[nodiscard]] static double angleFromFacing(std::int32_t facing, bool asDegrees = false);
    /// The point at radius and angle (degrees) from the origin, written into point (a new pooled one when null).
    static GxPoint* getCartesianCoords(double radius, double angle, GxPoint* point = nullptr);
    /// The radius in x and the angle in degrees in y, written into point (a new pooled one when null).
    static GxPoint* getPolarCoords(double x, double y, GxPoint* point = nullptr);
};
