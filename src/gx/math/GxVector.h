// A 2-D vector: a point with vector algebra, pooled in a pool of its own. Vectors are never weak.
// Three static scratch vectors serve the operations that need temporaries; none of them is handed out.
#pragma once
#include "gx/math/GxPoint.h"
#include "gx/util/GxPool.h"

#include <cstdint>

class GxVector : public GxPoint
{
public:
    static constexpr double EPSILON = 1e-7;
    static constexpr double EPSILON_SQUARED = EPSILON * EPSILON;

    /// A vector lent by the pool at (x, y); its owner returns it with put().
    [[nodiscard]] static GxVector* get(double x = 0, double y = 0);
    /// The pool of vectors; it lives for the whole run.
    [[nodiscard]] static GxPool<GxVector>& get_pool();

    /// A vector outside the pool.
    explicit GxVector(double x = 0, double y = 0);

    /// Back to the vector pool once; a second call is ignored.
    void put() override;
    GxVector* set(double x = 0, double y = 0) override;
    GxVector* scale(double k) override;

    /// Copies x and y into target (a new pooled vector when null) and returns it.
    GxVector* clone(GxVector* target = nullptr) const;
    /// New pooled vectors; this one is unchanged.
    [[nodiscard]] GxVector* scaleNew(double k) const;
    [[nodiscard]] GxVector* addNew(GxVector* v) const;
    [[nodiscard]] GxVector* subtractNew(GxVector* v) const;
    [[nodiscard]] GxVector* negateNew() const;
    /// (-y, x) into target or a new pooled vector.
    GxVector* rightNormal(GxVector* target = nullptr) const;
    /// (y, -x) into target or a new pooled vector.
    GxVector* leftNormal(GxVector* target = nullptr) const;
    /// The projection onto v, into target or a new pooled vector; a zero v gives NaN coordinates.
    GxVector* projectTo(const GxVector& v, GxVector* target = nullptr) const;
    /// The projection onto v taken to be of length 1.
    GxVector* projectToNormalized(const GxVector& v, GxVector* target = nullptr) const;
    /// Where the line through a along this meets the line through b along v; (NaN, NaN) when parallel.
    GxVector* findIntersection(const GxVector& a, const GxVector& b, const GxVector& v,
                               GxVector* target = nullptr) const;
    /// As findIntersection, for the segments a..a+this and b..b+v; a meeting at a segment's start does not count.
    GxVector* findIntersectionInBounds(const GxVector& a, const GxVector& b, const GxVector& v,
                                       GxVector* target = nullptr) const;

    /// y = 0, then x = 0.
    GxVector* zero();
    /// Length 1; a zero vector stays as it is.
    GxVector* normalize();
    GxVector* negate();
    GxVector* rotateByRadians(double radians);
    GxVector* rotateByDegrees(double degrees);
    /// The rotation given by its sine and cosine (sine first).
    GxVector* rotateWithTrig(double sine, double cosine);
    /// Shortens to at most max; a zero vector stays as it is.
    GxVector* truncate(double max);
    /// Reflects off a surface with the given unit normal.
    GxVector* bounce(const GxVector& normal, double coefficient = 1);
    /// Reflects off a unit normal, keeping friction times the tangential part.
    GxVector* bounceWithFriction(const GxVector& normal, double coefficient = 1, double friction = 0);

    [[nodiscard]] double dotProduct(const GxVector& v) const;
    /// The dot product with v normalised (v itself is unchanged).
    [[nodiscard]] double dotProdWithNormalizing(const GxVector& v) const;
    [[nodiscard]] double crossProductLength(const GxVector& v) const;
    [[nodiscard]] double perpProduct(const GxVector& v) const;
    [[nodiscard]] bool isPerpendicular(const GxVector& v) const;
    [[nodiscard]] bool isParallel(const GxVector& v) const;
    /// Both coordinates below EPSILON in magnitude.
    [[nodiscard]] bool isZero() const;
    [[nodiscard]] bool isNormalized() const;
    /// Neither coordinate is NaN or infinite.
    [[nodiscard]] bool isValid() const;
    /// The multiple of this direction at which the line through a meets the line through b along v; NaN when
    /// parallel or either direction is (nearly) zero.
    [[nodiscard]] double ratio(const GxVector& a, const GxVector& b, const GxVector& v) const;
    /// The angle to v in [0, pi]; NaN when either has length 0.
    [[nodiscard]] double radiansBetween(const GxVector& v) const;
    [[nodiscard]] double degreesBetween(const GxVector& v) const;
    /// 1 or -1 by the side of the line from this point through a on which b lies; 0 on the line.
    [[nodiscard]] std::int32_t sign(const GxVector& a, const GxVector& b) const;
    [[nodiscard]] double dist(const GxVector& v) const;
    [[nodiscard]] double distSquared(const GxVector& v) const;

    /// x / length, 0 for a zero vector.
    [[nodiscard]] double get_dx() const;
    [[nodiscard]] double get_dy() const;
    [[nodiscard]] double get_length() const;
    /// Keeps the direction (a negative length turns it round); a zero vector stays as it is.
    double set_length(double length);
    [[nodiscard]] double get_lengthSquared() const { return x * x + y * y; }
    [[nodiscard]] double get_degrees() const;
    double set_degrees(double degrees);
    /// atan2(y, x), 0 for a zero vector.
    [[nodiscard]] double get_radians() const;
    /// Keeps the length; a zero vector stays zero.
    double set_radians(double radians);
    [[nodiscard]] double get_rx() const { return -y; }
    [[nodiscard]] double get_ry() const { return x; }
    [[nodiscard]] double get_lx() const { return y; }
    [[nodiscard]] double get_ly() const { return -x; }

private:
    [[nodiscard]] GxVector* targetOrNew(GxVector* target) const { return target != nullptr ? target : get(); }
    static GxVector& scratch1();
    static GxVector& scratch2();
    static GxVector& scratch3();
};
