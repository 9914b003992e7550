/*
 * Keeps a rectangle as a corner and a size, and derives the right and bottom edges when they are
 * needed. Methods that change it return the same object, so calls can be chained. Those that take
 * another pooled object first read what they need into locals or their own fields and only then
 * call putWeak(), because a returned object may be lent out again. Results such as a union are
 * computed as edges and turned back into a size at the end.
 */
#include "gx/math/GxRect.h"

#include "gx/math/GxMath.h"
#include "gx/math/GxPoint.h"
#include "gx/util/GxStringUtil.h"
#include "gx/util/LabelValuePair.h"

#include "core/Number.h"

#include <algorithm>

GxRect* GxRect::get(double x, double y, double width, double height)
{
    GxRect* rect = get_pool().get();
    rect->set(x, y, width, height);
    // Cleared on each loan; otherwise put() would take the rectangle for one already returned and
    // ignore it.
    rect->_inPool = false;
    return rect;
}

GxRect* GxRect::weak(double x, double y, double width, double height)
{
    GxRect* rect = get(x, y, width, height);
    rect->_weak = true;
    return rect;
}

GxPool<GxRect>& GxRect::get_pool()
{
    // Never destroyed, so objects that still hold rectangles at exit never reach a dead pool.
    static auto* pool = new GxPool<GxRect>();
    return *pool;
}

GxRect::GxRect(double initialX, double initialY, double initialWidth, double initialHeight)
    : x(initialX), y(initialY), width(initialWidth), height(initialHeight)
{
}

GxRect::GxRect(Held, double initialX, double initialY, double initialWidth, double initialHeight)
    : GxRect(initialX, initialY, initialWidth, initialHeight)
{
    _held = true;
}

void GxRect::put()
{
    // Entering the pool twice could lend one rectangle to two owners, and a held one is freed
    // along with its owner.
    if (_inPool || _held)
        return;
    // Cleared here so that the next get() does not hand out a rectangle still marked weak.
    _weak = false;
    _inPool = true;
    get_pool().putUnsafe(this);
}

void GxRect::putWeak()
{
    if (_weak)
        put();
}

double GxRect::set_left(double value)
{
    // The width needs the old x, so it changes first. With x 10 and width 20, a left edge of 15
    // gives width 15 and the right edge stays at 30; a left edge of 40 gives width -10.
    width -= value - x;
    x = value;
    return value;
}

double GxRect::set_right(double value)
{
    width = value - x;
    return value;
}

double GxRect::set_top(double value)
{
    // As in set_left, the height must be corrected before y is overwritten.
    height -= value - y;
    y = value;
    return value;
}

double GxRect::set_bottom(double value)
{
    height = value - y;
    return value;
}

GxRect* GxRect::set(double newX, double newY, double newWidth, double newHeight)
{
    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
    return this;
}

GxRect* GxRect::setSize(double newWidth, double newHeight)
{
    width = newWidth;
    height = newHeight;
    return this;
}

GxRect* GxRect::setPosition(double newX, double newY)
{
    x = newX;
    y = newY;
    return this;
}

GxRect* GxRect::offset(double dx, double dy)
{
    x += dx;
    y += dy;
    return this;
}

GxRect* GxRect::copyFrom(GxRect* rect)
{
    set(rect->x, rect->y, rect->width, rect->height);
    rect->putWeak();
    return this;
}

GxRect* GxRect::floor()
{
    // Each field is rounded by itself, not the edges: x 1.5 with width 2.5 becomes 1 and 2, which
    // moves the right edge from 4 to 3.
    return set(core::floorInt(x), core::floorInt(y), core::floorInt(width), core::floorInt(height));
}

GxRect* GxRect::ceil()
{
    return set(core::ceilInt(x), core::ceilInt(y), core::ceilInt(width), core::ceilInt(height));
}

GxRect* GxRect::round()
{
    return set(core::roundInt(x), core::roundInt(y), core::roundInt(width), core::roundInt(height));
}

