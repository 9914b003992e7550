#include "gx/math/GxPoint.h"

#include "gx/math/GxRect.h"
#include "gx/util/LabelValuePair.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
// Points are pooled; every test returns what it takes so the pool stays usable for the next.
struct PooledPoint
{
    GxPoint* p;
    explicit PooledPoint(double x = 0, double y = 0) : p(GxPoint::get(x, y)) {}
    ~PooledPoint() { p->put(); }
    GxPoint* operator->() const { return p; }
};
} // namespace

TEST(GxPoint, DistanceToAWeakPointReturnsItToThePool)
{
    PooledPoint a(3, 4);
    GxPoint* weak = GxPoint::weak(0, 0);
    EXPECT_DOUBLE_EQ(a->distanceTo(weak), 5);
    EXPECT_TRUE(weak->_inPool);
    EXPECT_FALSE(weak->_weak);
    // The weak point just put back is the next one lent, no longer weak.
    GxPoint* next = GxPoint::get(7, 8);
    EXPECT_EQ(next, weak);
    EXPECT_FALSE(next->_weak);
    EXPECT_FALSE(next->_inPool);
    EXPECT_EQ(next->x, 7);
    next->put();
}

TEST(GxPoint, MethodsPutBackWeakArgumentsButLeaveOwnedOnes)
{
    const struct
    {
        const char* name;
        std::function<void(GxPoint*, GxPoint*)> call;
    } METHODS[] = {
        {"addPoint", [](GxPoint* self, GxPoint* arg) { self->addPoint(arg); }},
        {"subtractPoint", [](GxPoint* self, GxPoint* arg) { self->subtractPoint(arg); }},
        {"copyFrom", [](GxPoint* self, GxPoint* arg) { self->copyFrom(arg); }},
        {"distanceTo", [](GxPoint* self, GxPoint* arg) { (void)self->distanceTo(arg); }},
        {"rotate", [](GxPoint* self, GxPoint* arg) { self->rotate(arg, 30); }},
        {"angleBetween", [](GxPoint* self, GxPoint* arg) { (void)self->angleBetween(arg); }},
        {"equals", [](GxPoint* self, GxPoint* arg) { (void)self->equals(arg); }},
    };
    for (const auto& m : METHODS)
    {
        PooledPoint self(1, 1);
        GxPoint* weak = GxPoint::weak(2, 3);
        m.call(self.p, weak);
        EXPECT_TRUE(weak->_inPool) << m.name << " keeps a weak argument";

        GxPoint* owned = GxPoint::get(2, 3);
        m.call(self.p, owned);
        EXPECT_FALSE(owned->_inPool) << m.name << " puts back an owned argument";
        owned->put();
    }
}

TEST(GxPoint, CopyToAndInRectKeepTheirArguments)
{
    PooledPoint self(1, 2);
    GxPoint* weak = GxPoint::weak();
    EXPECT_EQ(self->copyTo(weak), weak);
    EXPECT_FALSE(weak->_inPool);
    EXPECT_EQ(weak->x, 1);
    EXPECT_EQ(weak->y, 2);
    weak->put();

    GxRect* rect = GxRect::weak(0, 0, 5, 5);
    EXPECT_TRUE(self->inRect(*rect));
    EXPECT_FALSE(rect->_inPool);
    rect->put();
}

TEST(GxPoint, PutTwiceStoresOnce)
{
    GxPoint* p = GxPoint::get();
    const auto before = GxPoint::get_pool().get_length();
    p->put();
    p->put();
    EXPECT_EQ(GxPoint::get_pool().get_length(), before + 1);
}

TEST(GxPoint, PutWeakOnlyReturnsWeakPoints)
{
    GxPoint* owned = GxPoint::get();
    owned->putWeak();
    EXPECT_FALSE(owned->_inPool);
    owned->put();

    GxPoint* weak = GxPoint::weak();
    weak->putWeak();
    EXPECT_TRUE(weak->_inPool);
    EXPECT_FALSE(weak->_weak);
}

TEST(GxPoint, AngleBetweenIsApproximateDegreesFromStraightUp)
{
    const struct
    {
        double x, y, degrees;
    } CASES[] = {
        {0, -1, 0},    {1, 0, 90},    {0, 1, 180}, {-1, 0, -90},
        {-1, -1, -45}, {-1, 1, -135}, {2, -1, 60}, // the exact direction is about 63.43
        {0, 0, 0},
    };
    PooledPoint origin;
    for (const auto& c : CASES)
        EXPECT_NEAR(origin->angleBetween(GxPoint::weak(c.x, c.y)), c.degrees, 1e-9) << "to " << c.x << ',' << c.y;
}

