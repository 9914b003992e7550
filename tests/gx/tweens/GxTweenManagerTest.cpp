/*
 * Pins down the order in which a tween manager updates, finishes, adds and removes tweens while
 * their callbacks change its list. One update first walks the list, advancing tweens and
 * collecting those that ended, and then finishes the collected ones; onStart and onUpdate run
 * during the walk, onComplete in the second pass. The tests build tweens through the fixture, let
 * callbacks cancel, chain, restart or create others, and read the outcome from the shared log and
 * the list. Places in the list matter, because removal moves the last entry into the gap.
 */
#include "gx/tweens/GxTweenManager.h"

#include "gx/tweens/TweenFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Log = std::vector<std::string>;
using GxTweenManagerTest = TweenFixture;
} // namespace

TEST_F(GxTweenManagerTest, EveryTweenReachesItsEndBeforeAnyOnCompleteRuns)
{
    auto second = num(0.5);
    GxTweenOptions options;
    options.onComplete = [&](GxTween&) { log.push_back(second->value == 1 ? "first, second at end" : "first"); };
    auto first = num(0.5, options);
    // first is listed after second, so its onComplete comes second.
    second->onComplete = logging("second");
    step(0.5);
    EXPECT_EQ(log, (Log{"second", "first, second at end"}));
    EXPECT_TRUE(manager->tweens().empty());
}

TEST_F(GxTweenManagerTest, TweenMadeDuringTheWalkRunsInTheSameWalk)
{
    std::shared_ptr<NumTween> made;
    GxTweenOptions options;
    // The new tween joins the end of the list while the walk is still under way, so it receives
    // the same 0.25 s, a quarter of its one second.
    options.onStart = [&](GxTween&) { made = num(1); };
    num(2, options);
    step(0.25);
    // An ASSERT, because the next line would dereference a null pointer if onStart had not run.
    ASSERT_TRUE(made);
    EXPECT_DOUBLE_EQ(made->value, 0.25);
}

TEST_F(GxTweenManagerTest, RemovalDuringTheWalkMovesTheLastTweenIntoThePlace)
{
    // A, B, C listed in that order. Cancelling a tween ahead of the walk moves C there, and C still runs;
    // cancelling one behind it moves C behind the walk, and C misses the step.
    const struct
    {
        const char* label;
        int canceller;
        int cancelled;
        // The scale of C after one step of 0.25 s: 0.25 if the walk reached it, 0 if it was
        // skipped.
        double cScale;
    } CASES[] = {
        {"A cancels B", 0, 1, 0.25},
        {"B cancels A", 1, 0, 0},
    };
    for (const auto& c : CASES)
    {
        // A new manager for each case, so tweens left over from the case before are not stepped
        // again.
        SetUp();
        std::shared_ptr<NumTween> tweens[3];
        for (auto& t : tweens)
            t = num(1);
        std::shared_ptr<NumTween> victim = tweens[c.cancelled];
        // When A cancels B, C moves from place 2 to place 1, which the walk visits next. When B
        // cancels A, C moves to place 0, which the walk has already passed.
        tweens[c.canceller]->onUpdate = [victim](GxTween&) { victim->cancel(); };
        step(0.25);
        EXPECT_DOUBLE_EQ(tweens[2]->scale, c.cScale) << c.label;
        EXPECT_EQ(manager->tweens().size(), 2u) << c.label;
    }
}

TEST_F(GxTweenManagerTest, TweenCancellingItselfInOnUpdateIsNotFinished)
{
    // Mended: it is collected as finished, but a destroyed tween's finish used to run all the same.
    auto selfCancelling = num(1);
    selfCancelling->onUpdate = [](GxTween& t) { t.cancel(); };
    step(0.5);
    // A finish would have raised this to 1. Only half of the run had gone by, so nothing but the
    // cancelling could have put the tween among the finished ones.
    EXPECT_EQ(selfCancelling->executions, 0);
    EXPECT_FALSE(listed(*selfCancelling));
    EXPECT_TRUE(manager->tweens().empty());
}

TEST_F(GxTweenManagerTest, FinishesAfterTheWalkSkipTweensACallbackCancelled)
{
    auto victim = num(1);
    auto chained = num(1);
    auto later = num(2);
    victim->onComplete = logging("victim");
    chained->onComplete = logging("chained");
    // Relisted behind the canceller, so its finish runs first in the step in which all three end. Mended:
    // the cancelled tween and the one chained away by then() used to be finished all the same.
    manager->remove(victim, false);
    manager->remove(chained, false);
    // Made while the other two are out of the list, which gives it a place ahead of them.
    auto canceller = num(1);
    canceller->onComplete = [&](GxTween&)
    {
        log.push_back("canceller");
        victim->cancel();
        later->then(chained);
    };
    // Removal with false left the tweens alive but inactive, so they are started again as they are
    // listed.
    manager->add(victim, true);
    manager->add(chained, true);
    step(1);
    EXPECT_EQ(log, (Log{"canceller"}));
    EXPECT_EQ(victim->executions, 0);
    // later lasts 2 s: this step ends it and starts chained, which then needs the third step for
    // its own second.
    step(1);
    step(1);
    EXPECT_EQ(log, (Log{"canceller", "chained"})) << "the chained tween runs after the one it waits for";
}

