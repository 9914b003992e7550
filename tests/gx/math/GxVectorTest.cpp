/*
 * Checks the vector maths with numbers simple enough to work out by hand, mostly built on the
 * 3-4-5 triangle. Many methods change the vector in place and return it for chaining, others write
 * into a target that the caller passes, and the ones ending in New hand out a separate vector that
 * has to be put back. Undefined results, such as parallel lines or a projection onto a zero
 * vector, are reported as NaN coordinates, which isValid() detects. A tolerance of 0 in
 * expectVector means that the result must be exact.
 */
#include "gx/math/GxVector.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace
{
void expectVector(const GxVector& v, double x, double y, double tolerance, const char* what)
{
    EXPECT_NEAR(v.x, x, tolerance) << what;
    EXPECT_NEAR(v.y, y, tolerance) << what;
}
} // namespace

TEST(GxVector, EpsilonSquaredIsTheDoubleProduct)
{
    // The bits are compared because this constant is not the double written as 1e-14. Replacing it
    // with that literal would shift the tolerance by a rounding step.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(GxVector::EPSILON_SQUARED), 0x3D06849B86A12B9Aull);
    EXPECT_NE(GxVector::EPSILON_SQUARED, 1e-14);
    // x^2 + y^2 - 1 for (1, 1e-7) lands just below the tolerance; for (1, 2e-7) above it.
    EXPECT_TRUE(GxVector(1, 1e-7).isNormalized());
    // The excess over 1 is about 4e-14 here, four times the tolerance, against roughly 9.99e-15
    // for the vector above.
    EXPECT_FALSE(GxVector(1, 2e-7).isNormalized());
}

TEST(GxVector, ATinyVectorCountsAsZero)
{
    GxVector v(5e-8, -5e-8);
    // A vector this short has no usable direction, so its direction reads as 0 and the methods
    // that would have to divide by its length leave it as it is.
    EXPECT_TRUE(v.isZero());
    EXPECT_EQ(v.get_dx(), 0);
    EXPECT_EQ(v.get_dy(), 0);
    EXPECT_EQ(v.get_radians(), 0);
    EXPECT_EQ(v.get_degrees(), 0);
    v.normalize();
    v.set_length(10);
    v.truncate(1);
    expectVector(v, 5e-8, -5e-8, 0, "unchanged");
    // Turning keeps its tiny length.
    const double length = v.get_length();
    v.set_radians(std::numbers::pi / 2);
    EXPECT_NEAR(v.x, 0, 1e-20);
    EXPECT_DOUBLE_EQ(v.y, length);
}

TEST(GxVector, LengthDirectionAndNormals)
{
    GxVector v(3, 4);
    EXPECT_DOUBLE_EQ(v.get_length(), 5);
    EXPECT_EQ(v.get_lengthSquared(), 25);
    EXPECT_DOUBLE_EQ(v.get_dx(), 0.6);
    EXPECT_DOUBLE_EQ(v.get_dy(), 0.8);
    // The right normal is (-y, x) and the left one (y, -x), so (3, 4) gives (-4, 3) and (4, -3).
    // Neither is scaled to unit length.
    EXPECT_EQ(v.get_rx(), -4);
    EXPECT_EQ(v.get_ry(), 3);
    EXPECT_EQ(v.get_lx(), 4);
    EXPECT_EQ(v.get_ly(), -3);

    GxVector target;
    EXPECT_EQ(v.rightNormal(&target), &target);
    expectVector(target, -4, 3, 0, "right normal");
    v.leftNormal(&target);
    expectVector(target, 4, -3, 0, "left normal");
}

TEST(GxVector, SettingLengthKeepsDirection)
{
    GxVector v(3, 4);
    v.set_length(10);
    expectVector(v, 6, 8, 1e-12, "longer");
    // A negative length reverses the direction: (6, 8) has direction (0.6, 0.8), and times -5 that
    // is (-3, -4).
    v.set_length(-5);
    expectVector(v, -3, -4, 1e-12, "turned round");
    v.set(3, 4)->set_degrees(90);
    expectVector(v, 0, 5, 1e-12, "pointing down");
}

