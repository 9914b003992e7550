// Angle helpers. Angles run from +x toward +y (down on screen) by atan2(dy, dx), in radians unless a degrees
// flag asks otherwise.
#pragma once
#include <cstdint>

class GxObject;
class GxPoint;
class GxSprite;
class GxTouch;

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
    /// From a's origin point (position plus origin) to b's.
    [[nodiscard]] static double angleBetween(const GxSprite& spriteA, const GxSprite& spriteB, bool asDegrees = false);
    /// From the sprite's origin point to target; a weak target goes back to its pool.
    [[nodiscard]] static double angleBetweenPoint(const GxSprite& sprite, GxPoint* target, bool asDegrees = false);
    /// From the object's screen position (top-left) to the mouse's screen position; 0 for no object.
    [[nodiscard]] static double angleBetweenMouse(GxObject* object, bool asDegrees = false);
    /// From the object's screen position (top-left) to the touch's screen position.
    [[nodiscard]] static double angleBetweenTouch(GxObject& object, const GxTouch& touch, bool asDegrees = false);
    /// The direction of a facing bitmask (LEFT 0x0001, RIGHT 0x0010, UP 0x0100, DOWN 0x1000) matched whole;
    /// 0 for any other combination.
    [[nodiscard]] static double angleFromFacing(std::int32_t facing, bool asDegrees = false);
    /// The point at radius and angle (degrees) from the origin, written into point (a new pooled one when null).
    static GxPoint* getCartesianCoords(double radius, double angle, GxPoint* point = nullptr);
    /// The radius in x and the angle in degrees in y, written into point (a new pooled one when null).
    static GxPoint* getPolarCoords(double x, double y, GxPoint* point = nullptr);
};
