/*
 * A mutable 2D point recycled through a shared pool. get hands one out and put takes it back,
 * while weak marks a point as temporary, so that the method receiving it as an argument releases
 * it with putWeak after reading it. Changes go through the virtual setters, which lets a subclass
 * react to them. Most mutators return the point itself for chaining.
 */
#include "gx/math/GxPoint.h"

#include "gx/math/GxMath.h"
#include "gx/math/GxRect.h"
#include "gx/util/GxStringUtil.h"
#include "gx/util/LabelValuePair.h"

#include "core/Number.h"

#include <cmath>
#include <numbers>

GxPoint* GxPoint::get(double x, double y)
{
    GxPoint* point = get_pool().get();
    point->set(x, y);
    // From here put accepts the point again; while the flag is set, put returns without doing
    // anything.
    point->_inPool = false;
    return point;
}

GxPoint* GxPoint::weak(double x, double y)
{
    GxPoint* point = get(x, y);
    point->_weak = true;
    return point;
}

GxPool<GxPoint>& GxPoint::get_pool()
{
    // Never destroyed, so objects that still hold points at exit never reach a dead pool.
    static auto* pool = new GxPool<GxPoint>();
    return *pool;
}

GxPoint::GxPoint(double initialX, double initialY)
{
    // Virtual calls from a constructor stay in this class, so a subclass's setters see nothing yet.
    set(initialX, initialY);
}

// A held point ignores put for good, so its owner keeps it even if other code tries to release it.
GxPoint::GxPoint(Held, double initialX, double initialY) : GxPoint(initialX, initialY)
{
    _held = true;
}

void GxPoint::put()
{
    // Stops a second put from entering the same point twice, which could hand it to two users at
    // once.
    if (_inPool || _held)
        return;
    // Cleared so that the next user of the point doesn't receive it as weak and lose it to the
    // first putWeak.
    _weak = false;
    _inPool = true;
    get_pool().putUnsafe(this);
}

void GxPoint::putWeak()
{
    if (_weak)
        put();
}

GxPoint* GxPoint::set(double newX, double newY)
{
    set_x(newX);
    set_y(newY);
    return this;
}

double GxPoint::set_x(double value)
{
    return x = value;
}

double GxPoint::set_y(double value)
{
    return y = value;
}

// The setters run one after the other without set, so on a GxCallbackPoint the x and y callbacks
// run but the xy callback does not. The other arithmetic methods behave likewise.
GxPoint* GxPoint::add(double dx, double dy)
{
    set_x(x + dx);
    set_y(y + dy);
    return this;
}

GxPoint* GxPoint::subtract(double dx, double dy)
{
    set_x(x - dx);
    set_y(y - dy);
    return this;
}

GxPoint* GxPoint::addPoint(GxPoint* point)
{
    set_x(x + point->x);
    set_y(y + point->y);
    point->putWeak();
    return this;
}

GxPoint* GxPoint::subtractPoint(GxPoint* point)
{
    set_x(x - point->x);
    set_y(y - point->y);
    point->putWeak();
    return this;
}

GxPoint* GxPoint::scale(double k)
{
    set_x(x * k);
    set_y(y * k);
    return this;
}

GxPoint* GxPoint::copyFrom(GxPoint* point)
{
    set_x(point->x);
    set_y(point->y);
    // Released only after both reads; a caller must not use a weak argument again after passing it
    // in.
    point->putWeak();
    return this;
}

GxPoint* GxPoint::copyTo(GxPoint* point) const
{
    if (point == nullptr)
        point = get();
    // Uses the target's setters, so a target that is a callback point reports the change.
    point->set_x(x);
    point->set_y(y);
    return point;
}

GxPoint* GxPoint::floor()
{
    set_x(core::floorInt(x));
    set_y(core::floorInt(y));
    return this;
}

GxPoint* GxPoint::ceil()
{
    set_x(core::ceilInt(x));
    set_y(core::ceilInt(y));
    return this;
}

GxPoint* GxPoint::round()
{
    set_x(core::roundInt(x));
    set_y(core::roundInt(y));
    return this;
}

