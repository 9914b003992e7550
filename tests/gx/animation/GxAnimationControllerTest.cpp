/*
 * Checks how a sprite's animation controller registers lists of frame positions under names, plays
 * them and moves the sprite's frame. Most tests give a sprite a strip of frames, register
 * animations, then play, update or set a frame and compare what the controller reports. Two
 * numbers must be kept apart: an animation's curFrame is a place in its own list, while the
 * controller's frameIndex is a place in the sprite's frames. Frames have to be set before
 * animations are added, because positions and names are looked up in them at that moment.
 */
#include "gx/animation/GxAnimationController.h"

#include "AnimationFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
using Frames = std::vector<std::int32_t>;

class GxAnimationControllerTest : public AnimationFixture
{
};

// Copies the list out, so a result taken earlier does not change with later appends. A missing
// animation gives an empty list, just as one without frames would.
Frames listOf(const GxAnimationController& controller, const std::string& name)
{
    const auto animation = controller.getByName(name);
    return animation ? *animation->frames : Frames{};
}
} // namespace

TEST_F(GxAnimationControllerTest, NewControllerHasNothingToPlay)
{
    auto sprite = std::make_shared<GxSprite>();
    const GxAnimationController& c = *sprite->animation;
    // -1 stands for no frame at all. With no current animation the controller counts as finished
    // but not as paused.
    EXPECT_EQ(c.frameIndex, -1);
    EXPECT_FALSE(c.get_name().has_value());
    EXPECT_TRUE(c.get_finished());
    EXPECT_FALSE(c.get_paused());
}

TEST_F(GxAnimationControllerTest, AddKeepsOnlyPositionsBelowTheFrameCount)
{
    auto sprite = spriteWith(4);
    auto& c = *sprite->animation;
    // With four frames the positions run from 0 to 3, so 5 and 9 are dropped. The filtered list
    // has to be a new one, because the caller still owns this one.
    auto mine = std::make_shared<Frames>(Frames{0, 5, 1, 9});
    c.addShared("walk", mine);
    EXPECT_EQ(listOf(c, "walk"), (Frames{0, 1}));
    EXPECT_EQ(*mine, (Frames{0, 5, 1, 9})) << "the caller's list is never changed";
    // Only the upper limit is checked, so -1 passes and the list needs no filtering.
    auto fine = std::make_shared<Frames>(Frames{3, -1, 0});
    c.addShared("fine", fine);
    EXPECT_EQ(c.getByName("fine")->frames, fine) << "kept, not copied, when nothing is dropped";

    c.add("walk", {7, 8});
    EXPECT_EQ(listOf(c, "walk"), (Frames{0, 1})) << "nothing left: the earlier animation stays";
    c.add("walk", {});
    EXPECT_EQ(listOf(c, "walk"), (Frames{0, 1}));
}

TEST_F(GxAnimationControllerTest, PlayByName)
{
    auto sprite = spriteWith(4);
    auto& c = *sprite->animation;
    c.add("a", Frames{0, 1, 2}, 10);
    c.add("b", Frames{3}, 10);
    // Gives the two animations different flips, so switching from a to b changes how the sprite is
    // drawn and must mark it dirty.
    c.getByName("a")->flipX = true;
    c.play("a");
    const auto a = c.get_curAnim();
    c.play("nope");
    EXPECT_EQ(c.get_curAnim(), a) << "unknown names change nothing";
    EXPECT_FALSE(a->finished);

    // Cleared by hand so that the flag seen below can only come from the switch to b.
    sprite->dirty = false;
    c.play("b");
    EXPECT_TRUE(a->finished) << "switching stops the old animation";
    EXPECT_TRUE(sprite->dirty) << "the flips changed";
    EXPECT_EQ(c.frameIndex, 3);

    c.play(std::nullopt);
    EXPECT_EQ(c.get_curAnim(), nullptr);
    EXPECT_EQ(c.frameIndex, 3) << "the sprite keeps its frame";
    EXPECT_TRUE(c.getByName("b")->finished);
}

