/*
 * Checks rectangle geometry together with the pooling rules that rectangle arguments follow. A
 * rectangle from get() belongs to the caller until put(), while one from weak() is handed to a
 * single call, which returns it to the pool when done; that is why weak rectangles appear inline
 * as arguments throughout. PooledRect ties get() and put() to a scope, and expectRect compares all
 * four fields exactly. The pool is shared by the whole class, so its tests compare lengths before
 * and after instead of assuming a size.
 */
#include "gx/math/GxRect.h"

#include "gx/math/GxPoint.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// Owns one pooled rectangle for the length of a scope, so it goes back even when a failed ASSERT
// leaves the test early. The arrow operator forwards to the rectangle, and r is passed where a
// plain pointer is needed.
struct PooledRect
{
    GxRect* r;
    explicit PooledRect(double x = 0, double y = 0, double w = 0, double h = 0) : r(GxRect::get(x, y, w, h)) {}
    ~PooledRect() { r->put(); }
    GxRect* operator->() const { return r; }
};

void expectRect(const GxRect& r, double x, double y, double w, double h, const char* what)
{
    EXPECT_EQ(r.x, x) << what;
    EXPECT_EQ(r.y, y) << what;
    EXPECT_EQ(r.width, w) << what;
    EXPECT_EQ(r.height, h) << what;
}
} // namespace

TEST(GxRect, OverlapIsStrict)
{
    const struct
    {
        double x, y, w, h;
        bool overlaps;
    } CASES[] = {
        {10, 0, 5, 5, false},  // touches the right edge
        {9.5, 0, 5, 5, true},  // crosses it
        {10, 10, 5, 5, false}, // touches a corner
        {-5, 2, 5, 5, false},  // touches the left edge
        {2, 2, 1, 1, true},    // inside
    };
    PooledRect a(0, 0, 10, 10);
    // The weak rectangle is spent by this call, so the message prints the coordinates from the
    // table instead of reading the rectangle again.
    for (const auto& c : CASES)
        EXPECT_EQ(a->overlaps(GxRect::weak(c.x, c.y, c.w, c.h)), c.overlaps) << c.x << ',' << c.y;

    PooledRect dot(0, 0, 0, 0);
    EXPECT_TRUE(dot->overlaps(GxRect::weak(-1, -1, 2, 2))) << "a zero-size rectangle strictly inside overlaps";
}

TEST(GxRect, ContainsPointCountsEdges)
{
    PooledRect a(0, 0, 10, 10);
    EXPECT_TRUE(a->containsPoint(GxPoint::weak(10, 10)));
    EXPECT_TRUE(a->containsPoint(GxPoint::weak(0, 0)));
    EXPECT_FALSE(a->containsPoint(GxPoint::weak(10.01, 5)));
}

TEST(GxRect, IntersectionOfTouchingRectanglesLeavesTheResultAlone)
{
    PooledRect a(0, 0, 10, 10);
    // With no result argument the method hands out a rectangle that the caller has to put back.
    // The overlap runs from 5 to 10 on both axes, hence 5, 5, 5, 5.
    GxRect* overlap = a->intersection(GxRect::weak(5, 5, 10, 10));
    expectRect(*overlap, 5, 5, 5, 5, "overlap");
    overlap->put();

    GxRect* none = a->intersection(GxRect::weak(10, 0, 5, 5));
    expectRect(*none, 0, 0, 0, 0, "new result");
    none->put();

    PooledRect given(1, 2, 3, 4);
    // The given result is returned as the same pointer but not written to, so a caller that reuses
    // one rectangle sees its old values when nothing overlaps.
    EXPECT_EQ(a->intersection(GxRect::weak(10, 0, 5, 5), given.r), given.r);
    expectRect(*given.r, 1, 2, 3, 4, "given result");

    // A gap in y only: the test on x passes, the one on y stops it.
    PooledRect other(7, 7, 7, 7);
    a->intersection(GxRect::weak(0, 10, 10, 5), other.r);
    expectRect(*other.r, 7, 7, 7, 7, "gap in y");
}

TEST(GxRect, UnionsAndCorners)
{
    PooledRect a(0, 0, 1, 1);
    // The union spans from the smaller left and top to the larger right and bottom: 0 to 5 + 1
    // gives 6 on each axis, with the gap between the two included.
    a->union_(GxRect::weak(5, 5, 1, 1));
    expectRect(*a.r, 0, 0, 6, 6, "union");

    a->set(0, 0, 1, 1)->unionWithPoint(GxPoint::weak(-2, 3));
    expectRect(*a.r, -2, 0, 3, 3, "union with point");

    // The corners may come in any order: the smaller x and y, 2 and 1, become the position, and
    // the differences 5 - 2 and 4 - 1 the size.
    a->fromTwoPoints(GxPoint::weak(5, 1), GxPoint::weak(2, 4));
    expectRect(*a.r, 2, 1, 3, 3, "two points");
}