TEST(GxVector, TruncateOnlyShortens)
{
    GxVector v(3, 4);
    v.truncate(2);
    expectVector(v, 1.2, 1.6, 1e-12, "to 2");
    v.set(3, 4)->truncate(10);
    EXPECT_NEAR(v.get_length(), 5, 1e-12);
    // A plain test for "longer than the limit" is false for NaN and would leave (3, 4) untouched;
    // the NaN has to reach the coordinates instead.
    v.set(3, 4)->truncate(std::nan(""));
    EXPECT_FALSE(v.isValid()) << "a NaN limit gives NaN coordinates";
}

TEST(GxVector, Rotations)
{
    GxVector v(1, 0);
    // The sine comes before the cosine. With the two swapped, this call would be a turn by 0
    // degrees and leave (1, 0).
    v.rotateWithTrig(1, 0);
    expectVector(v, 0, 1, 0, "sine first");
    v.set(1, 0)->rotateByDegrees(90);
    expectVector(v, 0, 1, 1e-15, "degrees");
    // Both new coordinates come from the old ones.
    v.set(1, 2)->rotateByRadians(std::numbers::pi);
    expectVector(v, -1, -2, 1e-15, "half turn");
}

TEST(GxVector, Bounces)
{
    const GxVector up(0, 1);
    GxVector v(1, -1);
    // The part along the normal is -1, and taking it away twice turns it round: -1 + 2 = 1, while
    // x, which runs along the surface, stays.
    v.bounce(up);
    expectVector(v, 1, 1, 0, "bounce");
    // With friction 0 only the reversed normal part stays; friction keeps that share of the tangent.
    v.set(1, -1)->bounceWithFriction(up);
    expectVector(v, 0, 1, 0, "no friction");
    // The second argument scales the reversed normal part and the third the tangent part, so here
    // y is 1 * 1 and x is 1 * 0.5.
    v.set(1, -1)->bounceWithFriction(up, 1, 0.5);
    expectVector(v, 0.5, 1, 0, "half friction");
    v.set(1, -1)->bounceWithFriction(up, 0.5, 1);
    expectVector(v, 1, 0.5, 0, "half bounce");
}

TEST(GxVector, LineIntersections)
{
    const GxVector dir(2, 0), a(0, 0), v(0, 2);
    const GxVector crossing(1, -1), onFirst(1, 0), atFarEnd(2, -1);
    // The ratio tells how far along this vector, starting at a, the other line is met: the
    // crossing at x = 1 is half of the length 2.
    EXPECT_DOUBLE_EQ(dir.ratio(a, crossing, v), 0.5);

    GxVector target;
    dir.findIntersection(a, crossing, v, &target);
    expectVector(target, 1, 0, 0, "lines");
    dir.findIntersectionInBounds(a, crossing, v, &target);
    expectVector(target, 1, 0, 0, "segments");
    dir.findIntersectionInBounds(a, atFarEnd, v, &target);
    // The first segment's end, at ratio 1, still counts as a hit. The second segment is met at its
    // middle, so only the first one's limit is tested.
    expectVector(target, 2, 0, 0, "at the first segment's far end");

    // The second segment starts on the first: its own parameter is 0, which does not count.
    dir.findIntersectionInBounds(a, onFirst, v, &target);
    // The target still held (2, 0) from the call before, so a miss must overwrite it with NaN, not
    // just leave it.
    EXPECT_TRUE(std::isnan(target.x) && std::isnan(target.y));

    const GxVector parallel(4, 0);
    dir.findIntersection(a, crossing, parallel, &target);
    EXPECT_FALSE(target.isValid());
    dir.findIntersectionInBounds(a, crossing, parallel, &target);
    EXPECT_FALSE(target.isValid());
    EXPECT_TRUE(std::isnan(GxVector(0, 0).ratio(a, crossing, v))) << "a zero direction";
}

