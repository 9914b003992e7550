/*
 * Exercises a signal that keeps a list of listeners and calls them on dispatch, with most of the
 * weight on what happens when that list changes while a dispatch is walking it. Most tests capture
 * a local log or counter by reference in their listeners, dispatch, and compare what was recorded.
 * A removal made during a dispatch waits in a queue until the walk ends, while one made outside
 * takes effect at once, so the tests check membership both inside and after the call.
 */
#include "gx/util/GxSignal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Log = std::vector<std::string>;
using Listener = GxSignal0::Listener;

// Target for bound methods; the count shows whether a call reached this particular object.
struct Receiver
{
    int calls = 0;
    void onSignal() { ++calls; }
};

// The name is copied into the closure because the parameter is gone by the time the listener runs.
// The log is held by reference and must outlive every dispatch.
Listener logging(Log& log, const std::string& name)
{
    return Listener([&log, name] { log.push_back(name); });
}
} // namespace

TEST(GxSignal, ListenersRunInOrderOfFirstRegistrationAndOnlyOnce)
{
    GxSignal0 signal;
    Log log;
    const Listener a = logging(log, "a");
    const Listener b = logging(log, "b");
    signal.add(a);
    signal.add(b);
    // The second add of the same listener neither duplicates it nor moves it behind b.
    signal.add(a);
    signal.dispatch();
    EXPECT_EQ(log, (Log{"a", "b"}));
    EXPECT_EQ(signal.numListeners(), 2u);
}

TEST(GxSignal, ArgumentsReachEveryListenerUnchanged)
{
    GxSignal2<int, int> signal;
    std::vector<int> seen;
    signal.add([&seen](int w, int h) { seen.insert(seen.end(), {w, h}); });
    // The factor 10 tells the two listeners apart: 3, 4 comes from the first and 30, 40 from the
    // second.
    signal.add([&seen](int w, int h) { seen.insert(seen.end(), {w * 10, h * 10}); });
    signal.dispatch(3, 4);
    EXPECT_EQ(seen, (std::vector<int>{3, 4, 30, 40}));
}

TEST(GxSignal, MixingAddAndAddOnceThrowsAndKeepsTheFirstRegistration)
{
    const char* MESSAGE = "You cannot addOnce() then add() the same listener without removing the relationship first.";
    GxSignal0 signal;
    Log log;
    const Listener f = logging(log, "f");
    signal.add(f);
    try
    {
        signal.addOnce(f);
        FAIL() << "addOnce after add";
    }
    catch (const core::Error& e)
    {
        EXPECT_STREQ(e.what(), MESSAGE);
    }
    // The opposite order needs a signal of its own, since f is already permanent in the first one.
    GxSignal0 other;
    other.addOnce(f);
    EXPECT_THROW(other.add(f), core::Error);
    // Two dispatches tell the kinds apart: a once-listener would log a single "f".
    signal.dispatch();
    signal.dispatch();
    EXPECT_EQ(log, (Log{"f", "f"})) << "still a permanent listener";
}

TEST(GxSignal, AFreshBindingOfTheSameMethodRemovesTheListener)
{
    GxSignal0 signal;
    Receiver first, second;
    signal.add(Listener::bind(&first, &Receiver::onSignal));
    // Same method but another object, so this binding is not equal to the registered one and
    // removes nothing.
    signal.remove(Listener::bind(&second, &Receiver::onSignal));
    EXPECT_TRUE(signal.has(Listener::bind(&first, &Receiver::onSignal)));
    signal.remove(Listener::bind(&first, &Receiver::onSignal));
    signal.dispatch();
    EXPECT_EQ(first.calls, 0);
    EXPECT_FALSE(signal.has(Listener::bind(&first, &Receiver::onSignal)));
}

TEST(GxSignal, RemovalDuringADispatchWaitsForItsEnd)
{
    GxSignal0 signal;
    Log log;
    const Listener b = logging(log, "b");
    signal.add(
        [&]
        {
            log.push_back("a");
            signal.remove(b);
        });
    signal.add(b);
    signal.add(logging(log, "c"));
    // Fetched before the dispatch, since b can no longer be looked up once it is removed.
    const auto handlerB = signal.getHandler(b);
    signal.dispatch();
    EXPECT_EQ(log, (Log{"a", "b", "c"})) << "b's turn had not come";
    EXPECT_FALSE(signal.has(b));
    EXPECT_EQ(signal.numListeners(), 2u);
    EXPECT_FALSE(static_cast<bool>(handlerB->listener)) << "its handler is destroyed";
}

TEST(GxSignal, ListenerAddedDuringADispatchRunsInIt)
{
    GxSignal0 signal;
    Log log;
    const Listener d = logging(log, "d");
    signal.add(
        [&]
        {
            log.push_back("a");
            // d joins behind the running listener and the walk still reaches it, so one dispatch
            // logs both.
            signal.add(d);
        });
    signal.dispatch();
    EXPECT_EQ(log, (Log{"a", "d"}));
}

