/*
 * Drives one frame animation by hand and checks its position, its flags and what its controller
 * reports. A test builds the animation with make, starts it, then passes chosen seconds to update,
 * so no game loop or clock is involved. Once the sprite is recorded, the controller's reports
 * gather in calls and finishes, and shown gives the sprite frames among them. Tests clear these
 * lists after the start when only later steps or endings matter.
 */
#include "gx/animation/GxAnimation.h"

#include "AnimationFixture.h"

#include "gx/math/GxRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
class GxAnimationTest : public AnimationFixture
{
protected:
    /// Registers frames on an 8-frame sprite as "a" and returns it, not yet playing.
    std::shared_ptr<GxAnimation> make(const std::vector<std::int32_t>& frames, std::int32_t rate = 10,
                                      bool looped = true)
    {
        // A new sprite replaces the last one on every call, and recording starts afresh. The tests
        // that loop over cases depend on this, since their expected counts are per case and not
        // running totals.
        sprite = spriteWith(8);
        sprite->animation->add("a", frames, rate, looped);
        record(*sprite);
        return sprite->animation->getByName("a");
    }

    std::shared_ptr<GxSprite> sprite;
};
} // namespace

// A rate of 10 gives a delay of 0.1 s. The comparison is strict, so a timer of exactly 0.1 waits
// and 0.101 makes one step.
TEST_F(GxAnimationTest, StepsOnlyWhenTheTimerExceedsTheDelay)
{
    auto a = make({0, 1, 2, 3});
    sprite->animation->play("a");
    calls.clear();
    a->update(0.1);
    EXPECT_EQ(a->curFrame, 0) << "exactly one delay is not more than it";
    a->update(0.001);
    EXPECT_EQ(a->curFrame, 1);
    EXPECT_EQ(shown(), std::vector<std::int32_t>({1}));
}

TEST_F(GxAnimationTest, OneUpdateCanStepSeveralFramesAndKeepsTheRemainder)
{
    auto a = make({0, 1, 2, 3});
    sprite->animation->play("a");
    calls.clear();
    // The delay comes off once per step: 0.35, 0.25 and 0.15 each exceed 0.1 and step, then 0.05
    // stays in the timer for the next update.
    a->update(0.35);
    EXPECT_EQ(a->curFrame, 3);
    EXPECT_NEAR(a->_frameTimer, 0.05, 1e-9);
    // A call holds the name, the position in the frame list and the sprite frame. The last two
    // agree here only because the list is 0, 1, 2, 3.
    const std::vector<Call> expected = {{"a", 1, 1}, {"a", 2, 2}, {"a", 3, 3}};
    EXPECT_EQ(calls, expected);
}

TEST_F(GxAnimationTest, PlaysOnceOrLoopedInEitherDirection)
{
    const struct
    {
        const char* label;
        bool looped;
        bool reversed;
        // Each update leaves another 0.01 s over, at most 0.06 s after six updates, so no case
        // gains an extra step.
        std::vector<std::int32_t> shown; // start frame, then one per update of 0.11 s
        bool finished;
        std::size_t finishes;
    } CASES[] = {
        {"once forward", false, false, {4, 5, 6, 6, 6}, true, 1},
        {"once reversed", false, true, {6, 5, 4, 4, 4}, true, 1},
        {"looped forward", true, false, {4, 5, 6, 4, 5, 6, 4}, false, 0},
        {"looped reversed", true, true, {6, 5, 4, 6, 5, 4, 6}, false, 0},
    };
    for (const auto& c : CASES)
    {
        auto a = make({4, 5, 6}, 10, c.looped);
        sprite->animation->play("a", false, c.reversed);
        for (std::size_t i = 1; i < c.shown.size(); ++i)
            a->update(0.11);
        // A non-looped animation that ends shows its last frame once more as it finishes, then stays.
        std::vector<std::int32_t> seen = shown();
        // Only neighbouring repeats are dropped, so 4, 5, 6, 6, 6 becomes 4, 5, 6 while the second
        // lap of a looped run is kept.
        seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
        std::vector<std::int32_t> expected = c.shown;
        expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
        EXPECT_EQ(seen, expected) << c.label;
        EXPECT_EQ(a->finished, c.finished) << c.label;
        EXPECT_EQ(finishes.size(), c.finishes) << c.label;
    }
}

TEST_F(GxAnimationTest, StartFrameCountsInTheOrderOfPlay)
{
    auto a = make({0, 1, 2});
    a->play(false, false, 10);
    EXPECT_EQ(a->curFrame, 2) << "lowered to the last frame";
    a->stop();
    // The start frame is mirrored for reversed play: the last index 2 minus 0 gives 2.
    a->play(false, true, 0);
    EXPECT_EQ(a->curFrame, 2) << "frame 0 of a reversed animation is its last";
    a->stop();
    // A fixed seed makes the random starts repeatable. Each play in the loop is forced, because an
    // unforced one would resume the running animation instead of drawing a new start.
    GxG::random->set_initialSeed(7);
    for (int i = 0; i < 20; ++i)
    {
        a->play(true, false, -1);
        EXPECT_GE(a->curFrame, 0);
        EXPECT_LE(a->curFrame, 2);
    }
}