TEST_F(GxAnimationControllerTest, FrameIndexWrapsAndCallsBack)
{
    auto sprite = spriteWith(4);
    auto& c = *sprite->animation;
    record(*sprite);
    // Wraps by remainder: 5 % 4 = 1. With no current animation the callback gets no name, and the
    // frame index serves as the frame number too.
    EXPECT_EQ(c.set_frameIndex(5), 1);
    EXPECT_EQ(sprite->frame, sprite->frames->frames[1]);
    const std::vector<Call> expected = {{std::nullopt, 1, 1}};
    EXPECT_EQ(calls, expected);

    auto bare = std::make_shared<GxSprite>();
    record(*bare);
    EXPECT_EQ(bare->animation->set_frameIndex(2), -1) << "no frames: the old index";
    EXPECT_TRUE(calls.empty());

    auto empty = std::make_shared<GxSprite>();
    // Unlike the bare sprite above, this one has a collection, but with no frames in it, so a null
    // check alone would not prevent the division.
    empty->set_frames(strip({}));
    EXPECT_EQ(empty->animation->set_frameIndex(3), -1) << "an empty collection is no remainder by 0";
    empty->animation->randomFrame();
    EXPECT_EQ(empty->animation->frameIndex, -1);
}

TEST_F(GxAnimationControllerTest, RandomFrameAndFrameNameDropTheCurrentAnimation)
{
    // A single frame makes the random choice certain, so the result can be checked.
    auto one = spriteWith(1);
    one->animation->add("a", Frames{0});
    one->animation->play("a");
    one->animation->randomFrame();
    EXPECT_EQ(one->animation->frameIndex, 0);
    EXPECT_EQ(one->animation->get_curAnim(), nullptr);

    auto sprite = spriteWith(std::vector<std::string>{"idle", "run", "jump"});
    auto& c = *sprite->animation;
    c.add("a", Frames{0, 1}, 10);
    c.play("a");
    c.set_frameName("nope");
    EXPECT_NE(c.get_curAnim(), nullptr) << "unknown frame names change nothing";
    c.set_frameName("jump");
    EXPECT_EQ(c.get_curAnim(), nullptr);
    EXPECT_EQ(c.frameIndex, 2);
    EXPECT_EQ(c.get_frameName(), "jump");
}

TEST_F(GxAnimationControllerTest, CopyFromDropsFlipsAndShowsTheSourceFrame)
{
    auto source = spriteWith(4);
    source->animation->add("walk", Frames{0, 1, 2, 3}, 10, true, true);
    source->animation->play("walk");
    // At 10 frames a second each frame lasts 0.1 s, so 0.25 s moves on two frames and leaves 0.05
    // s over.
    source->animation->update(0.25);
    ASSERT_EQ(source->animation->frameIndex, 2);

    auto copy = spriteWith(4);
    copy->animation->copyFrom(*source->animation);
    ASSERT_NE(copy->animation->get_curAnim(), nullptr);
    EXPECT_EQ(copy->animation->get_name(), "walk");
    EXPECT_FALSE(copy->animation->get_curAnim()->flipX);
    EXPECT_EQ(copy->animation->get_curAnim()->curFrame, 0) << "the copy starts from its own first frame";
    EXPECT_EQ(copy->animation->frameIndex, 2) << "but shows the source's frame";
    // The copied animation points to the same list as the source, so appending through either one
    // changes both.
    copy->animation->append("walk", Frames{1});
    EXPECT_EQ(listOf(*source->animation, "walk"), (Frames{0, 1, 2, 3, 1})) << "the frame list is shared";
}

TEST_F(GxAnimationControllerTest, CurAnimStartsWithoutMovingTheSprite)
{
    auto sprite = spriteWith(4);
    auto& c = *sprite->animation;
    c.add("a", Frames{2, 3}, 10);
    c.set_frameIndex(0);
    const auto a = c.getByName("a");
    // Playing by name would show frame 2 at once; setting the current animation starts it but
    // leaves the sprite on frame 0 until the first advance.
    c.set_curAnim(a);
    EXPECT_FALSE(a->finished);
    EXPECT_EQ(c.frameIndex, 0) << "the start frame does not reach the sprite";
    // Just over one frame's 0.1 s, enough to reach the second entry of the list, which is frame 3.
    c.update(0.11);
    EXPECT_EQ(c.frameIndex, 3);
    c.set_curAnim(a);
    EXPECT_EQ(a->curFrame, 1) << "the current one again changes nothing";
    c.set_finished(false);
    EXPECT_FALSE(a->finished);
    c.set_paused(true);
    EXPECT_TRUE(c.get_paused());
    c.set_finished(true);
    EXPECT_TRUE(c.get_finished());
}

TEST_F(GxAnimationControllerTest, ReplacedOrRemovedCurrentAnimationIsDropped)
{
    auto sprite = spriteWith(4);
    auto& c = *sprite->animation;
    c.add("a", Frames{0, 1}, 10);
    c.play("a");
    // Keeps the old animation alive past its replacement so that its cleared frame list can be
    // seen.
    const auto old = c.get_curAnim();
    c.add("a", Frames{2, 3}, 10);
    EXPECT_EQ(c.get_curAnim(), nullptr);
    EXPECT_EQ(old->frames, nullptr) << "the replaced animation is destroyed";
    c.play("a");
    EXPECT_EQ(c.frameIndex, 2) << "the new one plays";

    c.remove("a");
    EXPECT_EQ(c.get_curAnim(), nullptr);
    EXPECT_EQ(c.getByName("a"), nullptr);
    // With no current animation, update and stop must both be harmless and leave the last frame
    // showing.
    c.update(1);
    c.stop();
    EXPECT_EQ(c.frameIndex, 2);
}

