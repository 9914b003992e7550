// A pooled axis-aligned rectangle. Like points, a rectangle from weak() goes back to its pool inside the first
// method that reads it as an argument. Width and height may be zero or negative; nothing normalises them.
#pragma once
#include "gx/util/GxPool.h"
#include "gx/util/IGxPooled.h"

#include "kit/Rectangle.h"

#include <string>

class GxPoint;

class GxRect : public IGxPooled
{
public:
    /// A rectangle lent by the pool; its owner returns it with put().
    [[nodiscard]] static GxRect* get(double x = 0, double y = 0, double width = 0, double height = 0);
    /// As get(), but the first method that receives it as an argument puts it back.
    [[nodiscard]] static GxRect* weak(double x = 0, double y = 0, double width = 0, double height = 0);
    /// The pool of rectangles; it lives for the whole run.
    [[nodiscard]] static GxPool<GxRect>& get_pool();

    /// A rectangle outside the pool; put() still accepts it, and then it must stay alive for the whole run.
    explicit GxRect(double x = 0, double y = 0, double width = 0, double height = 0);
    /// A rectangle inside its owner: put() leaves it alone, so it dies with the owner.
    GxRect(Held, double x, double y, double width, double height);
    GxRect(const GxRect&) = delete;
    GxRect& operator=(const GxRect&) = delete;

    /// Back to the pool once (a second call is ignored); the weak flag is cleared.
    void put() override;
    /// put() when this rectangle is weak; otherwise nothing.
    void putWeak();
    /// Nothing to free; subclasses override.
    void destroy() override {}

    /// Width or height is 0 (a negative size is not empty).
    [[nodiscard]] bool get_isEmpty() const { return width == 0 || height == 0; }
    [[nodiscard]] double get_left() const { return x; }
    /// Moves the left edge; the right edge stays.
    double set_left(double value);
    [[nodiscard]] double get_right() const { return x + width; }
    /// Moves the right edge; the left edge stays.
    double set_right(double value);
    [[nodiscard]] double get_top() const { return y; }
    /// Moves the top edge; the bottom edge stays.
    double set_top(double value);
    [[nodiscard]] double get_bottom() const { return y + height; }
    /// Moves the bottom edge; the top edge stays.
    double set_bottom(double value);

    GxRect* set(double x = 0, double y = 0, double width = 0, double height = 0);
    GxRect* setSize(double width, double height);
    GxRect* setPosition(double x, double y);
    GxRect* offset(double dx, double dy);
    /// Takes rect's fields; a weak rect goes back to its pool.
    GxRect* copyFrom(GxRect* rect);
    GxRect* floor();
    GxRect* ceil();
    /// floor(v + 0.5) per field: halves go upward.
    GxRect* round();
    /// Grows to cover rect too; a weak rect goes back. (`union` is a keyword.)
    GxRect* union_(GxRect* rect);
    /// Grows to cover point too; a weak point goes back.
    GxRect* unionWithPoint(GxPoint* point);
    /// The rectangle spanned by two corners; weak points go back.
    GxRect* fromTwoPoints(GxPoint* point1, GxPoint* point2);

    /// Writes this rectangle into rect (not null) and returns it; a weak rect goes back to its pool first.
    GxRect* copyTo(GxRect* rect) const;
    /// Strict overlap: rectangles that only touch do not overlap; a weak rect goes back.
    [[nodiscard]] bool overlaps(GxRect* rect) const;
    /// Edges count as inside; a weak point goes back.
    [[nodiscard]] bool containsPoint(GxPoint* point) const;
    /// All four fields within GxMath::EPSILON; a weak rect goes back.
    [[nodiscard]] bool equals(GxRect* rect) const;
    /// The overlap written into result (a new pooled one when null); with no overlap result keeps its values.
    /// A weak rect goes back; result never does.
    GxRect* intersection(GxRect* rect, GxRect* result = nullptr) const;
    /// "(x: 0 | y: 0 | w: 10 | h: 10)".
    [[nodiscard]] virtual std::string toString() const;

    GxRect* copyFromFlash(const kit::Rectangle& flashRect);
    /// A kit rectangle holding this rectangle's fields.
    [[nodiscard]] kit::Rectangle copyToFlash() const;
    /// Writes this rectangle's fields into flashRect; returns it.
    kit::Rectangle& copyToFlash(kit::Rectangle& flashRect) const;

    /// Handed out by weak(); cleared by put(). First, beside the pool's flags, as in GxPoint.
    bool _weak = false;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};