TEST_F(GxAnimationTest, UnforcedPlayResumesAndForcedPlayRestarts)
{
    auto a = make({0, 1, 2, 3});
    a->play();
    // Moves to frame 1 with 0.05 s left over, so both the frame and the timer have something to
    // lose if play restarted.
    a->update(0.15);
    a->pause();
    a->play();
    EXPECT_FALSE(a->paused);
    EXPECT_EQ(a->curFrame, 1);
    EXPECT_NEAR(a->_frameTimer, 0.05, 1e-9) << "timer kept";
    a->play(true, false, 2);
    EXPECT_EQ(a->curFrame, 2);
    EXPECT_EQ(a->_frameTimer, 0);
}

TEST_F(GxAnimationTest, RateOfZeroOrLessShowsTheStartAndNeverMoves)
{
    for (const std::int32_t rate : {0, -5})
    {
        // A rate that is not positive gives a delay of 0, which update must not try to subtract.
        auto a = make({3, 4}, rate);
        EXPECT_EQ(a->delay, 0);
        sprite->animation->play("a");
        EXPECT_EQ(sprite->animation->frameIndex, 3);
        EXPECT_TRUE(a->finished);
        EXPECT_EQ(finishes.size(), 2u) << "from the frame selection and from the start";
        a->update(5);
        EXPECT_EQ(a->curFrame, 0);
    }
}

TEST_F(GxAnimationTest, ResetFinishAndReverse)
{
    auto a = make({0, 1, 2, 3});
    sprite->animation->play("a");
    a->update(0.25);
    // Cleared so that the count below covers reset alone.
    finishes.clear();
    a->reset();
    EXPECT_EQ(a->curFrame, 0);
    EXPECT_TRUE(a->finished);
    EXPECT_TRUE(a->paused);
    EXPECT_EQ(finishes.size(), 1u) << "reset notifies: stop has just finished it";

    a->reverse();
    EXPECT_TRUE(a->reversed);
    EXPECT_FALSE(a->finished) << "a finished animation restarts";
    EXPECT_EQ(a->curFrame, 3) << "from the other end";
    a->update(0.15);
    EXPECT_EQ(a->curFrame, 2);
    a->reverse();
    EXPECT_EQ(a->curFrame, 2) << "a running one keeps its frame";
    // The 0.05 s left by the previous update survives the change of direction, so 0.05 + 0.1
    // exceeds the delay and one step is made.
    a->update(0.1);
    EXPECT_EQ(a->curFrame, 3) << "and steps the other way";

    finishes.clear();
    a->finish();
    EXPECT_EQ(a->curFrame, 3);
    EXPECT_EQ(finishes.size(), 1u);
}

TEST_F(GxAnimationTest, CloneSharesTheFrameList)
{
    auto a = make({0, 1});
    auto copy = std::dynamic_pointer_cast<GxAnimation>(a->clone(nullptr));
    ASSERT_NE(copy, nullptr);
    // Added through the original only. The copy sees three frames because both point to the same
    // list, so an edit to one changes what the other plays.
    a->frames->push_back(5);
    EXPECT_EQ(copy->frames->size(), 3u);
    EXPECT_TRUE(copy->finished);
    EXPECT_TRUE(copy->paused);
    EXPECT_EQ(copy->frameRate, 10);
}

TEST_F(GxAnimationTest, LoopedPositionPastTheEndWraps)
{
    auto a = make({4, 5, 6});
    sprite->animation->play("a");
    // With three frames, 7 modulo 3 is 1, and entry 1 of the list is sprite frame 5.
    a->set_curFrame(7);
    EXPECT_EQ(a->curFrame, 1) << "7 is a lap and a bit: frame 1";
    EXPECT_EQ(sprite->animation->frameIndex, 5);
    a->update(0.11);
    EXPECT_EQ(a->curFrame, 2) << "and the animation carries on from there";
}

TEST_F(GxAnimationTest, RateDroppedToZeroWhileSteppingEndsTheUpdate)
{
    auto a = make({0, 1, 2, 3});
    sprite->animation->play("a");
    // The callback runs inside the stepping loop of update, so the delay becomes 0 between two
    // steps of the same call.
    sprite->animation->callback = [&](const std::optional<std::string>&, std::int32_t, std::int32_t)
    { a->set_frameRate(0); };
    a->update(100); // would subtract a delay of 0 for ever
    EXPECT_EQ(a->curFrame, 1);
}

TEST_F(GxAnimationTest, EmptiedFrameListShowsNothing)
{
    auto a = make({0, 1});
    sprite->animation->play("a");
    // The list is emptied behind the animation's back while it plays. Every call below has to cope
    // with there being no last index, including the random start, which has no range to draw from.
    a->frames->clear();
    calls.clear();
    a->play(true, false, -1);
    a->update(1);
    a->reset();
    a->finish();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(a->curFrame, 0);
}
