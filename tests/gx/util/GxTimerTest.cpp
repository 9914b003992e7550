/*
 * Steps timers by hand through a manager and checks their counters, flags, callbacks and the
 * manager's list. A timer joins the list when started; update() then advances the listed timers by
 * the given seconds, and only afterwards runs the callbacks of those that completed a loop. Timers
 * that have finished leave the list. Because of this split, the tests also cover callbacks that
 * start, reset or cancel timers in the middle of a step. No real clock is involved, so the outcome
 * depends only on the steps fed in.
 */
#include "gx/util/GxTimer.h"
#include "gx/util/GxTimerManager.h"

#include "gx/GxG.h"
#include "gx/system/frontEnds/SignalFrontEnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
class GxTimerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The statics come before the manager is made; the state switch test needs this manager to
        // react to GxG::signals.
        GxG::initStatics();
        manager = std::make_shared<GxTimerManager>();
    }

    std::shared_ptr<GxTimer> timer() { return std::make_shared<GxTimer>(manager); }

    std::shared_ptr<GxTimerManager> manager;
};
} // namespace

TEST_F(GxTimerTest, StartTakesMagnitudesAndDefaultsToOneLoopOfOneSecond)
{
    auto t = timer();
    t->start();
    EXPECT_DOUBLE_EQ(t->time, 1);
    EXPECT_EQ(t->loops, 1);
    EXPECT_TRUE(t->active);
    EXPECT_FALSE(t->finished);
    // Signs are dropped, so -2 s and -3 loops become 2 and 3. Starting a timer that is already
    // running must not list it a second time.
    t->start(-2, nullptr, -3);
    EXPECT_DOUBLE_EQ(t->time, 2);
    EXPECT_EQ(t->loops, 3);
    EXPECT_EQ(manager->numTimers(), 1u) << "a running timer is listed once";
}

TEST_F(GxTimerTest, OneStepLetsEveryWholeLoopElapseAndCallsBackOnce)
{
    // Whole loops are taken out of the elapsed time and the rest is kept: 0.35 s over loops of 0.1
    // s gives 3 loops and leaves 0.05 s, with one callback for the three. A loop limit stops this
    // early, so 2.5 s on a single 1 s loop leaves 1.5 s.
    const struct
    {
        const char* label;
        double time;
        std::int32_t loops;
        double step;
        std::int32_t elapsedLoops;
        bool finished;
        double elapsedTime;
        int callbacks;
        std::size_t listed;
    } CASES[] = {
        {"0.1 s x5 by 0.35 s", 0.1, 5, 0.35, 3, false, 0.05, 1, 1},
        {"1 s x1 by 2.5 s", 1, 1, 2.5, 1, true, 1.5, 1, 0},
        {"1 s endless by 2.5 s", 1, 0, 2.5, 2, false, 0.5, 1, 1},
        {"0 s x3 finishes at once", 0, 3, 1.0 / 60, 3, true, 1.0 / 60, 1, 0},
        {"1 s x1 by 0.5 s", 1, 1, 0.5, 0, false, 0.5, 0, 1},
    };
    for (const auto& c : CASES)
    {
        // A new manager for each case keeps an endless timer of an earlier case out of the listed
        // count.
        SetUp();
        auto t = timer();
        int callbacks = 0;
        t->start(
            c.time, [&callbacks](GxTimer&) { ++callbacks; }, c.loops);
        manager->update(c.step);
        EXPECT_EQ(t->get_elapsedLoops(), c.elapsedLoops) << c.label;
        EXPECT_EQ(t->finished, c.finished) << c.label;
        // Taking 0.1 from 0.35 repeatedly is not exact in binary, hence the tolerance.
        EXPECT_NEAR(t->get_elapsedTime(), c.elapsedTime, 1e-12) << c.label;
        EXPECT_EQ(callbacks, c.callbacks) << c.label;
        EXPECT_EQ(manager->numTimers(), c.listed) << c.label;
    }
}