// ---------------------------------------------------------------- registering by name, number and prefix

namespace
{
class GxAnimationRegistrationTest : public AnimationFixture
{
protected:
    void SetUp() override
    {
        AnimationFixture::SetUp();
        // The order is mixed on purpose: sorting by number gives positions 3, 1, 2, while sorting
        // the names as text would put run10 before run2 and give 3, 2, 1.
        sprite = spriteWith(std::vector<std::string>{"idle.png", "run2.png", "run10.png", "run1.png"});
    }
    std::shared_ptr<GxSprite> sprite;
};
} // namespace

TEST_F(GxAnimationRegistrationTest, FindsFramesByNamePrefixAndNumber)
{
    auto& c = *sprite->animation;
    c.addByPrefix("prefix", "run");
    // No frame is called run7.png, so 7 is skipped and the rest keep the order in which they were
    // asked for.
    c.addByIndices("indices", "run", {1, 2, 7}, ".png");
    c.addByNames("names", {"run1.png", "nope", "idle.png"});
    c.addByStringIndices("strings", "run", {"10", "2"}, ".png");
    EXPECT_EQ(listOf(c, "prefix"), (Frames{3, 1, 2})) << "by number: 1, 2, 10";
    EXPECT_EQ(listOf(c, "indices"), (Frames{3, 1}));
    EXPECT_EQ(listOf(c, "names"), (Frames{3, 0}));
    EXPECT_EQ(listOf(c, "strings"), (Frames{2, 1}));
    EXPECT_EQ(c.getByName("prefix")->frameRate, 30);

    c.addByPrefix("prefix", "walk");
    EXPECT_EQ(listOf(c, "prefix"), (Frames{3, 1, 2})) << "no match: the earlier animation stays";
}

TEST_F(GxAnimationRegistrationTest, NumbersMayCarryLeadingZerosAndTheFirstMatchWins)
{
    // The unnamed frame at position 0 must be passed over without harm. Both run0003 and run3 read
    // as 3, so the lower position, 1, is the answer.
    auto padded = spriteWith(std::vector<std::string>{"", "run0003.png", "run3.png", "walk3.png"});
    auto& c = *padded->animation;
    EXPECT_EQ(c.findSpriteFrame("run", 3, ".png"), 1);
    EXPECT_EQ(c.findSpriteFrame("run", 4, ".png"), -1);
    EXPECT_EQ(c.findSpriteFrame("", 3, ".png"), -1) << "\"run0003\" is no number";
}

TEST_F(GxAnimationRegistrationTest, AppendsExtendRegisteredAnimations)
{
    auto& c = *sprite->animation;
    // Appending does not create an animation: an unregistered name is ignored.
    c.appendByPrefix("ghost", "run");
    EXPECT_EQ(c.getByName("ghost"), nullptr);
    c.add("a", Frames{1}, 10);
    // The same limit as for add: 99 is dropped, while 0 and -1 stay.
    c.append("a", {0, 99, -1});
    EXPECT_EQ(listOf(c, "a"), (Frames{1, 0, -1}));
    c.appendByNames("a", {"idle.png"});
    c.appendByIndices("a", "run", {10}, ".png");
    c.appendByStringIndices("a", "run", {"1"}, ".png");
    // Adds the whole sorted group 3, 1, 2 after the single finds 0, 2 and 3. Frames already in the
    // list are added again, so duplicates are kept.
    c.appendByPrefix("a", "run");
    EXPECT_EQ(listOf(c, "a"), (Frames{1, 0, -1, 0, 2, 3, 3, 1, 2}));
}

TEST_F(GxAnimationRegistrationTest, SpriteWithoutFramesRegistersNothing)
{
    auto bare = std::make_shared<GxSprite>();
    auto& c = *bare->animation;
    c.addByPrefix("a", "run");
    c.addByNames("b", {"run1.png"});
    c.addByIndices("c", "run", {1}, ".png");
    c.addByStringIndices("d", "run", {"1"}, ".png");
    // Looks at the stored animations directly, so an entry registered with an empty list would be
    // noticed too.
    EXPECT_TRUE(c._animations.empty());
}
