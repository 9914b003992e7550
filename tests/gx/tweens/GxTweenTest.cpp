/*
 * Follows a single tween through its life: normalising the type flags, start and loop delays,
 * easing, what happens at the end of a run, and chains. Tests create tweens on the fixture's
 * manager, move time on in fixed steps, and then compare the scale, the value, the list and the
 * log of callbacks. Step lengths are chosen so that runs end exactly on a step, which leaves no
 * time over to blur the expected scale. Cases in a table call SetUp again to get a manager of
 * their own.
 */
#include "gx/tweens/GxTween.h"

#include "gx/tweens/GxEase.h"
#include "gx/tweens/TweenFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Log = std::vector<std::string>;
using GxTweenTest = TweenFixture;
} // namespace

TEST_F(GxTweenTest, TypeFlagsAreNormalised)
{
    const struct
    {
        const char* label;
        // Both an absent type and 0 mean ONESHOT. BACKWARD gives only a direction, so on its own
        // it gains PERSIST, while combinations with another type are left as given.
        std::optional<std::int32_t> given;
        std::int32_t type;
        bool backward;
    } CASES[] = {
        {"absent", std::nullopt, GxTween::ONESHOT, false},
        {"0", 0, GxTween::ONESHOT, false},
        {"BACKWARD alone", GxTween::BACKWARD, GxTween::PERSIST | GxTween::BACKWARD, true},
        {"PINGPONG", GxTween::PINGPONG, GxTween::PINGPONG, false},
        {"LOOPING | BACKWARD", GxTween::LOOPING | GxTween::BACKWARD, GxTween::LOOPING | GxTween::BACKWARD, true},
        {"PERSIST | LOOPING kept", GxTween::PERSIST | GxTween::LOOPING, GxTween::PERSIST | GxTween::LOOPING, false},
    };
    for (const auto& c : CASES)
    {
        GxTweenOptions options;
        options.type = c.given;
        const GxTween tween(options, manager);
        EXPECT_EQ(tween.get_type(), c.type) << c.label;
        EXPECT_EQ(tween.backward, c.backward) << c.label;
    }
}

TEST_F(GxTweenTest, ClockCallsOnStartOnceAndOnUpdateExceptInTheLastUpdate)
{
    GxTweenOptions options;
    options.onStart = logging("start");
    options.onUpdate = logging("update");
    options.onComplete = logging("complete");
    auto tween = num(1, options);
    // The first step logs start and update, the second update. The third brings the clock to 1 s
    // and logs complete in place of an update.
    step(0.25);
    EXPECT_DOUBLE_EQ(tween->scale, 0.25);
    step(0.25);
    step(0.5);
    EXPECT_DOUBLE_EQ(tween->scale, 1);
    EXPECT_EQ(log, (Log{"start", "update", "update", "complete"}));
    EXPECT_FALSE(listed(*tween)) << "a one-shot tween leaves its manager";
    EXPECT_TRUE(tween->isDestroyed());
}

TEST_F(GxTweenTest, DelayHoldsTheClockAndAClockOnTheDelayStartsNothing)
{
    GxTweenOptions options;
    options.startDelay = -0.5; // the sign is dropped
    options.onStart = logging("start");
    options.onUpdate = logging("update");
    auto tween = num(1, options);
    EXPECT_DOUBLE_EQ(tween->get_startDelay(), 0.5);
    // With a delay of 0.5 the clock stands at 0.25, 0.5 and 0.75 after the three steps: before the
    // delay nothing is called, exactly on it only onUpdate, and past it onStart comes as well,
    // with 0.25 s of the run gone.
    step(0.25);
    EXPECT_TRUE(log.empty());
    step(0.25);
    EXPECT_EQ(log, (Log{"update"})) << "clock equal to the delay: scale computed, no onStart";
    EXPECT_DOUBLE_EQ(tween->scale, 0);
    step(0.25);
    EXPECT_EQ(log, (Log{"update", "start", "update"}));
    EXPECT_DOUBLE_EQ(tween->scale, 0.25);
}