TEST_F(GxTweenManagerTest, ClearDestroysEveryTweenWithoutCallbacks)
{
    GxTweenOptions options;
    options.onComplete = logging("complete");
    auto first = num(1, options);
    auto chained = num(1);
    first->then(chained);
    num(1, options);
    // Cancelling a tween would start the next one in its chain; clearing must not. The step
    // afterwards would log "complete" for a tween that was still running with the callback.
    manager->clear();
    step(1);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(manager->tweens().empty());
    EXPECT_TRUE(first->isDestroyed());
    EXPECT_FALSE(first->isInManager());
    EXPECT_FALSE(chained->active) << "no chained tween starts";
}

TEST_F(GxTweenManagerTest, StateSwitchClearsUntilTheManagerIsDestroyed)
{
    num(1);
    GxG::signals->stateSwitched.dispatch();
    EXPECT_TRUE(manager->tweens().empty());
    // Gives a second dispatch something to clear; the entry survives only if destroy stopped the
    // listening.
    num(1);
    manager->destroy();
    GxG::signals->stateSwitched.dispatch();
    EXPECT_EQ(manager->tweens().size(), 1u) << "a destroyed manager keeps its list and no longer listens";
    EXPECT_FALSE(manager->exists);
}

TEST_F(GxTweenManagerTest, CompleteAllEndsEveryTweenThatDoesNotLoop)
{
    GxTweenOptions delayed;
    // Longer than the time driven in this test, so the tween can end only through completeAll,
    // which must skip the delay too.
    delayed.startDelay = 5;
    delayed.onComplete = logging("delayed");
    auto inDelay = num(1, delayed);
    GxTweenOptions looping;
    looping.type = GxTween::LOOPING;
    auto loop = num(1, looping);
    // This moves values to their end at once but leaves onComplete to the next update. The looping
    // tween is passed over with its clock untouched, so 0.25 s later it stands at 0.25.
    manager->completeAll();
    EXPECT_DOUBLE_EQ(inDelay->value, 1);
    EXPECT_TRUE(inDelay->finished);
    EXPECT_TRUE(log.empty()) << "finished by the next update";
    EXPECT_DOUBLE_EQ(loop->value, 0);
    step(0.25);
    EXPECT_EQ(log, (Log{"delayed"}));
    EXPECT_DOUBLE_EQ(loop->value, 0.25);
}

TEST_F(GxTweenManagerTest, AddAndRemoveMadeElsewhere)
{
    // Construction alone does not list the tween; it only names the manager it belongs to.
    auto tween = std::make_shared<NumTween>(GxTweenOptions{}, manager);
    tween->tween(0, 1, 1);
    EXPECT_EQ(manager->add(tween), tween);
    manager->add(tween);
    step(0.25);
    EXPECT_DOUBLE_EQ(tween->value, 0.5) << "listed twice, updated twice";
    EXPECT_EQ(manager->remove(tween, false), tween);
    EXPECT_FALSE(tween->active);
    EXPECT_FALSE(tween->isDestroyed());
    EXPECT_EQ(manager->tweens().size(), 1u) << "one removal takes one entry";
    EXPECT_EQ(manager->remove(static_cast<GxTween*>(nullptr)), nullptr);
    EXPECT_EQ(manager->add(std::shared_ptr<GxTween>()), nullptr);
}

TEST_F(GxTweenManagerTest, ForEachVisitsInListOrder)
{
    auto a = num(1);
    auto b = num(2);
    std::vector<double> durations;
    manager->forEach([&](GxTween& t) { durations.push_back(t.duration); });
    // An empty callback must be accepted, and the list of durations stays at two entries.
    manager->forEach(nullptr);
    EXPECT_EQ(durations, (std::vector<double>{1, 2}));
}

TEST_F(GxTweenManagerTest, TweenRestartedByAnEarlierFinishRunsAgainInstead)
{
    auto restarter = num(1);
    auto restarted = num(1);
    restarted->onComplete = logging("restarted");
    // Both tweens end in the same step and restarter is finished first. Its callback puts
    // restarted back at the beginning, so the finish already due for restarted must be dropped;
    // its onComplete comes one second later.
    restarter->onComplete = [&](GxTween&) { restarted->start(); };
    step(1);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(restarted->active);
    step(1);
    EXPECT_EQ(log, (Log{"restarted"}));
}