TEST(GxPoint, EqualsWithinEpsilon)
{
    PooledPoint origin;
    EXPECT_TRUE(origin->equals(GxPoint::weak(1e-7, 0)));
    EXPECT_TRUE(origin->equals(GxPoint::weak(0, -1e-7)));
    EXPECT_FALSE(origin->equals(GxPoint::weak(2e-7, 0)));
}

TEST(GxPoint, RoundingTakesHalvesUpwardAndWrapsOutOfRange)
{
    const struct
    {
        const char* name;
        std::function<GxPoint*(GxPoint*)> op;
        double x, y, ex, ey;
    } CASES[] = {
        {"round", [](GxPoint* p) { return p->round(); }, 2.5, -2.5, 3, -2},
        {"floor", [](GxPoint* p) { return p->floor(); }, -0.5, 1.9, -1, 1},
        {"ceil", [](GxPoint* p) { return p->ceil(); }, -1.5, 1.1, -1, 2},
        {"round past 2^31", [](GxPoint* p) { return p->round(); }, 2147483648.0, 0, -2147483648.0, 0},
    };
    for (const auto& c : CASES)
    {
        PooledPoint p(c.x, c.y);
        c.op(p.p);
        EXPECT_EQ(p->x, c.ex) << c.name;
        EXPECT_EQ(p->y, c.ey) << c.name;
    }
}

TEST(GxPoint, RotateUsesTheFastSineAndCosine)
{
    PooledPoint p(1, 0);
    p->rotate(GxPoint::weak(0, 0), 90);
    EXPECT_NEAR(p->x, 0, 1e-9);
    EXPECT_NEAR(p->y, 1, 1e-9);

    // The polynomial gives 0.7078125 at a quarter of a half turn, not sqrt(0.5).
    p->set(1, 0)->rotate(GxPoint::weak(0, 0), 45);
    EXPECT_NEAR(p->x, 0.7078125, 1e-8);
    EXPECT_NEAR(p->y, 0.7078125, 1e-8);

    // About a pivot other than the origin: (3, 1) turned a quarter about (2, 1) is (2, 2).
    p->set(3, 1)->rotate(GxPoint::weak(2, 1), 90);
    EXPECT_NEAR(p->x, 2, 1e-9);
    EXPECT_NEAR(p->y, 2, 1e-9);
}

TEST(GxPoint, TransformComputesBothCoordinatesFromTheOldOnes)
{
    PooledPoint p(1, 2);
    kit::Matrix quarter{0, 1, -1, 0, 10, 20};
    p->transform(quarter);
    EXPECT_EQ(p->x, -2 + 10);
    EXPECT_EQ(p->y, 1 + 20);
}

TEST(GxPoint, CopyToWithoutTargetLendsANewPoint)
{
    PooledPoint p(4, 5);
    GxPoint* copy = p->copyTo();
    EXPECT_NE(copy, p.p);
    EXPECT_EQ(copy->x, 4);
    EXPECT_EQ(copy->y, 5);
    EXPECT_FALSE(copy->_inPool);
    copy->put();
}

TEST(GxPoint, InCoordsCountsEdgesAsInside)
{
    PooledPoint p(10, 10);
    EXPECT_TRUE(p->inCoords(0, 0, 10, 10));
    p->set(10.5, 10);
    EXPECT_FALSE(p->inCoords(0, 0, 10, 10));
}

TEST(GxPoint, ArithmeticChains)
{
    PooledPoint p(1, 2);
    p->add(3, 4)->subtract(1, 1)->scale(2);
    EXPECT_EQ(p->x, 6);
    EXPECT_EQ(p->y, 10);
}

TEST(GxPoint, ToStringRoundsToThreeDecimalsAndReturnsItsPairs)
{
    PooledPoint p(1.5, 2);
    EXPECT_EQ(p->toString(), "(x: 1.5 | y: 2)");
    const auto warm = LabelValuePair::get_pool().get_length();
    p->set(1.23456, -0.0004);
    EXPECT_EQ(p->toString(), "(x: 1.235 | y: 0)");
    EXPECT_EQ(LabelValuePair::get_pool().get_length(), warm) << "pairs are reused, not leaked";
}

TEST(GxPoint, ExchangesWithKitPoints)
{
    PooledPoint p(1, 2);
    kit::Point k{10, 20};
    p->addToFlash(k);
    EXPECT_EQ(k.x, 11);
    EXPECT_EQ(k.y, 22);
    p->subtractFromFlash(k);
    p->subtractFromFlash(k);
    EXPECT_EQ(k.x, 9);
    EXPECT_EQ(k.y, 18);
    p->copyFromFlash(k);
    EXPECT_EQ(p->x, 9);
    const kit::Point out = p->copyToFlash();
    EXPECT_EQ(out.y, 18);
}