TEST_F(GxTweenTest, EaseShapesTheProgressButTheLastUpdateLandsExactly)
{
    GxTweenOptions options;
    // At half time expoIn gives 2^-5 = 0.03125, far from the linear 0.5, so the first check proves
    // that the ease was used.
    options.ease = &GxEase::expoIn;
    auto tween = num(1, options);
    step(0.5);
    EXPECT_DOUBLE_EQ(tween->scale, 0.03125);
    step(0.5);
    EXPECT_DOUBLE_EQ(tween->scale, 1) << "expoIn(1) is 1, but an ease is not consulted at the end";
    EXPECT_DOUBLE_EQ(tween->value, 1);
}

TEST_F(GxTweenTest, RunShorterThanOneStepStartsAndFinishesWithoutUpdate)
{
    GxTweenOptions options;
    options.onStart = logging("start");
    options.onUpdate = logging("update");
    options.onComplete = logging("complete");
    // 0.01 s is less than the step of about 0.0167 s, so the first update is also the last:
    // onStart still comes, onUpdate does not.
    num(0.01, options);
    step(1.0 / 60);
    EXPECT_EQ(log, (Log{"start", "complete"}));
}

TEST_F(GxTweenTest, TypesDecideWhatHappensAtTheEndOfARun)
{
    // A one-second tween driven for three seconds in half-second steps. A repeating run ends on its end value,
    // but after finish() the scale holds the progress of the time past the end: none here, so 0 (or its
    // mirror for a ping-pong run turning back).
    const struct
    {
        const char* label;
        std::int32_t type;
        std::vector<double> scales; // after each step
        // LOOPING completes at steps 2, 4 and 6, so 3 times. PERSIST | LOOPING completes at step 2
        // and again in steps 3 to 6, so 5 times.
        int completions;
        bool listed;
        bool active;
    } CASES[] = {
        {"ONESHOT", GxTween::ONESHOT, {0.5, 1, 1, 1, 1, 1}, 1, false, false},
        {"PERSIST", GxTween::PERSIST, {0.5, 1, 1, 1, 1, 1}, 1, true, false},
        {"BACKWARD", GxTween::BACKWARD, {0.5, 0, 0, 0, 0, 0}, 1, true, false},
        {"LOOPING", GxTween::LOOPING, {0.5, 0, 0.5, 0, 0.5, 0}, 3, true, true},
        {"LOOPING | BACKWARD", GxTween::LOOPING | GxTween::BACKWARD, {0.5, 0, 0.5, 0, 0.5, 0}, 3, true, true},
        {"PINGPONG", GxTween::PINGPONG, {0.5, 1, 0.5, 0, 0.5, 1}, 3, true, true},
        // Neither a stopping nor a repeating type: it completes again in every later step.
        {"PERSIST | LOOPING", GxTween::PERSIST | GxTween::LOOPING, {0.5, 1, 1, 1, 1, 1}, 5, true, true},
    };
    for (const auto& c : CASES)
    {
        // The tweens of the case before stay with the old manager, which is not stepped again.
        // That matters because their callbacks refer to a counter that has gone out of scope.
        SetUp();
        int completions = 0;
        GxTweenOptions options;
        options.type = c.type;
        options.onComplete = [&completions](GxTween&) { ++completions; };
        auto tween = num(1, options);
        for (std::size_t i = 0; i < c.scales.size(); ++i)
        {
            step(0.5);
            EXPECT_DOUBLE_EQ(tween->scale, c.scales[i]) << c.label << " after step " << i + 1;
        }
        EXPECT_EQ(completions, c.completions) << c.label;
        EXPECT_EQ(listed(*tween), c.listed) << c.label;
        EXPECT_EQ(tween->active, c.active) << c.label;
    }
}

