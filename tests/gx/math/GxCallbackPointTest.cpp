#include "gx/math/GxCallbackPoint.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Records which callback ran, in order.
struct Log
{
    std::string calls;
    GxCallbackPoint::Callback record(char name)
    {
        return [this, name](GxPoint*) { calls += name; };
    }
};
} // namespace

TEST(GxCallbackPoint, OneCallbackHearsEveryChange)
{
    Log log;
    GxCallbackPoint p(log.record('f'));
    EXPECT_EQ(log.calls, "") << "construction reports nothing";
    p.set(1, 2);
    EXPECT_EQ(log.calls, "fff");
    log.calls.clear();
    p.set_x(5);
    EXPECT_EQ(log.calls, "f");
    EXPECT_EQ(p.x, 5);
    log.calls.clear();
    p.add(1, 1);
    EXPECT_EQ(log.calls, "ff") << "arithmetic goes through the setters";
}

TEST(GxCallbackPoint, ThreeCallbacksRunInSetterOrder)
{
    Log log;
    GxCallbackPoint p(log.record('x'), log.record('y'), log.record('s'));
    p.set_x(1);
    p.set_y(2);
    EXPECT_EQ(log.calls, "xy");
    log.calls.clear();
    p.set(3, 4);
    EXPECT_EQ(log.calls, "xys");
}

TEST(GxCallbackPoint, AMissingYCallbackFallsBackToX)
{
    Log log;
    GxCallbackPoint p(log.record('x'), nullptr, log.record('s'));
    p.set_y(2);
    EXPECT_EQ(log.calls, "x");
}

TEST(GxCallbackPoint, NeverEntersAPool)
{
    Log log;
    GxCallbackPoint p(log.record('f'));
    const auto before = GxPoint::get_pool().get_length();
    p.put();
    p._weak = true;
    p.putWeak();
    EXPECT_FALSE(p._inPool);
    EXPECT_EQ(GxPoint::get_pool().get_length(), before);
}

TEST(GxCallbackPoint, DestroyDropsTheCallbacks)
{
    Log log;
    GxCallbackPoint p(log.record('f'));
    p.destroy();
    p.set(1, 2);
    EXPECT_EQ(log.calls, "");
    EXPECT_EQ(p.y, 2);
}
