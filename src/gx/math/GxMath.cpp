/*
 * Number helpers for rounding, limiting, wrapping and approximate trigonometry, plus distance and
 * hit tests for sprites, points, mouse and touches. The distance functions share squaredDistance,
 * which measures from the sprite's origin point. The plain ones then take the root and truncate,
 * while the "within" ones compare squares through within. Functions that accept a GxPoint read it
 * first and then release it if it is weak.
 */
#include "gx/math/GxMath.h"

#include "gx/GxG.h"
#include "gx/GxSprite.h"
#include "gx/input/mouse/GxMouse.h"
#include "gx/input/touch/GxTouch.h"
#include "gx/math/GxPoint.h"
#include "gx/math/GxRect.h"

#include "core/Number.h"

#include <cmath>
#include <limits>
#include <string>

namespace
{
// Beyond 2^52 a double has no fraction left to round.
constexpr double NO_FRACTION = 4503599627370496.0;

// n minus ceil(n) with bit 0 cleared, in doubles so that huge angles fold as well.
double foldHalfTurns(double n)
{
    // n counts half turns. For 2.5 the ceiling is 3 and the even part 2, so the caller is left
    // with 0.5; for 1.5 it is 2, leaving -0.5. Removing an even count means whole turns, which
    // keeps the sine unchanged.
    const double c = std::ceil(n);
    return c - std::fmod(c, 2.0);
}
} // namespace

// Halves go toward positive infinity: with precision 1, 1.25 becomes floor(13) / 10 = 1.3, but
// -1.25 becomes floor(-12) / 10 = -1.2.
double GxMath::roundDecimal(double value, std::int32_t precision)
{
    double m = 1;
    // Stops once the scale overflows to infinity, so a huge precision can't keep the loop running.
    // The check below then returns the value unchanged.
    for (std::int32_t i = 0; i < precision && std::isfinite(m); ++i)
        m *= 10;
    const double scaled = value * m + 0.5;
    if (!std::isfinite(scaled) || std::fabs(scaled) >= NO_FRACTION)
        return value;
    return std::floor(scaled) / m;
}

double GxMath::bound(double value, std::optional<double> min, std::optional<double> max)
{
    // The maximum is applied last and wins when the bounds are reversed: bound(5, 10, 3) gives 3.
    // NaN fails both comparisons and passes through.
    const double lower = (min && value < *min) ? *min : value;
    return (max && lower > *max) ? *max : lower;
}

bool GxMath::inBounds(double value, std::optional<double> min, std::optional<double> max)
{
    // Written as a negated comparison so that NaN is rejected even when only a minimum is given.
    if (min && !(value >= *min))
        return false;
    if (!max)
        return true;
    return value <= *max;
}

bool GxMath::isOdd(double value)
{
    // Bit 0 also works for negative numbers in two's complement: -3 is odd, whereas a remainder
    // test against 1 would see -1.
    return (core::toInt32(value) & 1) != 0;
}

bool GxMath::isEven(double value)
{
    return (core::toInt32(value) & 1) == 0;
}

std::int32_t GxMath::numericComparison(double a, double b)
{
    if (a < b)
        return -1;
    if (a > b)
        return 1;
    return 0;
}

bool GxMath::pointInCoordinates(double pointX, double pointY, double rectX, double rectY, double rectWidth,
                                double rectHeight)
{
    return pointX >= rectX && pointX <= rectX + rectWidth && pointY >= rectY && pointY <= rectY + rectHeight;
}

bool GxMath::pointInGxRect(double pointX, double pointY, const GxRect& rect)
{
    return pointInCoordinates(pointX, pointY, rect.x, rect.y, rect.width, rect.height);
}

bool GxMath::pointInRectangle(double pointX, double pointY, const kit::Rectangle& rect)
{
    return pointX >= rect.x && pointX <= rect.right() && pointY >= rect.y && pointY <= rect.bottom();
}

std::int32_t GxMath::maxAdd(std::int32_t value, std::int32_t amount, std::int32_t max, std::int32_t min)
{
    // Summed in 64 bits, so adding 1 to 2147483647 is limited by max instead of overflowing.
    const std::int64_t sum = static_cast<std::int64_t>(value) + amount;
    if (sum > max)
        return max;
    if (sum < min)
        return min;
    return static_cast<std::int32_t>(sum);
}

std::int32_t GxMath::wrap(std::int32_t value, std::int32_t min, std::int32_t max)
{
    std::int64_t lo = min, hi = max;
    if (hi < lo)
        std::swap(lo, hi);
    // Both ends belong to the range, hence the 1. The width is therefore at least 1 and the
    // remainder below never divides by zero.
    const std::int64_t width = hi - lo + 1;
    std::int64_t v = value;
    // Lifts the value by whole widths first, because % keeps the sign of a negative dividend. For
    // -5 in [0, 3] the lift is (5 / 4 + 1) * 4 = 8, which gives 3.
    if (v < lo)
        v += ((lo - v) / width + 1) * width;
    return static_cast<std::int32_t>(lo + (v - lo) % width);
}

