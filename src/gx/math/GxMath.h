// The engine's number constants and small arithmetic. Integer helpers work in 64 bits inside, so no overflow
// or division by zero reaches the CPU.
#pragma once
#include "kit/Rectangle.h"

#include <cstdint>
#include <optional>

class GxPoint;
class GxRect;
class GxSprite;
class GxTouch;

class GxMath
{
public:
    static constexpr double MIN_VALUE_FLOAT = 5e-324;
    static constexpr double MAX_VALUE_FLOAT = 1.79e+308;
    static constexpr std::int32_t MIN_VALUE_INT = -2147483647;
    static constexpr std::int32_t MAX_VALUE_INT = 2147483647;
    static constexpr double SQUARE_ROOT_OF_TWO = 1.41421356237;
    static constexpr double EPSILON = 1e-7;

    /// floor(value * 10^precision + 0.5) / 10^precision; a precision of 0 or less rounds to whole numbers.
    /// Values too large to carry decimals at that scale, and NaN or infinities, come back unchanged.
    [[nodiscard]] static double roundDecimal(double value, std::int32_t precision);
    /// value raised to min when below it, then lowered to max when above it; an absent bound does not apply.
    [[nodiscard]] static double bound(double value, std::optional<double> min = {}, std::optional<double> max = {});
    [[nodiscard]] static double lerp(double a, double b, double ratio) { return a + (b - a) * ratio; }
    /// min <= value <= max, an absent bound passing.
    [[nodiscard]] static bool inBounds(double value, std::optional<double> min = {}, std::optional<double> max = {});
    /// Bit 0 of the value truncated to 32 bits.
    [[nodiscard]] static bool isOdd(double value);
    [[nodiscard]] static bool isEven(double value);
    /// -1, 1, or 0 when equal or either is NaN.
    [[nodiscard]] static std::int32_t numericComparison(double a, double b);
    /// Edges count as inside.
    [[nodiscard]] static bool pointInCoordinates(double pointX, double pointY, double rectX, double rectY,
                                                 double rectWidth, double rectHeight);
    /// Edges count as inside; a weak rect is not put back.
    [[nodiscard]] static bool pointInGxRect(double pointX, double pointY, const GxRect& rect);
    /// Edges count as inside.
    [[nodiscard]] static bool pointInRectangle(double pointX, double pointY, const kit::Rectangle& rect);
    /// value + amount, limited to max above and min below.
    [[nodiscard]] static std::int32_t maxAdd(std::int32_t value, std::int32_t amount, std::int32_t max,
                                             std::int32_t min = 0);
    /// value wrapped into [min, max]; reversed bounds are taken in order.
    [[nodiscard]] static std::int32_t wrap(std::int32_t value, std::int32_t min, std::int32_t max);
    [[nodiscard]] static double remapToRange(double value, double fromStart, double fromEnd, double toStart,
                                             double toEnd);
    [[nodiscard]] static double dotProduct(double ax, double ay, double bx, double by) { return ax * bx + ay * by; }
    [[nodiscard]] static double vectorLength(double dx, double dy);
    /// true without a rect; else whether the mouse's world (or screen) position lies in it, edges included.
    [[nodiscard]] static bool mouseInGxRect(bool useWorldCoords, const GxRect* rect);
    /// The distance between the two sprites' origin points (position plus origin), truncated.
    [[nodiscard]] static std::int32_t distanceBetween(const GxSprite& spriteA, const GxSprite& spriteB);
    /// Squared distance below distance squared (at most, when inclusive); no square root.
    [[nodiscard]] static bool isDistanceWithin(const GxSprite& spriteA, const GxSprite& spriteB, double distance,
                                               bool includeEqual = false);
    /// From the sprite's origin point to target, truncated; a weak target goes back to its pool.
    [[nodiscard]] static std::int32_t distanceToPoint(const GxSprite& sprite, GxPoint* target);
    [[nodiscard]] static bool isDistanceToPointWithin(const GxSprite& sprite, GxPoint* target, double distance,
                                                      bool includeEqual = false);
    /// From the sprite's origin point to the mouse's screen position, truncated.
    [[nodiscard]] static std::int32_t distanceToMouse(const GxSprite& sprite);
    [[nodiscard]] static bool isDistanceToMouseWithin(const GxSprite& sprite, double distance,
                                                      bool includeEqual = false);
    /// From the sprite's origin point to the touch's screen position, truncated.
    [[nodiscard]] static std::int32_t distanceToTouch(const GxSprite& sprite, const GxTouch& touch);
    [[nodiscard]] static bool isDistanceToTouchWithin(const GxSprite& sprite, const GxTouch& touch, double distance,
                                                      bool includeEqual = false);
    /// The number of characters after the "." of the value's text (exponent characters included).
    [[nodiscard]] static std::int32_t getDecimals(double value);
    /// |a - b| <= diff.
    [[nodiscard]] static bool equal(double a, double b, double diff = EPSILON);
    /// -1 below 0, else 1.
    [[nodiscard]] static std::int32_t signOf(double value) { return value < 0 ? -1 : 1; }
    [[nodiscard]] static bool sameSign(double a, double b) { return signOf(a) == signOf(b); }
    /// Polynomial sine of radians: cheap and close, not exact.
    [[nodiscard]] static double fastSin(double angle);
    /// Polynomial cosine of radians.
    [[nodiscard]] static double fastCos(double angle);
    [[nodiscard]] static double sinh(double value);
    [[nodiscard]] static std::int32_t maxInt(std::int32_t a, std::int32_t b) { return a > b ? a : b; }
    [[nodiscard]] static std::int32_t minInt(std::int32_t a, std::int32_t b) { return a < b ? a : b; }
    /// |value|; the one value without a positive partner, -2147483648, gives 2147483647.
    [[nodiscard]] static std::int32_t absInt(std::int32_t value);
};
