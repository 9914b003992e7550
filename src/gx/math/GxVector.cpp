/*
 * Does 2-D vector arithmetic on top of the pooled point. Methods that change the vector write
 * through set_x and set_y, so subclasses see the change, and return the vector for chaining; the
 * ones ending in New work on a pooled clone that the caller must put back. Products, lengths and
 * the zero test are the base for projection, bouncing and line intersection. Some methods keep
 * interim values in shared scratch vectors, so they must not run on two threads at once.
 */
#include "gx/math/GxVector.h"

#include "core/Number.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace
{
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
}

GxVector* GxVector::get(double x, double y)
{
    GxVector* vector = get_pool().get();
    vector->set(x, y);
    // Without this put() would treat the lent vector as already returned.
    vector->_inPool = false;
    return vector;
}

GxPool<GxVector>& GxVector::get_pool()
{
    static auto* pool = new GxPool<GxVector>();
    return *pool;
}

// ratio(), dotProdWithNormalizing() and bounceWithFriction() overwrite this vector, so none of
// their operands may live in it.
GxVector& GxVector::scratch1()
{
    static auto* vector = new GxVector();
    return *vector;
}

GxVector& GxVector::scratch2()
{
    static auto* vector = new GxVector();
    return *vector;
}

GxVector& GxVector::scratch3()
{
    static auto* vector = new GxVector();
    return *vector;
}

GxVector::GxVector(double initialX, double initialY) : GxPoint(initialX, initialY) {}

void GxVector::put()
{
    if (_inPool)
        return;
    // Marks the vector before handing it over, so a second put() stops at the check above. Vectors
    // have a pool of their own, apart from plain points.
    _inPool = true;
    get_pool().putUnsafe(this);
}

GxVector* GxVector::set(double newX, double newY)
{
    set_x(newX);
    set_y(newY);
    return this;
}

GxVector* GxVector::scale(double k)
{
    set_x(x * k);
    set_y(y * k);
    return this;
}

GxVector* GxVector::clone(GxVector* target) const
{
    if (target == nullptr)
        target = get(0, 0);
    target->set_x(x);
    target->set_y(y);
    return target;
}

GxVector* GxVector::scaleNew(double k) const
{
    return clone()->scale(k);
}

GxVector* GxVector::addNew(GxVector* v) const
{
    GxVector* copy = clone();
    // Goes through GxPoint, so a weak v returns to its pool here and must not be used afterwards.
    copy->addPoint(v);
    return copy;
}

GxVector* GxVector::subtractNew(GxVector* v) const
{
    GxVector* copy = clone();
    copy->subtractPoint(v);
    return copy;
}

GxVector* GxVector::negateNew() const
{
    return clone()->negate();
}

GxVector* GxVector::rightNormal(GxVector* target) const
{
    // A quarter turn in the positive sense of rotateWithTrig: (3, 4) becomes (-4, 3), while
    // leftNormal gives (4, -3).
    return targetOrNew(target)->set(-y, x);
}

GxVector* GxVector::leftNormal(GxVector* target) const
{
    return targetOrNew(target)->set(y, -x);
}

GxVector* GxVector::projectTo(const GxVector& v, GxVector* target) const
{
    const double d = dotProduct(v);
    const double s = v.x * v.x + v.y * v.y;
    // Dividing by the squared length lets v have any length: (3, 4) onto (2, 0) gives d 6 and s 4,
    // so (3, 0). A zero v gives NaN coordinates.
    return targetOrNew(target)->set(v.x * d / s, v.y * d / s);
}

GxVector* GxVector::projectToNormalized(const GxVector& v, GxVector* target) const
{
    const double d = dotProduct(v);
    // Without the division v must have length 1; (2, 0) in place of (1, 0) would give a result
    // four times too long.
    return targetOrNew(target)->set(v.x * d, v.y * d);
}