TEST(GxRect, EdgeSettersKeepTheOppositeEdge)
{
    PooledRect a(0, 0, 10, 10);
    // The steps build on each other. Moving the left edge to 2 keeps the right one at 10, so the
    // width becomes 8; moving the right edge to 4 then leaves 4 - 2 = 2.
    a->set_left(2);
    expectRect(*a.r, 2, 0, 8, 10, "left");
    a->set_right(4);
    expectRect(*a.r, 2, 0, 2, 10, "right");
    a->set_bottom(5);
    expectRect(*a.r, 2, 0, 2, 5, "bottom");
    a->set_top(3);
    expectRect(*a.r, 2, 3, 2, 2, "top");
    EXPECT_EQ(a->get_right(), 4);
    EXPECT_EQ(a->get_bottom(), 5);
}

TEST(GxRect, EmptyMeansAZeroSide)
{
    EXPECT_TRUE(GxRect(0, 0, 0, 5).get_isEmpty());
    EXPECT_TRUE(GxRect(0, 0, 5, 0).get_isEmpty());
    // A negative width is not empty: only a side of exactly 0 counts in these cases.
    EXPECT_FALSE(GxRect(0, 0, -1, 5).get_isEmpty());
}

TEST(GxRect, RoundTakesHalvesUpward)
{
    PooledRect a(0.5, -0.5, 2.5, 1.49);
    // Halves go up, not away from zero, so -0.5 becomes 0 where std::round would give -1.
    a->round();
    expectRect(*a.r, 1, 0, 3, 1, "round");
    // Position and size are each floored by themselves. The right edge was 1.9 + 2.1 = 4 in y's
    // terms of top plus width only by chance; a negative height also goes down, from -2.1 to -3.
    a->set(-0.5, 1.9, 2.1, -2.1)->floor();
    expectRect(*a.r, -1, 1, 2, -3, "floor");
    a->set(-0.5, 1.1, 2.1, -2.9)->ceil();
    expectRect(*a.r, 0, 2, 3, -2, "ceil");
}

TEST(GxRect, ToStringUsesShortLabels)
{
    PooledRect a(1, 2, 3.25, 4);
    EXPECT_EQ(a->toString(), "(x: 1 | y: 2 | w: 3.25 | h: 4)");
}

TEST(GxRect, EqualsWithinEpsilon)
{
    PooledRect a(0, 0, 10, 10);
    // Differences up to 1e-7 pass in position and in size, while 0.001 does not.
    EXPECT_TRUE(a->equals(GxRect::weak(1e-7, 0, 10, 10 + 5e-8)));
    EXPECT_FALSE(a->equals(GxRect::weak(0, 0, 10, 10.001)));
}

TEST(GxRect, WeakArgumentsGoBackOwnedOnesStay)
{
    const struct
    {
        const char* name;
        std::function<void(GxRect*, GxRect*)> call;
    } METHODS[] = {
        {"overlaps", [](GxRect* s, GxRect* r) { (void)s->overlaps(r); }},
        {"equals", [](GxRect* s, GxRect* r) { (void)s->equals(r); }},
        {"copyFrom", [](GxRect* s, GxRect* r) { s->copyFrom(r); }},
        {"copyTo", [](GxRect* s, GxRect* r) { s->copyTo(r); }},
        {"union", [](GxRect* s, GxRect* r) { s->union_(r); }},
        {"intersection",
         [](GxRect* s, GxRect* r)
         {
             // A local result keeps the method from handing out a pooled rectangle that nobody
             // would put back.
             GxRect result;
             s->intersection(r, &result);
         }},
    };
    for (const auto& m : METHODS)
    {
        PooledRect self(0, 0, 4, 4);
        GxRect* weak = GxRect::weak(1, 1, 2, 2);
        m.call(self.r, weak);
        // Reading the flag is fine here because nothing has taken a rectangle since the call. The
        // get() below may hand out this same object, so weak must not be used after it.
        EXPECT_TRUE(weak->_inPool) << m.name;
        GxRect* owned = GxRect::get(1, 1, 2, 2);
        m.call(self.r, owned);
        EXPECT_FALSE(owned->_inPool) << m.name;
        owned->put();
    }
}

TEST(GxRect, CopiesAndExchangesWithKitRectangles)
{
    PooledRect a(1, 2, 3, 4);
    PooledRect b;
    a->copyTo(b.r);
    expectRect(*b.r, 1, 2, 3, 4, "copyTo");
    // The kit rectangle stores a position and a size too, so its right edge is 1 + 3 = 4.
    const kit::Rectangle k = a->copyToFlash();
    EXPECT_EQ(k.right(), 4);
    b->copyFromFlash(kit::Rectangle{5, 6, 7, 8});
    expectRect(*b.r, 5, 6, 7, 8, "copyFromFlash");
    b->offset(1, -1)->setSize(2, 2);
    expectRect(*b.r, 6, 5, 2, 2, "offset and size");
}

TEST(GxRect, PutTwiceStoresOnce)
{
    GxRect* r = GxRect::get();
    const auto before = GxRect::get_pool().get_length();
    r->put();
    r->put();
    // Stored twice, the same rectangle would be handed to two owners by two later get() calls. The
    // _inPool flag tells whether it is already there.
    EXPECT_EQ(GxRect::get_pool().get_length(), before + 1);
    // The rectangle put back last is the first to be handed out, now with the new values and its
    // flag cleared.
    EXPECT_EQ(GxRect::get(1, 2, 3, 4), r);
    EXPECT_FALSE(r->_inPool);
    r->put();
}