TEST_F(GxTweenTest, PingPongStartsEveryRunAndWaitsTheLoopDelayAfterTheFirst)
{
    GxTweenOptions options;
    options.type = GxTween::PINGPONG;
    options.loopDelay = 0.5;
    options.onStart = logging("start");
    options.onComplete = logging("complete");
    auto tween = num(1, options);
    // The way out takes 1 s without a wait, since only startDelay would hold the first run. The
    // way back spends one step of 0.5 on the loop delay and two on the run, so its end falls 2.5 s
    // after the start.
    step(1);
    EXPECT_EQ(log, (Log{"start", "complete"}));
    step(0.5);
    EXPECT_DOUBLE_EQ(tween->scale, 1) << "waiting the loop delay at the start of the way back";
    step(0.5);
    EXPECT_DOUBLE_EQ(tween->scale, 0.5);
    step(0.5);
    EXPECT_EQ(log, (Log{"start", "complete", "start", "complete"}));
    EXPECT_DOUBLE_EQ(tween->value, 0);
}

TEST_F(GxTweenTest, LoopWaitsWhileInactiveAndResumesWhenActivated)
{
    GxTweenOptions options;
    options.type = GxTween::LOOPING;
    auto tween = num(1, options);
    // Deactivated inside its own last update, before the loop restarts.
    tween->onComplete = [](GxTween& t) { t.set_active(false); };
    step(1);
    EXPECT_FALSE(tween->active);
    step(1);
    EXPECT_EQ(tween->executions, 1) << "an inactive tween is not updated";
    // Removed before the tween is activated, so that no later end of a run can switch it off
    // again.
    tween->onComplete = nullptr;
    tween->set_active(true);
    // The second spent inactive is not made up for: 0.5 s after activation the scale is 0.5.
    step(0.5);
    EXPECT_DOUBLE_EQ(tween->scale, 0.5) << "the next run started from 0";
}

TEST_F(GxTweenTest, ZeroDurationCompletesAtItsNextUpdate)
{
    // Mended: such a tween used to stay inactive for ever, so its onComplete and its chain never came.
    GxTweenOptions options;
    options.onComplete = logging("zero");
    auto zero = manager->num(0, 5, 0, options);
    auto after = num(1, {});
    // Takes after out of play until zero ends, so its being active later proves that the end of
    // zero was handled in full.
    zero->then(after);
    EXPECT_TRUE(zero->active);
    step(1.0 / 60);
    EXPECT_EQ(log, (Log{"zero"}));
    EXPECT_DOUBLE_EQ(zero->value, 5);
    EXPECT_FALSE(listed(*zero));
    EXPECT_TRUE(after->active) << "the chain goes on";

    log.clear();
    GxTweenOptions delayed;
    // A zero duration does not cancel the delay. At 0.25 s nothing happens; at 0.5 s the clock
    // reaches the delay and, with no run to wait for, the tween completes at once.
    delayed.startDelay = 0.5;
    delayed.onComplete = logging("delayed");
    num(0, delayed);
    step(0.25);
    EXPECT_TRUE(log.empty());
    step(0.25);
    EXPECT_EQ(log, (Log{"delayed"}));
}

TEST_F(GxTweenTest, RaisingTheStartDelayDuringTheRunKeepsTheProgress)
{
    // 0.5 s of a 2 s run is 0.25. With the new delay of 1 s the same progress means a clock of 1 +
    // 0.25 * 2 = 1.5, and another 0.5 s gives (2 - 1) / 2 = 0.5.
    auto tween = num(2);
    step(0.5);
    EXPECT_DOUBLE_EQ(tween->get_percent(), 0.25);
    tween->set_startDelay(1);
    EXPECT_DOUBLE_EQ(tween->get_percent(), 0.25);
    step(0.5);
    EXPECT_DOUBLE_EQ(tween->scale, 0.5);
}

TEST_F(GxTweenTest, PercentReadsAndMovesTheClock)
{
    GxTweenOptions options;
    // A one-shot tween would be destroyed at its end; this type lets the progress be read
    // afterwards.
    options.type = GxTween::PERSIST;
    options.startDelay = 1;
    auto tween = num(2, options);
    EXPECT_DOUBLE_EQ(tween->set_percent(0.5), 2) << "1 s into the run after 1 s of delay";
    // The clock goes from 2 to 2.5, and (2.5 - 1) / 2 = 0.75. The step after that passes the end
    // at 3, where the progress stays at 1.
    step(0.5);
    EXPECT_DOUBLE_EQ(tween->scale, 0.75);
    step(1);
    EXPECT_DOUBLE_EQ(tween->get_percent(), 1) << "a persisting tween after its run";
}