GxVector* GxVector::findIntersection(const GxVector& a, const GxVector& b, const GxVector& v, GxVector* target) const
{
    // t says how far along this vector, starting at a, the line through b in direction v is met.
    // With a (0, 0), this (4, 0), b (2, -1) and v (0, 2), t is -4 / -8 = 0.5 and the point is (2,
    // 0).
    const double t = ratio(a, b, v);
    target = targetOrNew(target);
    if (std::isnan(t))
        return target->set(NaN, NaN);
    return target->set(a.x + t * x, a.y + t * y);
}

GxVector* GxVector::findIntersectionInBounds(const GxVector& a, const GxVector& b, const GxVector& v,
                                             GxVector* target) const
{
    target = targetOrNew(target);
    const double t1 = ratio(a, b, v);
    // The same question seen from the other segment, with the roles of a and b swapped.
    const double t2 = v.ratio(b, a, *this);
    // Each segment leaves out its start and includes its end, so a crossing exactly at a or b does
    // not count.
    if (!std::isnan(t1) && !std::isnan(t2) && t1 > 0 && t1 <= 1 && t2 > 0 && t2 <= 1)
        return target->set(a.x + t1 * x, a.y + t1 * y);
    return target->set(NaN, NaN);
}

GxVector* GxVector::zero()
{
    set_y(0);
    set_x(0);
    return this;
}

GxVector* GxVector::normalize()
{
    // A vector this short has no usable direction, and the check also avoids dividing by zero.
    if (isZero())
        return this;
    return scale(1 / get_length());
}

GxVector* GxVector::negate()
{
    set_x(-x);
    set_y(-y);
    return this;
}

GxVector* GxVector::rotateByRadians(double radians)
{
    return rotateWithTrig(std::sin(radians), std::cos(radians));
}

GxVector* GxVector::rotateByDegrees(double degrees)
{
    return rotateByRadians(degrees * (std::numbers::pi / 180));
}

GxVector* GxVector::rotateWithTrig(double sine, double cosine)
{
    // Both lines below need the old pair, and set_x has already replaced x when y is computed.
    const double oldX = x, oldY = y;
    set_x(oldX * cosine - oldY * sine);
    set_y(oldX * sine + oldY * cosine);
    return this;
}

GxVector* GxVector::truncate(double max)
{
    if (isZero())
        return this;
    const double length = get_length();
    // A NaN max gives NaN coordinates, as a plain minimum would.
    set_length(std::isnan(max) || max < length ? max : length);
    return this;
}

GxVector* GxVector::bounce(const GxVector& normal, double coefficient)
{
    // normal must have length 1. For (3, 4) against (0, -1) with coefficient 1, d is 2 * -4 = -8
    // and the result is (3, -4); coefficient 0 leaves (3, 0), a slide along the surface.
    const double d = (1 + coefficient) * dotProduct(normal);
    set_x(x - d * normal.x);
    set_y(y - d * normal.y);
    return this;
}

GxVector* GxVector::bounceWithFriction(const GxVector& normal, double coefficient, double friction)
{
    // The surface direction and both projections are needed at the same time, hence three separate
    // scratch vectors.
    GxVector& surface = scratch3();
    surface.set(-normal.y, normal.x);
    const GxVector* p1 = projectToNormalized(surface, &scratch1());
    const GxVector* p2 = projectToNormalized(normal, &scratch2());
    // The part along the surface is scaled by friction, so 1 keeps it whole, and the part along
    // the normal is reversed. (3, 4) against (0, -1) with coefficient 1 and friction 0.5 gives
    // (1.5, -4).
    set_x(p1->x * friction - p2->x * coefficient);
    set_y(p1->y * friction - p2->y * coefficient);
    return this;
}

double GxVector::dotProduct(const GxVector& v) const
{
    return x * v.x + y * v.y;
}

double GxVector::dotProdWithNormalizing(const GxVector& v) const
{
    GxVector& normalized = scratch1();
    // Normalizes a copy, since v itself must stay as it is.
    v.clone(&normalized)->normalize();
    return dotProduct(normalized);
}

double GxVector::crossProductLength(const GxVector& v) const
{
    return x * v.y - y * v.x;
}