TEST_F(GxTimerTest, PropertiesOfAnOverrunTimer)
{
    auto t = timer();
    t->start(1, nullptr, 1);
    manager->update(2.5);
    // Neither value is clamped: after one loop 1.5 s remain elapsed, so the time left is 1 - 1.5
    // and the progress 1.5 / 1.
    EXPECT_DOUBLE_EQ(t->get_timeLeft(), -0.5);
    EXPECT_DOUBLE_EQ(t->get_progress(), 1.5);
    EXPECT_EQ(t->get_loopsLeft(), 0);
    auto endless = timer();
    endless->start(1, nullptr, 0);
    manager->update(2.5);
    // The count is limit minus elapsed loops, here 0 - 2, so it goes negative for an endless
    // timer.
    EXPECT_EQ(endless->get_loopsLeft(), -2);
    // Elapsed time and length are both 0 here, and the result must be 0, not the NaN of 0 / 0.
    EXPECT_DOUBLE_EQ(timer()->get_progress(), 0) << "a timer of no length";
}

TEST_F(GxTimerTest, EndlessTimerOfNoLengthLetsOneLoopElapsePerStep)
{
    auto t = timer();
    int callbacks = 0;
    // With no length and no limit, taking out whole loops would never end, so a step may count
    // just one.
    t->start(
        0, [&callbacks](GxTimer&) { ++callbacks; }, 0);
    manager->update(1.0 / 60);
    manager->update(1.0 / 60);
    EXPECT_EQ(t->get_elapsedLoops(), 2);
    EXPECT_EQ(callbacks, 2);
}

