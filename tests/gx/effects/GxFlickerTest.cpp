/*
 * Checks the flicker effect, which toggles an object's visibility from a timer until its loops run
 * out or it is stopped. Every test starts a flicker on a plain object and advances time through
 * step, which updates a timer manager installed for that test alone. Flickers come from a pool and
 * are returned to it with their references cleared, so the pointer from flicker can still be read
 * after the run. An object has at most one flicker, and a second request either returns it or
 * restarts it.
 */
#include "gx/effects/GxFlicker.h"

#include "gx/GxG.h"
#include "gx/GxObject.h"
#include "gx/system/frontEnds/SignalFrontEnd.h"
#include "gx/util/GxTimer.h"
#include "gx/util/GxTimerManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
class GxFlickerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GxG::initStatics();
        // The global manager is swapped so that timers advance only when a test calls step. The
        // previous one is kept to be put back.
        _savedManager = GxTimer::globalManager;
        manager = std::make_shared<GxTimerManager>();
        GxTimer::globalManager = manager;
        object = std::make_shared<GxObject>();
    }

    void TearDown() override
    {
        // Flickers are released while this test's manager is still the global one. The pool is
        // shared, so one left running would carry over into the next test.
        GxFlicker::releaseAll();
        GxTimer::globalManager = _savedManager;
    }

    // The number of updates matters as well as the total time, because a flicker toggles at most
    // once per update.
    void step(double seconds, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            manager->update(seconds);
    }

    std::shared_ptr<GxTimerManager> manager;
    std::shared_ptr<GxObject> object;

private:
    std::shared_ptr<GxTimerManager> _savedManager;
};
} // namespace

TEST_F(GxFlickerTest, DefaultsToggleTwentyFiveTimesAndEndVisible)
{
    int toggles = 0, completions = 0;
    GxFlicker* f = GxFlicker::flicker(
        *object, 1, 0.04, true, true, [&](GxFlicker&) { ++completions; }, [&](GxFlicker&) { ++toggles; });
    ASSERT_NE(f->timer, nullptr);
    // A duration of 1 s over an interval of 0.04 s gives 25 loops.
    EXPECT_EQ(f->timer->loops, 25);
    step(0.04, 24);
    EXPECT_EQ(toggles, 24);
    EXPECT_TRUE(object->visible) << "an even number of toggles";
    EXPECT_TRUE(GxFlicker::isFlickering(*object));
    // The 25th toggle is odd and would hide the object. The end visibility, true here, is applied
    // after it and shows it again.
    step(0.04);
    EXPECT_EQ(toggles, 25);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(object->visible);
    EXPECT_FALSE(GxFlicker::isFlickering(*object));
    EXPECT_EQ(f->object, nullptr) << "back in the pool, references cleared";
    EXPECT_EQ(f->timer, nullptr);
    step(0.04, 5);
    EXPECT_EQ(toggles, 25);
}

TEST_F(GxFlickerTest, ToggleAtMostOncePerFrame)
{
    int toggles = 0;
    GxFlicker::flicker(*object, 1, 0.04, true, true, nullptr, [&](GxFlicker&) { ++toggles; });
    step(0.2);
    EXPECT_EQ(toggles, 1) << "five intervals in one step still toggle once";
    EXPECT_FALSE(object->visible);
}

TEST_F(GxFlickerTest, ShortOrZeroDurationRunsUntilStopped)
{
    // 0.03 s does not hold one whole interval of 0.04 s, so it has no loops to count and runs
    // without end, just like 0.
    for (const double duration : {0.0, 0.03})
    {
        object->set_visible(true);
        GxFlicker::flicker(*object, duration);
        step(0.04, 101);
        EXPECT_TRUE(GxFlicker::isFlickering(*object)) << duration;
        EXPECT_FALSE(object->visible) << duration << ": 101 toggles";
        // An endless run never reaches its end visibility, so stopping is what brings the object
        // back from the odd toggle.
        GxFlicker::stopFlickering(*object);
        EXPECT_FALSE(GxFlicker::isFlickering(*object));
        EXPECT_TRUE(object->visible) << "stop always leaves the object visible";
    }
}

TEST_F(GxFlickerTest, NonPositiveIntervalTakesTheStepLength)
{
    // The frame time replaces an interval that is not positive, giving 1 / 0.1 = 10 loops.
    GxG::elapsed = 0.1;
    GxFlicker* f = GxFlicker::flicker(*object, 1, 0);
    EXPECT_DOUBLE_EQ(f->interval, 0.1);
    EXPECT_EQ(f->timer->loops, 10);
    GxFlicker::stopFlickering(*object);
    // Now the frame time cannot serve as the interval either, and a positive value must still come
    // out.
    GxG::elapsed = 0;
    f = GxFlicker::flicker(*object, 1, -1);
    EXPECT_GT(f->interval, 0) << "never a loop count of duration / 0";
}