double GxMath::remapToRange(double value, double fromStart, double fromEnd, double toStart, double toEnd)
{
    // The source ends must differ, since their difference is the divisor. The result is not
    // limited to the target range: 15 from 0..10 to 100..200 gives 250.
    return (value - fromStart) * ((toEnd - toStart) / (fromEnd - fromStart)) + toStart;
}

double GxMath::vectorLength(double dx, double dy)
{
    return std::sqrt(dx * dx + dy * dy);
}

std::int32_t GxMath::getDecimals(double value)
{
    const std::string text = core::formatNumber(value);
    const auto dot = text.find('.');
    if (dot == std::string::npos)
        return 0;
    // For "1.25" the size is 4 and the dot is at 1, which leaves 2.
    return static_cast<std::int32_t>(text.size() - dot - 1);
}

bool GxMath::equal(double a, double b, double diff)
{
    return std::fabs(a - b) <= diff;
}

double GxMath::fastSin(double angle)
{
    // Multiplying by 1 / pi turns radians into half turns, so the polynomials below only have to
    // cover -1 to 1.
    double n = angle * 0.3183098862;
    if (n > 1)
        n -= foldHalfTurns(n);
    else if (n < -1)
        n += foldHalfTurns(-n);
    // The polynomial gives 0 at n = 0 and n = 1 and exactly 1 at n = 0.5. The negative branch is
    // its mirror image, so the sine stays odd; a change to one needs the same change in the other.
    if (n > 0)
        return n * (3.1 + n * (0.5 + n * (-7.2 + n * 3.6)));
    return n * (3.1 - n * (0.5 + n * (7.2 + n * 3.6)));
}

double GxMath::fastCos(double angle)
{
    // The cosine is the sine a quarter turn (pi / 2) ahead, so it shares the approximation error.
    return fastSin(angle + 1.570796327);
}

double GxMath::sinh(double value)
{
    return (std::exp(value) - std::exp(-value)) * 0.5;
}

std::int32_t GxMath::absInt(std::int32_t value)
{
    // Negating this value would overflow a signed integer, which is undefined behaviour.
    if (value == std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::max();
    return value > 0 ? value : -value;
}

namespace
{
// Squared distance from the sprite's origin point to (x, y).
double squaredDistance(const GxSprite& sprite, double toX, double toY)
{
    const double dx = sprite.x + sprite.origin->x - toX;
    const double dy = sprite.y + sprite.origin->y - toY;
    return dx * dx + dy * dy;
}

bool within(double squared, double distance, bool includeEqual)
{
    return includeEqual ? squared <= distance * distance : squared < distance * distance;
}
} // namespace

bool GxMath::mouseInGxRect(bool useWorldCoords, const GxRect* rect)
{
    // No rectangle means no restriction, so this comes before the mouse check and holds even
    // without a mouse.
    if (rect == nullptr)
        return true;
    if (!GxG::mouse)
        return false;
    return useWorldCoords ? pointInGxRect(GxG::mouse->x, GxG::mouse->y, *rect)
                          : pointInGxRect(GxG::mouse->screenX, GxG::mouse->screenY, *rect);
}

std::int32_t GxMath::distanceBetween(const GxSprite& spriteA, const GxSprite& spriteB)
{
    return core::toInt32(
        std::sqrt(squaredDistance(spriteA, spriteB.x + spriteB.origin->x, spriteB.y + spriteB.origin->y)));
}

bool GxMath::isDistanceWithin(const GxSprite& spriteA, const GxSprite& spriteB, double distance, bool includeEqual)
{
    return within(squaredDistance(spriteA, spriteB.x + spriteB.origin->x, spriteB.y + spriteB.origin->y), distance,
                  includeEqual);
}

std::int32_t GxMath::distanceToPoint(const GxSprite& sprite, GxPoint* target)
{
    const double squared = squaredDistance(sprite, target->x, target->y);
    target->putWeak();
    return core::toInt32(std::sqrt(squared));
}

bool GxMath::isDistanceToPointWithin(const GxSprite& sprite, GxPoint* target, double distance, bool includeEqual)
{
    const double squared = squaredDistance(sprite, target->x, target->y);
    target->putWeak();
    return within(squared, distance, includeEqual);
}

std::int32_t GxMath::distanceToMouse(const GxSprite& sprite)
{
    // Without a mouse the distance is 0, the same as a mouse right on the origin point. The
    // "within" variant answers false in that case.
    if (!GxG::mouse)
        return 0;
    return core::toInt32(std::sqrt(squaredDistance(sprite, GxG::mouse->screenX, GxG::mouse->screenY)));
}

bool GxMath::isDistanceToMouseWithin(const GxSprite& sprite, double distance, bool includeEqual)
{
    if (!GxG::mouse)
        return false;
    return within(squaredDistance(sprite, GxG::mouse->screenX, GxG::mouse->screenY), distance, includeEqual);
}

std::int32_t GxMath::distanceToTouch(const GxSprite& sprite, const GxTouch& touch)
{
    return core::toInt32(std::sqrt(squaredDistance(sprite, touch.screenX, touch.screenY)));
}

bool GxMath::isDistanceToTouchWithin(const GxSprite& sprite, const GxTouch& touch, double distance, bool includeEqual)
{
    return within(squaredDistance(sprite, touch.screenX, touch.screenY), distance, includeEqual);
}