// Turns the offset from the pivot and adds the pivot back. The fast sine and cosine make it
// approximate: (1, 0) turned by 90 around (0, 0) lands close to (0, 1), and repeated turns add up
// their error.
GxPoint* GxPoint::rotate(GxPoint* pivot, double degrees)
{
    const double radians = (std::numbers::pi / 180) * degrees;
    const double sn = GxMath::fastSin(radians);
    const double cs = GxMath::fastCos(radians);
    // Both offsets are taken before the setters run, because the new y still depends on the old x.
    const double dx = x - pivot->x;
    const double dy = y - pivot->y;
    set_x(cs * dx - sn * dy + pivot->x);
    set_y(sn * dx + cs * dy + pivot->y);
    pivot->putWeak();
    return this;
}

GxPoint* GxPoint::transform(const kit::Matrix& matrix)
{
    // Both results are computed from the old coordinates before either is stored.
    const double newX = matrix.a * x + matrix.c * y + matrix.tx;
    const double newY = matrix.b * x + matrix.d * y + matrix.ty;
    set(newX, newY);
    return this;
}

bool GxPoint::inCoords(double xPos, double yPos, double width, double height) const
{
    return GxMath::pointInCoordinates(x, y, xPos, yPos, width, height);
}

bool GxPoint::inRect(const GxRect& rect) const
{
    return GxMath::pointInGxRect(x, y, rect);
}

double GxPoint::distanceTo(GxPoint* point)
{
    const double dx = x - point->x;
    const double dy = y - point->y;
    point->putWeak();
    return std::sqrt(dx * dx + dy * dy);
}

// Degrees measured from straight up, clockwise on screen: up is 0, right 90, down 180 and left
// -90. Coinciding points give 0.
double GxPoint::angleBetween(GxPoint* point)
{
    const double dx = point->x - x;
    const double dy = point->y - y;
    double angle = 0;
    // NaN compares unequal to 0, so a NaN difference takes the approximation below.
    if (dx != 0 || dy != 0)
    {
        // A ratio of the differences replaces atan2. It matches on the axes and diagonals and is a
        // few degrees off at most between them: a true 30 degrees comes out near 33.
        const double c1 = std::numbers::pi * 0.25;
        const double ay = std::fabs(dy);
        if (dx >= 0)
            angle = c1 - c1 * ((dx - ay) / (dx + ay));
        else
            angle = 3 * c1 - c1 * ((dx + ay) / (ay - dx));
        if (dy < 0)
            angle = -angle;
        angle = (180 / std::numbers::pi) * angle;
        // Moves zero from right to up and keeps the result within -180 to 180: left is 180 here
        // and becomes -90, down is 90 and becomes 180.
        if (angle > 90)
            angle = angle - 270;
        else
            angle = angle + 90;
    }
    point->putWeak();
    return angle;
}

bool GxPoint::equals(GxPoint* point)
{
    // Compared per coordinate with the default tolerance of 1e-7, so small rounding differences
    // still count as equal. NaN equals nothing.
    const bool same = GxMath::equal(x, point->x) && GxMath::equal(y, point->y);
    point->putWeak();
    return same;
}

std::string GxPoint::toString() const
{
    return GxStringUtil::getDebugString({LabelValuePair::weak("x", x), LabelValuePair::weak("y", y)});
}

GxPoint* GxPoint::copyFromFlash(const kit::Point& flashPoint)
{
    set_x(flashPoint.x);
    set_y(flashPoint.y);
    return this;
}

kit::Point GxPoint::copyToFlash() const
{
    return kit::Point{x, y};
}

kit::Point& GxPoint::copyToFlash(kit::Point& flashPoint) const
{
    flashPoint.x = x;
    flashPoint.y = y;
    return flashPoint;
}

kit::Point& GxPoint::addToFlash(kit::Point& flashPoint) const
{
    flashPoint.x += x;
    flashPoint.y += y;
    return flashPoint;
}

// Takes this point away from the argument, which is changed and returned; this point stays as it
// was.
kit::Point& GxPoint::subtractFromFlash(kit::Point& flashPoint) const
{
    flashPoint.x -= x;
    flashPoint.y -= y;
    return flashPoint;
}