TEST_F(GxFlickerTest, SecondRequestReturnsOrRestarts)
{
    int completions = 0;
    GxFlicker* first = GxFlicker::flicker(*object, 1, 0.04, true, true, [&](GxFlicker&) { ++completions; });
    step(0.04);
    EXPECT_FALSE(object->visible);
    // Force is false, so the running flicker comes back untouched and none of the new arguments
    // apply.
    GxFlicker* same = GxFlicker::flicker(*object, 5, 0.5, false, false);
    EXPECT_EQ(same, first);
    EXPECT_DOUBLE_EQ(same->duration, 1) << "arguments of a non-forced request are dropped";
    EXPECT_DOUBLE_EQ(same->interval, 0.04);

    GxFlicker* restarted = GxFlicker::flicker(*object, 2, 0.5, false, true);
    EXPECT_EQ(completions, 0) << "a forced restart stops without completing";
    EXPECT_TRUE(object->visible);
    EXPECT_DOUBLE_EQ(restarted->duration, 2);
    EXPECT_EQ(restarted->timer->loops, 4);
    // Four toggles are an even number and would leave the object visible. It ends hidden because
    // the end visibility is false.
    step(0.5, 4);
    EXPECT_FALSE(object->visible) << "ended by itself with end visibility false";
    EXPECT_FALSE(GxFlicker::isFlickering(*object));
}

TEST_F(GxFlickerTest, LastLoopOrderProgressThenEndVisibilityThenCompletion)
{
    // Holds 'p' for progress or 'c' for completion, each with the visibility seen at that moment.
    // The first toggle hides, the second shows, then the end visibility hides again before
    // completion is reported.
    std::vector<std::pair<char, bool>> seen;
    GxFlicker::flicker(
        *object, 1, 0.5, false, true,
        [&](GxFlicker& f)
        {
            seen.emplace_back('c', f.object->visible);
            EXPECT_TRUE(GxFlicker::isFlickering(*f.object)) << "released after the callback";
        },
        [&](GxFlicker& f) { seen.emplace_back('p', f.object->visible); });
    step(0.5, 2);
    const std::vector<std::pair<char, bool>> expected = {{'p', false}, {'p', true}, {'c', false}};
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(GxFlicker::isFlickering(*object));
}

TEST_F(GxFlickerTest, CompletionCallbackCanRestartItsOwnFlicker)
{
    int completions = 0;
    // Declared before it is assigned because the lambda refers to itself. It is captured by
    // reference, so it must outlive every flicker that can still call it.
    GxFlicker::Callback again;
    again = [&](GxFlicker& f)
    {
        // Only the first completion restarts, otherwise the chain would never end.
        if (++completions == 1)
            GxFlicker::flicker(*f.object, 1, 0.5, true, true, again);
    };
    GxFlicker::flicker(*object, 1, 0.5, true, true, again);
    // Two steps finish the first run, and its callback starts the second inside the same update.
    // The release that follows the callback must not take the new run with it.
    step(0.5, 2);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(GxFlicker::isFlickering(*object)) << "the restarted run keeps going";
    step(0.5);
    EXPECT_FALSE(object->visible);
    step(0.5);
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(GxFlicker::isFlickering(*object));
}

TEST_F(GxFlickerTest, StateSwitchReleasesEveryFlickerAndLeavesObjectsAlone)
{
    auto other = std::make_shared<GxObject>();
    GxFlicker::flicker(*object, 1);
    GxFlicker::flicker(*other, 1);
    step(0.04);
    GxG::signals->stateSwitched.dispatch();
    EXPECT_FALSE(GxFlicker::isFlickering(*object));
    EXPECT_FALSE(GxFlicker::isFlickering(*other));
    EXPECT_FALSE(object->visible) << "visibility stays as it was";
    // Shown by hand, since the release restored nothing. Stopping an object that no longer
    // flickers must then leave it visible.
    object->set_visible(true);
    GxFlicker::stopFlickering(*object);
    EXPECT_TRUE(object->visible);
}

TEST_F(GxFlickerTest, DestroyedOrFreedObjectIsNeverTouched)
{
    GxFlicker* f = GxFlicker::flicker(*object, 1);
    GxFlicker::forgetObject(*object);
    EXPECT_FALSE(GxFlicker::isFlickering(*object));
    EXPECT_EQ(f->object, nullptr);
    // Three is odd, so toggles still reaching the object would leave it hidden.
    step(0.04, 3);
    EXPECT_TRUE(object->visible) << "a forgotten object is not toggled";

    GxFlicker* d = GxFlicker::flicker(*object, 1);
    step(0.04);
    object->destroy();
    EXPECT_FALSE(GxFlicker::isFlickering(*object)) << "a destroyed object no longer flickers";
    EXPECT_EQ(d->object, nullptr);
    step(0.04);
    EXPECT_FALSE(object->visible) << "and is left as it was";

    object = std::make_shared<GxObject>();
    GxFlicker* g = GxFlicker::flicker(*object, 1);
    // Held separately because the release clears the flicker's own timer reference, and the test
    // has to see that the timer was stopped.
    const std::shared_ptr<GxTimer> timer = g->timer;
    object.reset();
    step(0.04); // would toggle freed memory
    EXPECT_EQ(g->object, nullptr) << "the flicker noticed and went back to the pool";
    EXPECT_FALSE(timer->active);
}