TEST(GxSignal, OnceListenerRunsOnceAndIsPresentDuringItsCall)
{
    GxSignal0 signal;
    int calls = 0;
    bool presentInside = false;
    // Declared before it is assigned, so that the closure can refer to the listener that holds it.
    Listener once;
    once = Listener(
        [&]
        {
            ++calls;
            presentInside = signal.has(once);
        });
    signal.addOnce(once);
    signal.dispatch();
    signal.dispatch();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(presentInside);
    EXPECT_FALSE(signal.has(once));
}

TEST(GxSignal, RemoveAllInsideAListenerStopsTheDispatch)
{
    GxSignal0 signal;
    Log log;
    signal.add(
        [&]
        {
            log.push_back("a");
            // Unlike a single remove(), which lets b have its turn, this ends the walk before b.
            signal.removeAll();
        });
    signal.add(logging(log, "b"));
    signal.dispatch();
    EXPECT_EQ(log, (Log{"a"}));
    EXPECT_EQ(signal.numListeners(), 0u);
}

TEST(GxSignal, ReAddingDuringADispatchCancelsTheQueuedRemoval)
{
    // A listener that removes and re-adds itself, and a once-listener that re-arms itself, both stay.
    GxSignal0 signal;
    int selfCalls = 0;
    int onceCalls = 0;
    Listener self;
    self = Listener(
        [&]
        {
            ++selfCalls;
            // The removal is only queued here, and the add that follows must take it back out of
            // the queue.
            signal.remove(self);
            signal.add(self);
        });
    Listener rearm;
    rearm = Listener(
        [&]
        {
            ++onceCalls;
            signal.addOnce(rearm);
        });
    signal.add(self);
    signal.addOnce(rearm);
    signal.dispatch();
    signal.dispatch();
    EXPECT_TRUE(signal.has(self));
    EXPECT_TRUE(signal.has(rearm));
    EXPECT_EQ(selfCalls, 2);
    EXPECT_EQ(onceCalls, 2);
    // An entry left here would mean a removal still waiting for a listener that was added again.
    EXPECT_TRUE(signal.pendingRemove.empty());
}

TEST(GxSignal, ListenerRemovingItselfRunsToItsEnd)
{
    // Outside a dispatch removal is at once; the running listener's own closure must survive it.
    GxSignal0 signal;
    std::string captured = "still here";
    std::string seen;
    Listener self;
    // The string is copied into the closure, so reading it after removeAll() touches the closure's
    // own storage.
    self = Listener(
        [&signal, &seen, captured]
        {
            signal.removeAll();
            seen = captured;
        });
    signal.add(self);
    signal.dispatch();
    EXPECT_EQ(seen, "still here");
    EXPECT_EQ(signal.numListeners(), 0u);
}

TEST(GxSignal, NullListenersAndUnknownRemovalsChangeNothing)
{
    GxSignal0 signal;
    signal.add(nullptr);
    signal.addOnce(nullptr);
    signal.remove(nullptr);
    signal.remove(Listener([] {}));
    EXPECT_FALSE(signal.has(nullptr));
    EXPECT_EQ(signal.numListeners(), 0u);
}

TEST(GxSignal, NestedDispatchKeepsTheOuterWalkWhole)
{
    // The inner dispatch must not apply the outer one's removals in the middle of the outer walk.
    GxSignal0 signal;
    Log log;
    bool nested = false;
    const Listener b = logging(log, "b");
    signal.add(
        [&]
        {
            log.push_back("a");
            // Stops the recursion: the inner dispatch enters this listener again and must only
            // log.
            if (nested)
                return;
            nested = true;
            signal.remove(b);
            signal.dispatch();
        });
    signal.add(b);
    signal.add(logging(log, "c"));
    signal.dispatch();
    // The outer walk logs a, the inner one a, b, c, and then the outer one goes on with b, c. b is
    // dropped only after that.
    EXPECT_EQ(log, (Log{"a", "a", "b", "c", "b", "c"}));
    EXPECT_FALSE(signal.has(b));
}

TEST(GxSignal, ThrowingListenerLeavesTheSignalUsable)
{
    GxSignal0 signal;
    Log log;
    const Listener b = logging(log, "b");
    // The plus turns the lambda into a plain function pointer. It is added first, so the walk
    // breaks off before b.
    signal.add(+[] { throw core::Error("listener failed"); });
    signal.add(b);
    EXPECT_THROW(signal.dispatch(), core::Error);
    // The flag must be cleared although the walk was left by an exception; otherwise the next
    // remove() would be queued.
    EXPECT_FALSE(signal.isProcessingListeners());
    signal.remove(b);
    EXPECT_FALSE(signal.has(b)) << "removed at once, not queued forever";
}

TEST(GxSignal, DestroyInsideAListenerEndsTheDispatchQuietly)
{
    GxSignal0 signal;
    Log log;
    signal.add(
        [&]
        {
            log.push_back("a");
            signal.destroy();
        });
    signal.add(logging(log, "b"));
    signal.dispatch();
    // A destroyed signal can still be dispatched and calls nobody.
    signal.dispatch();
    EXPECT_EQ(log, (Log{"a"}));
}