TEST(GxVector, ProductsAndAngles)
{
    const GxVector v(3, 4), w(0, 2);
    EXPECT_EQ(v.dotProduct(w), 8);
    EXPECT_EQ(v.crossProductLength(w), 6);
    // This equals the left normal (4, -3) dotted with w: 4 * 0 - 3 * 2 = -6, the cross product
    // length with its sign turned.
    EXPECT_EQ(v.perpProduct(w), -6);
    // Only the argument's direction counts: (0, 2) is taken as (0, 1), which gives 4 instead of 8.
    // The argument itself must stay as it was.
    EXPECT_DOUBLE_EQ(v.dotProdWithNormalizing(w), 4);
    expectVector(w, 0, 2, 0, "argument unchanged");
    EXPECT_TRUE(GxVector(1, 0).isPerpendicular(GxVector(0, 5)));
    // Opposite directions count as parallel as well.
    EXPECT_TRUE(GxVector(1, 2).isParallel(GxVector(-2, -4)));
    EXPECT_DOUBLE_EQ(GxVector(1, 0).radiansBetween(GxVector(0, 1)), std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(GxVector(1, 0).degreesBetween(GxVector(-1, 0)), 180);
    EXPECT_TRUE(std::isnan(GxVector(0, 0).radiansBetween(w)));
    EXPECT_DOUBLE_EQ(v.dist(GxVector(0, 0)), 5);
    EXPECT_EQ(v.distSquared(GxVector(0, 0)), 25);

    GxVector target;
    // The scale is (3 * 2 + 4 * 0) / (2 * 2) = 1.5, which times (2, 0) is (3, 0). Onto a zero
    // vector the same division is 0 / 0.
    v.projectTo(GxVector(2, 0), &target);
    expectVector(target, 3, 0, 0, "projection");
    v.projectTo(GxVector(0, 0), &target);
    EXPECT_FALSE(target.isValid()) << "onto a zero vector";
}

TEST(GxVector, SignTellsTheSide)
{
    const GxVector origin(0, 0), a(1, 0);
    // The results agree with the sign of the cross product of a - origin and b - origin. For (1,
    // 0) and (0, 1) that is 1 * 1 - 0 * 0 = 1, and it is 0 when all three points lie on one line.
    EXPECT_EQ(origin.sign(a, GxVector(0, 1)), 1);
    EXPECT_EQ(origin.sign(a, GxVector(0, -1)), -1);
    EXPECT_EQ(origin.sign(a, GxVector(2, 0)), 0);
}

TEST(GxVector, PoolsOnItsOwn)
{
    GxVector* v = GxVector::get(1, 2);
    const auto before = GxVector::get_pool().get_length();
    v->put();
    v->put();
    EXPECT_EQ(GxVector::get_pool().get_length(), before + 1);
    GxVector* again = GxVector::get(5, 6);
    // Both names now stand for one vector, so a single put() ends its use.
    EXPECT_EQ(again, v);
    EXPECT_FALSE(again->_inPool);
    expectVector(*again, 5, 6, 0, "reused");
    again->put();
}

TEST(GxVector, NewResultsLeaveThisVectorAlone)
{
    GxVector v(1, 2);
    GxVector other(10, 20);
    // All five are held at once before any goes back, since a vector already returned could be
    // handed out again and make two results share one address.
    GxVector* results[] = {v.scaleNew(3), v.addNew(&other), v.subtractNew(&other), v.negateNew(), v.clone()};
    expectVector(v, 1, 2, 0, "this");
    expectVector(*results[0], 3, 6, 0, "scaleNew");
    expectVector(*results[1], 11, 22, 0, "addNew");
    expectVector(*results[2], -9, -18, 0, "subtractNew");
    expectVector(*results[3], -1, -2, 0, "negateNew");
    expectVector(*results[4], 1, 2, 0, "clone");
    for (int i = 0; i < 5; ++i)
        for (int j = i + 1; j < 5; ++j)
            EXPECT_NE(results[i], results[j]);
    for (GxVector* r : results)
        r->put();
}

TEST(GxVector, ZeroClearsBothAndNormalizeMakesUnitLength)
{
    GxVector v(3, 4);
    v.normalize();
    EXPECT_TRUE(v.isNormalized());
    v.zero();
    expectVector(v, 0, 0, 0, "zero");
}