TEST_F(GxTimerTest, EveryTimerAdvancesBeforeAnyCallbackRuns)
{
    auto first = timer();
    auto second = timer();
    std::vector<std::string> log;
    // Both timers are due in the same step. The first callback can see second as finished only if
    // second was advanced before callbacks began.
    first->start(0.5, [&](GxTimer&) { log.push_back(second->finished ? "first, second done" : "first"); });
    second->start(1, [&](GxTimer&) { log.push_back("second"); });
    manager->update(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first, second done", "second"}));
    EXPECT_EQ(manager->numTimers(), 0u);
}

TEST_F(GxTimerTest, RemovalMovesTheLastTimerIntoThePlace)
{
    auto a = timer(), b = timer(), c = timer(), d = timer();
    std::vector<char> order;
    a->start(
        1, [&](GxTimer&) { order.push_back('A'); }, 0);
    b->start(
        1, [&](GxTimer&) { order.push_back('B'); }, 0);
    c->start(
        1, [&](GxTimer&) { order.push_back('C'); }, 0);
    // The list A, B, C becomes C, B, as the last entry fills the gap; D is then appended, giving
    // C, B, D. Callback order therefore need not be start order after a removal.
    a->cancel();
    d->start(
        1, [&](GxTimer&) { order.push_back('D'); }, 0);
    manager->update(1);
    EXPECT_EQ(order, (std::vector<char>{'C', 'B', 'D'}));
}

TEST_F(GxTimerTest, TimerStartedByACallbackFirstRunsInTheNextStep)
{
    auto outer = timer();
    auto inner = timer();
    int innerCalls = 0;
    // The inner timer has no length, so it would finish in whatever step reached it. Zero calls
    // after the first update shows that the running step leaves it out.
    outer->start(0.1, [&](GxTimer&) { inner->start(0, [&](GxTimer&) { ++innerCalls; }); });
    manager->update(0.1);
    EXPECT_EQ(innerCalls, 0);
    manager->update(0.1);
    EXPECT_EQ(innerCalls, 1);
}

TEST_F(GxTimerTest, ResetInTheLastCallbackKeepsTheTimerRunning)
{
    auto t = timer();
    int calls = 0;
    t->start(1,
             [&calls](GxTimer& self)
             {
                 // Only the first call resets; resetting on every call would keep the timer from
                 // ever finishing.
                 if (++calls == 1)
                     self.reset();
             });
    manager->update(1);
    EXPECT_EQ(manager->numTimers(), 1u);
    EXPECT_FALSE(t->finished);
    manager->update(1);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(manager->numTimers(), 0u);
}

TEST_F(GxTimerTest, DestroyedTimerStillFinishesSilently)
{
    auto t = timer();
    int calls = 0;
    t->start(1, [&calls](GxTimer&) { ++calls; });
    t->destroy();
    // A full period passes, enough to fire the callback if destroy() had kept it.
    manager->update(1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(manager->numTimers(), 0u);
}

TEST_F(GxTimerTest, TimerCancelledByAnEarlierCallbackOfTheStepStaysSilent)
{
    auto first = timer();
    auto second = timer();
    int secondCalls = 0;
    // By the time this runs, second has already advanced through its full second, so cancel() must
    // also silence a callback that is due in the current step.
    first->start(1, [&](GxTimer&) { second->cancel(); });
    second->start(1, [&](GxTimer&) { ++secondCalls; });
    manager->update(1);
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(manager->numTimers(), 0u);
}

TEST_F(GxTimerTest, StateSwitchDropsTimersWhichCanThenBeStartedAgain)
{
    auto t = timer();
    int calls = 0;
    t->start(1, [&calls](GxTimer&) { ++calls; });
    GxG::signals->stateSwitched.dispatch();
    EXPECT_EQ(manager->numTimers(), 0u);
    EXPECT_FALSE(t->active);
    // This step would complete the dropped timer if it were still being advanced.
    manager->update(1);
    EXPECT_EQ(calls, 0);
    t->start(1, [&calls](GxTimer&) { ++calls; });
    manager->update(1);
    EXPECT_EQ(calls, 1) << "reusable after the switch";
}

TEST_F(GxTimerTest, CompleteAllRunsEveryRemainingLoopOfLimitedTimers)
{
    auto limited = timer();
    auto endless = timer();
    int calls = 0;
    limited->start(
        1, [&calls](GxTimer&) { ++calls; }, 3);
    endless->start(1, nullptr, 0);
    manager->update(1);
    ASSERT_EQ(calls, 1);
    // One loop has elapsed, and the other two each bring their own callback, unlike a long
    // update(). The endless timer has no last loop to reach, so it is left running.
    manager->completeAll();
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(limited->finished);
    EXPECT_FALSE(limited->isInManager());
    EXPECT_TRUE(endless->active);
    EXPECT_EQ(manager->numTimers(), 1u);
}

TEST_F(GxTimerTest, TimerWithoutAManagerOnlyChangesItsFlags)
{
    // Cleared before the timer is made, so that a timer constructed without a manager has none to
    // join.
    GxTimer::globalManager = nullptr;
    auto t = std::make_shared<GxTimer>();
    t->start(1);
    EXPECT_TRUE(t->active);
    EXPECT_FALSE(t->isInManager());
    t->cancel();
    EXPECT_FALSE(t->active);
    EXPECT_TRUE(t->finished);
}

TEST_F(GxTimerTest, PausedAndNegativeTimeTimersKeepTheirCounters)
{
    auto paused = timer();
    auto negative = timer();
    int calls = 0;
    paused->start(1, [&calls](GxTimer&) { ++calls; });
    negative->start(1, [&calls](GxTimer&) { ++calls; });
    manager->update(0.5);
    // Both timers stand at 0.5 s, so the next step of 1 s would finish them if either still
    // counted.
    paused->active = false;
    negative->time = -1;
    manager->update(1);
    EXPECT_DOUBLE_EQ(paused->get_elapsedTime(), 0.5);
    EXPECT_DOUBLE_EQ(negative->get_elapsedTime(), 0.5);
    EXPECT_EQ(calls, 0);
    paused->active = true;
    manager->update(0.5);
    EXPECT_EQ(calls, 1) << "resumed where it stopped";
    // The one still listed is the timer with negative time, which neither advances nor finishes.
    EXPECT_EQ(manager->numTimers(), 1u);
}
