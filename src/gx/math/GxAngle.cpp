/*
 * Converts angles between units, folds them into a single turn and measures directions with atan2.
 * The angleBetween functions subtract source from target, so the result points toward the target,
 * and inUnit turns it into degrees on request. The mouse and touch variants borrow a pooled point
 * for the screen position and give it back before returning. The Cartesian and polar conversions
 * are inverses of one another and take or give degrees whatever the flags elsewhere.
 */
#include "gx/math/GxAngle.h"

#include "gx/GxG.h"
#include "gx/GxObject.h"
#include "gx/GxSprite.h"
#include "gx/input/mouse/GxMouse.h"
#include "gx/input/touch/GxTouch.h"
#include "gx/math/GxPoint.h"

#include <cmath>
#include <limits>
#include <numbers>

double GxAngle::get_TO_DEG()
{
    return 180 / std::numbers::pi;
}

double GxAngle::get_TO_RAD()
{
    return std::numbers::pi / 180;
}

double GxAngle::wrapAngle(double angle)
{
    // Whole turns one at a time would never end for infinities and hardly for huge values; fmod is exact,
    // so it leaves the same remainder the repeated steps would.
    if (!std::isfinite(angle))
        return std::numeric_limits<double>::quiet_NaN();
    // Exactly 360 skips fmod and the loop brings it to 0. An angle of 540 leaves 180 here, which
    // the loop then returns as it is.
    if (std::fabs(angle) > 360)
        angle = std::fmod(angle, 360);
    // The angle is now within one turn of zero, so one correction is enough: 350 becomes -10, and
    // -270 becomes 90.
    while (true)
    {
        if (angle > 180)
            angle -= 360;
        else if (angle < -180)
            angle += 360;
        else
            return angle;
    }
}

double GxAngle::asDegrees(double radians)
{
    return radians * get_TO_DEG();
}

double GxAngle::asRadians(double degrees)
{
    return degrees * get_TO_RAD();
}

double GxAngle::angleFromFacing(std::int32_t facing, bool asDegrees)
{
    double degrees = 0;
    // Up is negative because y grows downward. Combined bits give the diagonals, so up and left
    // (0x0101) is -135. Right alone (0x0010) has no case and gets its 0 from the default.
    switch (facing)
    {
    case 0x0001:
        degrees = 180;
        break;
    case 0x0100:
        degrees = -90;
        break;
    case 0x0101:
        degrees = -135;
        break;
    case 0x0110:
        degrees = -45;
        break;
    case 0x1000:
        degrees = 90;
        break;
    case 0x1001:
        degrees = 135;
        break;
    case 0x1010:
        degrees = 45;
        break;
    default:
        break;
    }
    return asDegrees ? degrees : degrees * get_TO_RAD();
}

GxPoint* GxAngle::getCartesianCoords(double radius, double angle, GxPoint* point)
{
    if (point == nullptr)
        point = GxPoint::get();
    point->set_x(radius * std::cos(angle * get_TO_RAD()));
    point->set_y(radius * std::sin(angle * get_TO_RAD()));
    return point;
}

GxPoint* GxAngle::getPolarCoords(double x, double y, GxPoint* point)
{
    if (point == nullptr)
        point = GxPoint::get();
    point->set_x(std::sqrt(x * x + y * y));
    // atan2 picks the quadrant from both signs and gives 0 for the origin, so a zero vector needs
    // no check.
    point->set_y(std::atan2(y, x) * get_TO_DEG());
    return point;
}

namespace
{
double inUnit(double radians, bool asDegrees)
{
    return asDegrees ? radians * GxAngle::get_TO_DEG() : radians;
}
} // namespace

double GxAngle::angleBetween(const GxSprite& spriteA, const GxSprite& spriteB, bool asDegrees)
{
    const double dx = (spriteB.x + spriteB.origin->x) - (spriteA.x + spriteA.origin->x);
    const double dy = (spriteB.y + spriteB.origin->y) - (spriteA.y + spriteA.origin->y);
    return inUnit(std::atan2(dy, dx), asDegrees);
}

double GxAngle::angleBetweenPoint(const GxSprite& sprite, GxPoint* target, bool asDegrees)
{
    const double dx = target->x - (sprite.x + sprite.origin->x);
    const double dy = target->y - (sprite.y + sprite.origin->y);
    // Both coordinates must be read before this, since a weak target may be reused once it is back
    // in the pool.
    target->putWeak();
    return inUnit(std::atan2(dy, dx), asDegrees);
}

double GxAngle::angleBetweenMouse(GxObject* object, bool asDegrees)
{
    // Checked before a point is taken from the pool, so the early return has nothing to give back.
    if (object == nullptr || !GxG::mouse)
        return 0;
    GxPoint* p = object->getScreenPosition(GxPoint::get());
    const double dx = GxG::mouse->screenX - p->x;
    const double dy = GxG::mouse->screenY - p->y;
    p->put();
    return inUnit(std::atan2(dy, dx), asDegrees);
}

double GxAngle::angleBetweenTouch(GxObject& object, const GxTouch& touch, bool asDegrees)
{
    GxPoint* p = object.getScreenPosition(GxPoint::get());
    const double dx = touch.screenX - p->x;
    const double dy = touch.screenY - p->y;
    p->put();
    return inUnit(std::atan2(dy, dx), asDegrees);
}