GxRect* GxRect::union_(GxRect* rect)
{
    // An empty rectangle still counts as a place: (0, 0, 0, 0) joined with (5, 5, 1, 1) gives (0,
    // 0, 6, 6).
    const double minX = std::min(x, rect->x);
    const double minY = std::min(y, rect->y);
    const double maxX = std::max(x + width, rect->x + rect->width);
    const double maxY = std::max(y + height, rect->y + rect->height);
    rect->putWeak();
    return set(minX, minY, maxX - minX, maxY - minY);
}

GxRect* GxRect::unionWithPoint(GxPoint* point)
{
    const double minX = std::min(x, point->x);
    const double minY = std::min(y, point->y);
    const double maxX = std::max(x + width, point->x);
    const double maxY = std::max(y + height, point->y);
    point->putWeak();
    return set(minX, minY, maxX - minX, maxY - minY);
}

GxRect* GxRect::fromTwoPoints(GxPoint* point1, GxPoint* point2)
{
    // The corners may come in any order and the old fields play no part: (8, 2) and (3, 6) give x
    // 3, y 2, width 5, height 4.
    const double minX = std::min(point1->x, point2->x);
    const double minY = std::min(point1->y, point2->y);
    const double maxX = std::max(point1->x, point2->x);
    const double maxY = std::max(point1->y, point2->y);
    point1->putWeak();
    // If both arguments are the same weak point, the first call has already cleared its flag and
    // this one does nothing.
    point2->putWeak();
    return set(minX, minY, maxX - minX, maxY - minY);
}

GxRect* GxRect::copyTo(GxRect* rect) const
{
    rect->set(x, y, width, height);
    rect->putWeak();
    return rect;
}

bool GxRect::overlaps(GxRect* rect) const
{
    // On each axis both rectangles must start before the other ends. For (0, 0, 10, 10) and (10,
    // 0, 5, 5) the test 10 > 10 fails, so touching edges do not count.
    const bool result =
        rect->x + rect->width > x && x + width > rect->x && rect->y + rect->height > y && y + height > rect->y;
    rect->putWeak();
    return result;
}

bool GxRect::containsPoint(GxPoint* point) const
{
    const bool result = GxMath::pointInGxRect(point->x, point->y, *this);
    point->putWeak();
    return result;
}

bool GxRect::equals(GxRect* rect) const
{
    const bool result = GxMath::equal(x, rect->x) && GxMath::equal(y, rect->y) && GxMath::equal(width, rect->width) &&
                        GxMath::equal(height, rect->height);
    rect->putWeak();
    return result;
}

GxRect* GxRect::intersection(GxRect* rect, GxRect* result) const
{
    // A new result starts with four zeros, so without an overlap the caller gets an empty
    // rectangle, which it must put back itself.
    if (result == nullptr)
        result = get();
    const double x0 = std::max(rect->x, x);
    const double x1 = std::min(rect->x + rect->width, x + width);
    // Edges that merely touch count as no overlap. A caller that reuses result must reset it
    // beforehand to tell this case apart.
    if (x0 >= x1)
    {
        rect->putWeak();
        return result;
    }
    const double y0 = std::max(rect->y, y);
    const double y1 = std::min(rect->y + rect->height, y + height);
    if (y0 >= y1)
    {
        rect->putWeak();
        return result;
    }
    rect->putWeak();
    // The edges are already in locals, so result may be this very rectangle. (0, 0, 10, 10) with
    // (6, 4, 10, 10) gives (6, 4, 4, 6).
    return result->set(x0, y0, x1 - x0, y1 - y0);
}

std::string GxRect::toString() const
{
    return GxStringUtil::getDebugString({LabelValuePair::weak("x", x), LabelValuePair::weak("y", y),
                                         LabelValuePair::weak("w", width), LabelValuePair::weak("h", height)});
}

GxRect* GxRect::copyFromFlash(const kit::Rectangle& flashRect)
{
    return set(flashRect.x, flashRect.y, flashRect.width, flashRect.height);
}

kit::Rectangle GxRect::copyToFlash() const
{
    return kit::Rectangle{x, y, width, height};
}

kit::Rectangle& GxRect::copyToFlash(kit::Rectangle& flashRect) const
{
    flashRect.x = x;
    flashRect.y = y;
    flashRect.width = width;
    flashRect.height = height;
    return flashRect;
}
