/*
 * Drives one dispatcher at a time and reads the outcome from a log of strings or a counter that
 * the listeners fill. The order of the log entries shows both who ran and when. The tests cover
 * call order, which registrations count as equal, changes made to the list during a dispatch,
 * nesting, and how a listener can stop an event or cancel its default. Events go straight to the
 * dispatcher, so plain listeners run at the target.
 */
#include "kit/EventDispatcher.h"

#include "kit/MouseEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using kit::Event;
using kit::EventDispatcher;

// Records each call as its name; methods bound to it compare equal across bindings.
struct Recorder
{
    // Not owned. onEvent dereferences it unchecked, so it has to be set before the first dispatch
    // and the log has to outlive it.
    std::vector<std::string>* log = nullptr;
    std::string name;
    void onEvent(Event&) { log->push_back(name); }
};

TEST(EventDispatcher, CallsListenersByPriorityThenRegistrationOrder)
{
    std::vector<std::string> log;
    Recorder a{&log, "a"}, b{&log, "b"}, c{&log, "c"}, d{&log, "d"};
    EventDispatcher d0;
    // a and c take the default priority, which ranks below the 5 of b and d. Registered as a, b,
    // c, d, they run as b, d, a, c, because equal priorities keep their registration order.
    d0.addEventListener("x", EventDispatcher::Listener::bind(&a, &Recorder::onEvent));
    d0.addEventListener("x", EventDispatcher::Listener::bind(&b, &Recorder::onEvent), false, 5);
    d0.addEventListener("x", EventDispatcher::Listener::bind(&c, &Recorder::onEvent));
    d0.addEventListener("x", EventDispatcher::Listener::bind(&d, &Recorder::onEvent), false, 5);
    Event e("x");
    d0.dispatchEvent(e);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "d", "a", "c"}));
}

TEST(EventDispatcher, AFreshBindingOfTheSameMethodRemovesAndDeduplicates)
{
    std::vector<std::string> log;
    Recorder a{&log, "a"};
    EventDispatcher d;
    d.addEventListener("x", EventDispatcher::Listener::bind(&a, &Recorder::onEvent));
    // Each bind call builds a separate Listener. The two count as one registration because object
    // and method are the same.
    d.addEventListener("x", EventDispatcher::Listener::bind(&a, &Recorder::onEvent));
    Event e("x");
    d.dispatchEvent(e);
    EXPECT_EQ(log.size(), 1u) << "a second equal registration is ignored";
    EXPECT_TRUE(d.hasEventListener("x"));
    d.removeEventListener("x", EventDispatcher::Listener::bind(&a, &Recorder::onEvent));
    EXPECT_FALSE(d.hasEventListener("x"));
    d.dispatchEvent(e);
    EXPECT_EQ(log.size(), 1u);
}

TEST(EventDispatcher, ListenersOfOtherTypesAndPhasesStayApart)
{
    std::vector<std::string> log;
    Recorder a{&log, "a"};
    EventDispatcher d;
    d.addEventListener("x", EventDispatcher::Listener::bind(&a, &Recorder::onEvent), true);
    Event e("x");
    d.dispatchEvent(e);
    EXPECT_TRUE(log.empty()) << "a capture listener does not run at the target";
    // The phase is part of what identifies a registration: the same method with false instead of
    // true matches nothing here.
    d.removeEventListener("x", EventDispatcher::Listener::bind(&a, &Recorder::onEvent), false);
    EXPECT_TRUE(d.hasEventListener("x")) << "removing the bubble-phase registration leaves the capture one";
    EXPECT_FALSE(d.hasEventListener("y"));
}

TEST(EventDispatcher, RemovalDuringDispatchSkipsTheRemovedAndAdditionWaitsForTheNextEvent)
{
    EventDispatcher d;
    std::vector<std::string> log;
    // The listeners are kept in variables so that first can pass the very one that was registered
    // to removeEventListener.
    EventDispatcher::Listener second = [&](Event&) { log.push_back("second"); };
    EventDispatcher::Listener late = [&](Event&) { log.push_back("late"); };
    EventDispatcher::Listener first = [&](Event&)
    {
        log.push_back("first");
        d.removeEventListener("x", second);
        // Priority 100 ranks late ahead of first, which is already running, so the pass under way
        // must not pick it up.
        d.addEventListener("x", late, false, 100);
    };
    d.addEventListener("x", first);
    d.addEventListener("x", second);
    Event e("x");
    d.dispatchEvent(e);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    log.clear();
    // With first gone, only late is left to log in the second dispatch.
    d.removeEventListener("x", first);
    d.dispatchEvent(e);
    EXPECT_EQ(log, (std::vector<std::string>{"late"}))
        << "the added listener runs from the next event, at its priority";
}

TEST(EventDispatcher, AListenerMayRemoveItselfAndReAddDuringItsOwnCall)
{
    EventDispatcher d;
    int calls = 0;
    // Declared before it is assigned, so the lambda can capture the variable by reference and read
    // the finished listener when called.
    EventDispatcher::Listener self;
    self = [&](Event&)
    {
        ++calls;
        d.removeEventListener("x", self);
        d.addEventListener("x", self);
    };
    d.addEventListener("x", self);
    Event e("x");
    d.dispatchEvent(e);
    d.dispatchEvent(e);
    EXPECT_EQ(calls, 2) << "the re-added listener stays registered";
    EXPECT_TRUE(d.hasEventListener("x"));
}

TEST(EventDispatcher, NestedDispatchOfTheSameTypeRunsEveryListener)
{
    EventDispatcher d;
    std::vector<std::string> log;
    int depth = 0;
    EventDispatcher::Listener outer = [&](Event& e)
    {
        log.push_back("outer" + std::to_string(depth));
        // The post-increment lets only the outermost call nest. The first call logs outer0 and
        // dispatches again; the inner one logs outer1 and goes no deeper, and after then runs once
        // for each dispatch.
        if (depth++ == 0)
        {
            Event inner(e.type());
            d.dispatchEvent(inner);
        }
    };
    EventDispatcher::Listener after = [&](Event&) { log.push_back("after"); };
    d.addEventListener("x", outer);
    d.addEventListener("x", after);
    Event e("x");
    d.dispatchEvent(e);
    EXPECT_EQ(log, (std::vector<std::string>{"outer0", "outer1", "after", "after"}));
}

TEST(EventDispatcher, StopImmediatePropagationEndsTheDispatch)
{
    EventDispatcher d;
    int later = 0;
    d.addEventListener("x", EventDispatcher::Listener([](Event& e) { e.stopImmediatePropagation(); }));
    d.addEventListener("x", EventDispatcher::Listener([&](Event&) { ++later; }));
    kit::MouseEvent e("x");
    d.dispatchEvent(e);
    EXPECT_EQ(later, 0);
    // The target stays readable after the dispatch, even one that was cut short.
    EXPECT_EQ(e.target(), &d);
}

TEST(EventDispatcher, PreventDefaultOnlyCountsForCancelableEvents)
{
    EventDispatcher d;
    d.addEventListener("x", EventDispatcher::Listener([](Event& e) { e.preventDefault(); }));
    Event plain("x"), cancelable("x", false, true);
    // dispatchEvent returns false only when the default was prevented, and a plain event ignores
    // the request.
    EXPECT_TRUE(d.dispatchEvent(plain));
    EXPECT_FALSE(d.dispatchEvent(cancelable));
}
} // namespace
