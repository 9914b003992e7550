// The root of the animations: its frame position reaches the sprite only while it is its controller's current
// animation, and a destroyed one reaches nothing.
#include "gx/animation/GxBaseAnimation.h"

#include "AnimationFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Puts two animations on one controller with "walk" current, so a test can compare the current one
// with a bystander. The tests call the root's methods by qualified name, which bypasses the
// overrides of the derived class.
class GxBaseAnimationTest : public AnimationFixture
{
protected:
    // Recording begins after play, so the starting frame of "walk" is not among the calls.
    void SetUp() override
    {
        AnimationFixture::SetUp();
        sprite = spriteWith(8);
        sprite->animation->add("walk", {0, 1, 2, 3});
        sprite->animation->add("idle", {4, 5});
        sprite->animation->play("walk");
        record(*sprite);
    }

    // Both lookups return references to objects the controller owns, so they must not outlive the
    // sprite.
    [[nodiscard]] GxBaseAnimation& walk() const { return *sprite->animation->getByName("walk"); }
    [[nodiscard]] GxBaseAnimation& idle() const { return *sprite->animation->getByName("idle"); }

    std::shared_ptr<GxSprite> sprite;
};
} // namespace

TEST_F(GxBaseAnimationTest, ThePositionReachesTheSpriteOnlyFromTheCurrentAnimation)
{
    // Position 6 lies beyond the four entries of "walk". The root takes it directly as a sprite
    // frame and never consults a frame list.
    EXPECT_EQ(walk().GxBaseAnimation::set_curIndex(6), 6);
    EXPECT_EQ(walk().curIndex, 6);
    EXPECT_EQ(sprite->animation->frameIndex, 6);
    EXPECT_EQ(sprite->frame, sprite->frames->frames[6]);
    EXPECT_EQ(calls, (std::vector<Call>{{"walk", 0, 6}})) << "the controller reports the frame once";

    calls.clear();
    EXPECT_EQ(idle().GxBaseAnimation::set_curIndex(2), 2);
    EXPECT_EQ(idle().curIndex, 2) << "stored";
    EXPECT_EQ(sprite->animation->frameIndex, 6) << "but another animation's position shows nothing";
    EXPECT_TRUE(calls.empty());
}

TEST_F(GxBaseAnimationTest, AFreeAnimationStoresItsPositionAndMakesNoCopy)
{
    GxBaseAnimation free(nullptr, "free");
    EXPECT_EQ(free.set_curIndex(3), 3);
    EXPECT_EQ(free.curIndex, 3);
    free.update(10.0);
    EXPECT_EQ(free.curIndex, 3) << "the root does not advance";
    EXPECT_EQ(free.clone(sprite->animation.get()), nullptr) << "each kind of animation makes its own copy";

    // This one has a controller but was never added or played there, so having a parent is not
    // enough to move the sprite.
    GxBaseAnimation registered(sprite->animation.get(), "beside");
    registered.set_curIndex(7);
    EXPECT_EQ(sprite->animation->frameIndex, walk().curIndex) << "not the current animation: the sprite stays";
    EXPECT_TRUE(calls.empty());
}

TEST_F(GxBaseAnimationTest, ADestroyedAnimationForgetsItsControllerAndName)
{
    // The reference is taken before destroy, which clears the name but leaves the object itself
    // allocated.
    GxBaseAnimation& current = walk();
    const std::int32_t shownBefore = sprite->animation->frameIndex;
    current.GxBaseAnimation::destroy();
    EXPECT_EQ(current.parent, nullptr);
    EXPECT_TRUE(current.name.empty());
    // 5 differs from the frame on show, so a position that still got through would be noticed.
    current.GxBaseAnimation::set_curIndex(5);
    EXPECT_EQ(current.curIndex, 5);
    EXPECT_EQ(sprite->animation->frameIndex, shownBefore) << "still current, but no longer linked";
    EXPECT_TRUE(calls.empty());
}
