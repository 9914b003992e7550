// A pooled 2-D point. A point from weak() goes back to its pool inside the first method that reads it as an
// argument, so `obj.method(GxPoint::weak(x, y))` leaks nothing; never use a weak point after passing it on.
#pragma once
#include "gx/util/GxPool.h"
#include "gx/util/IGxPooled.h"

#include "kit/Matrix.h"
#include "kit/Point.h"

#include <string>

class GxRect;

class GxPoint : public IGxPooled
{
public:
    /// A point lent by the pool at (x, y); its owner returns it with put().
    [[nodiscard]] static GxPoint* get(double x = 0, double y = 0);
    /// As get(), but the first method that receives it as an argument puts it back.
    [[nodiscard]] static GxPoint* weak(double x = 0, double y = 0);
    /// The pool of points; it lives for the whole run.
    [[nodiscard]] static GxPool<GxPoint>& get_pool();

    /// A point outside the pool; put() still accepts it, and then it must stay alive for the whole run.
    explicit GxPoint(double x = 0, double y = 0);
    /// A point inside its owner (a field of an object): put() leaves it alone, so it dies with the owner.
    GxPoint(Held, double x, double y);
    GxPoint(const GxPoint&) = delete;
    GxPoint& operator=(const GxPoint&) = delete;

    /// Back to the pool once (a second call is ignored); the weak flag is cleared. A held point stays.
    void put() override;
    /// put() when this point is weak; otherwise nothing.
    void putWeak();
    /// Nothing to free; subclasses with callbacks clear them.
    void destroy() override {}

    /// Writes x then y through the setters; returns this point.
    virtual GxPoint* set(double x = 0, double y = 0);
    virtual double set_x(double value);
    virtual double set_y(double value);

    GxPoint* add(double x = 0, double y = 0);
    GxPoint* subtract(double x = 0, double y = 0);
    /// Adds point's coordinates; a weak point goes back to its pool.
    GxPoint* addPoint(GxPoint* point);
    /// Subtracts point's coordinates; a weak point goes back to its pool.
    GxPoint* subtractPoint(GxPoint* point);
    virtual GxPoint* scale(double k);
    /// Takes point's coordinates; a weak point goes back to its pool.
    GxPoint* copyFrom(GxPoint* point);
    /// Writes this point's coordinates into point (a new pooled one when null) and returns it.
    GxPoint* copyTo(GxPoint* point = nullptr) const;
    GxPoint* floor();
    GxPoint* ceil();
    /// floor(v + 0.5) per coordinate: halves go upward.
    GxPoint* round();
    /// Turns about pivot by degrees (clockwise on screen) with the fast sine and cosine; a weak pivot goes back.
    GxPoint* rotate(GxPoint* pivot, double degrees);
    /// Maps this point through the matrix.
    GxPoint* transform(const kit::Matrix& matrix);

    /// Inside the rectangle given by coordinates, edges included.
    [[nodiscard]] bool inCoords(double xPos, double yPos, double width, double height) const;
    /// Inside rect, edges included; rect is not put back even when weak.
    [[nodiscard]] bool inRect(const GxRect& rect) const;
    /// Euclidean distance; a weak point goes back to its pool.
    [[nodiscard]] double distanceTo(GxPoint* point);
    /// Approximate direction to point in degrees: 0 up, 90 right, 180 down, -90 left; a weak point goes back.
    [[nodiscard]] double angleBetween(GxPoint* point);
    /// Both coordinates within GxMath::EPSILON; a weak point goes back.
    [[nodiscard]] bool equals(GxPoint* point);
    /// "(x: 1.5 | y: 2)".
    [[nodiscard]] virtual std::string toString() const;

    GxPoint* copyFromFlash(const kit::Point& flashPoint);
    /// A kit point holding this point's coordinates.
    [[nodiscard]] kit::Point copyToFlash() const;
    /// Writes this point's coordinates into flashPoint; returns it.
    kit::Point& copyToFlash(kit::Point& flashPoint) const;
    /// Adds this point's coordinates to flashPoint; returns it.
    kit::Point& addToFlash(kit::Point& flashPoint) const;
    /// Subtracts this point's coordinates from flashPoint; returns it.
    kit::Point& subtractFromFlash(kit::Point& flashPoint) const;

    /// Handed out by weak(); cleared by put(). Declared first so it sits beside the pool's flags instead of
    /// padding the point by a word: objects hold many points, and their size is memory a frame reads.
    bool _weak = false;
    /// Read freely; write only through set_x/set_y/set so that subclasses see every change.
    double x = 0;
    double y = 0;
};