TEST_F(GxTweenTest, ThenRunsTheChainInOrderAndWaitPausesIt)
{
    GxTweenOptions a, b, c;
    a.onComplete = logging("a");
    b.onComplete = logging("b");
    c.onComplete = logging("c");
    auto first = num(1, a);
    auto second = num(1, b);
    auto third = num(1, c);
    // The calls read in running order: first for 1 s, second for 1 s, a pause of 0.5 s, then third
    // for 1 s. The steps below add up to the same 3.5 s, with no time lost between links.
    first->then(second).wait(0.5).then(third);
    EXPECT_FALSE(second->active);
    EXPECT_FALSE(listed(*second)) << "a chained tween waits outside the list";
    step(1);
    EXPECT_EQ(log, (Log{"a"}));
    EXPECT_TRUE(listed(*second));
    step(1);
    EXPECT_EQ(log, (Log{"a", "b"}));
    step(0.25);
    EXPECT_FALSE(third->active) << "still in the half-second pause";
    step(0.25);
    step(1);
    EXPECT_EQ(log, (Log{"a", "b", "c"}));
}

TEST_F(GxTweenTest, ThenOnARunningTweenStopsItUntilItsTurn)
{
    auto first = num(1);
    auto second = num(1);
    step(0.5);
    // second is half-way by now, and chaining throws that progress away: after its turn comes,
    // 0.25 s gives 0.25, not 0.75.
    first->then(second);
    EXPECT_FALSE(second->active);
    step(0.5);
    step(0.25);
    EXPECT_DOUBLE_EQ(second->scale, 0.25) << "started again from its beginning";
}

TEST_F(GxTweenTest, CancelCallsNoOnCompleteButStartsTheChain)
{
    GxTweenOptions options;
    options.onComplete = logging("first");
    auto first = num(1, options);
    auto second = num(1);
    first->then(second);
    step(0.5);
    // Only the callback is skipped. The chain goes on, so a tween waiting behind a cancelled one
    // still gets its turn.
    first->cancel();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(first->isDestroyed());
    EXPECT_FALSE(listed(*first));
    EXPECT_TRUE(second->active);
    EXPECT_TRUE(listed(*second));
}

TEST_F(GxTweenTest, TweenCancellingItselfInOnCompleteEndsThere)
{
    GxTweenOptions options;
    // A looping tween restarts after onComplete, so the cancel made inside the callback has to win
    // over the restart; otherwise the second step would count another completion.
    options.type = GxTween::LOOPING;
    int completions = 0;
    options.onComplete = [&completions](GxTween& t)
    {
        ++completions;
        t.cancel();
    };
    auto tween = num(1, options);
    step(1);
    step(1);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween->active);
    EXPECT_FALSE(listed(*tween));
}

TEST_F(GxTweenTest, NullSelfAndDestroyedTweensAreNotChained)
{
    auto first = num(1);
    auto gone = num(1);
    gone->cancel();
    // Chaining a tween to itself would stop it to wait for its own end, so the link must be
    // ignored and first keeps running. The cancelled tween must not be brought back to life when
    // first ends.
    first->then(nullptr).then(first).then(gone);
    EXPECT_TRUE(first->active);
    step(1);
    EXPECT_FALSE(gone->active);
}

TEST_F(GxTweenTest, StaticCreatorsUseTheGlobalManager)
{
    // Outside the range 10 to 20, so a callback that was not called would show.
    double last = -1;
    auto tween = GxTween::num(10, 20, 2, {}, [&last](double v) { last = v; });
    EXPECT_TRUE(listed(*tween));
    EXPECT_EQ(tween->manager.lock(), manager);
    // Half of the 2 s run: 10 + 0.5 * (20 - 10) = 15.
    step(1);
    EXPECT_DOUBLE_EQ(last, 15);
}
