/*
 * Checks how a delegate is called, copied, compared and tested for being empty, whether it wraps a
 * bound method, a free function or a closure.
 */
#include "core/Delegate.h"

#include <gtest/gtest.h>

namespace
{
struct Listener
{
    int calls = 0;
    void onEvent(int n) { calls += n; }
    void other(int) {}
};
void freeFunction(int) {}
void otherFree(int) {}
} // namespace

using Callback = core::Delegate<void(int)>;

TEST(Delegate, BoundMethodsCompareByObjectAndMethod)
{
    Listener a, b;
    EXPECT_TRUE(Callback::bind(&a, &Listener::onEvent) == Callback::bind(&a, &Listener::onEvent));
    EXPECT_FALSE(Callback::bind(&a, &Listener::onEvent) == Callback::bind(&b, &Listener::onEvent));
    EXPECT_FALSE(Callback::bind(&a, &Listener::onEvent) == Callback::bind(&a, &Listener::other));
    // The call goes through the bound pointer to a itself, so calls rises from 0 to 3.
    Callback::bind(&a, &Listener::onEvent)(3);
    EXPECT_EQ(a.calls, 3);
}

TEST(Delegate, FunctionsAndClosures)
{
    EXPECT_TRUE(Callback(&freeFunction) == Callback(&freeFunction));
    EXPECT_FALSE(Callback(&freeFunction) == Callback(&otherFree));
    int seen = 0;
    Callback closure([&seen](int n) { seen = n; });
    Callback copy = closure;
    Callback twin([&seen](int n) { seen = n; });
    EXPECT_TRUE(closure == copy);
    // twin has the same body and capture, but each lambda expression has its own type, so only a
    // copy equals closure.
    EXPECT_FALSE(closure == twin);
    copy(7);
    EXPECT_EQ(seen, 7);
    EXPECT_FALSE(static_cast<bool>(Callback()));
    EXPECT_TRUE(Callback() == nullptr);
}