double GxVector::perpProduct(const GxVector& v) const
{
    // The negative of crossProductLength: (1, 0) with (0, 1) gives -1 here and 1 there.
    return y * v.x - x * v.y;
}

bool GxVector::isPerpendicular(const GxVector& v) const
{
    // The bound does not scale with the lengths, so a zero vector counts as perpendicular, and
    // likewise as parallel, to any finite one.
    return std::fabs(dotProduct(v)) < EPSILON_SQUARED;
}

bool GxVector::isParallel(const GxVector& v) const
{
    return std::fabs(crossProductLength(v)) < EPSILON_SQUARED;
}

bool GxVector::isZero() const
{
    return std::fabs(x) < EPSILON && std::fabs(y) < EPSILON;
}

bool GxVector::isNormalized() const
{
    // Compares the squared length with 1, which saves the root.
    return std::fabs(x * x + y * y - 1) < EPSILON_SQUARED;
}

bool GxVector::isValid() const
{
    return std::isfinite(x) && std::isfinite(y);
}

double GxVector::ratio(const GxVector& a, const GxVector& b, const GxVector& v) const
{
    // Parallel lines have no single crossing and would make the divisor below vanish; callers test
    // for NaN.
    if (isParallel(v) || get_lengthSquared() < EPSILON_SQUARED || v.get_lengthSquared() < EPSILON_SQUARED)
        return NaN;
    GxVector& between = scratch1();
    between.set_x(b.x);
    between.set_y(b.y);
    between.set_x(between.x - a.x);
    between.set_y(between.y - a.y);
    // Solves a + t * this = b + s * v for t: the product with v cancels the unknown s.
    return between.perpProduct(v) / perpProduct(v);
}

double GxVector::radiansBetween(const GxVector& v) const
{
    // Gives 0 to pi without telling the side. If either vector is zero, the division gives NaN.
    return std::acos(dotProduct(v) / (v.get_length() * get_length()));
}

double GxVector::degreesBetween(const GxVector& v) const
{
    return radiansBetween(v) * (180 / std::numbers::pi);
}

std::int32_t GxVector::sign(const GxVector& a, const GxVector& b) const
{
    // Tells on which side of the line from a to b this point lies: for (0, 0) with a (1, 0) and b
    // (0, 1) the result is 1, and swapping a and b gives -1. A point on the line gives 0.
    const double c = (a.x - x) * (b.y - y) - (a.y - y) * (b.x - x);
    if (c == 0)
        return 0;
    return core::roundInt(c / std::fabs(c));
}

double GxVector::dist(const GxVector& v) const
{
    return std::sqrt(distSquared(v));
}

double GxVector::distSquared(const GxVector& v) const
{
    const double dx = v.x - x, dy = v.y - y;
    return dx * dx + dy * dy;
}

double GxVector::get_dx() const
{
    return isZero() ? 0 : x / get_length();
}

double GxVector::get_dy() const
{
    return isZero() ? 0 : y / get_length();
}

double GxVector::get_length() const
{
    return std::sqrt(x * x + y * y);
}

double GxVector::set_length(double length)
{
    // A zero vector has no direction to stretch, so it stays as it is although the requested
    // length is returned.
    if (isZero())
        return length;
    // The angle is taken before set_x changes x. A negative length turns the vector round.
    const double theta = std::atan2(y, x);
    set_x(length * std::cos(theta));
    set_y(length * std::sin(theta));
    return length;
}

double GxVector::get_degrees() const
{
    return get_radians() * (180 / std::numbers::pi);
}

double GxVector::set_degrees(double degrees)
{
    set_radians(degrees * (std::numbers::pi / 180));
    return degrees;
}

double GxVector::get_radians() const
{
    return isZero() ? 0 : std::atan2(y, x);
}

double GxVector::set_radians(double radians)
{
    // Read first, because set_x would alter it: (3, 4) turned to 0 radians becomes (5, 0).
    const double length = get_length();
    set_x(length * std::cos(radians));
    set_y(length * std::sin(radians));
    return radians;
}
