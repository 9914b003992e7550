/*
 * Checks how an angle picks one of a sprite's prerotated frames, first on the animation alone and
 * then through the sprite and its controller. The baked angle fixes the number of rotations, and
 * each new sprite angle is turned into an index that moves the frame only when it differs from the
 * last.
 */
#include "gx/animation/GxPrerotatedAnimation.h"

#include "AnimationFixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace
{
class GxPrerotatedAnimationTest : public AnimationFixture
{
};
} // namespace

TEST_F(GxPrerotatedAnimationTest, AngleSelectsTheNearestWholeDegreeRotation)
{
    auto sprite = spriteWith(51);
    const struct
    {
        double baked;
        std::int32_t rotations;
        double angle;
        std::int32_t index;
    } CASES[] = {
        {22.5, 16, 10, 0},  {22.5, 16, 12, 1},  {22.5, 16, -10, 0},  {22.5, 16, 370, 0},
        {22.5, 16, 359, 0}, {22.5, 16, 200, 9}, {22.5, 16, 11.9, 0}, {7, 51, 358, 0},
        {7, 51, 14, 2},     {0, 1, 200, 0},     {-5, 1, 90, 0},      {1000, 1, 90, 0},
    };
    for (const auto& c : CASES)
    {
        GxPrerotatedAnimation p(sprite->animation.get(), c.baked);
        EXPECT_EQ(p.rotations, c.rotations) << c.baked;
        EXPECT_EQ(p.curIndex, 0);
        EXPECT_DOUBLE_EQ(p.set_angle(c.angle), c.angle);
        EXPECT_EQ(p.curIndex, c.index) << c.baked << " / " << c.angle;
        EXPECT_DOUBLE_EQ(p.angle, c.angle) << "kept as given";
    }
}

TEST_F(GxPrerotatedAnimationTest, OnlyANewRotationMovesTheSprite)
{
    auto sprite = spriteWith(16);
    record(*sprite);
    GxPrerotatedAnimation p(sprite->animation.get(), 22.5);
    p.set_angle(45);
    p.set_angle(45);
    p.set_angle(50); // still rotation 2
    // Not a number selects rotation 0, which is a change from 2 and so is reported.
    p.set_angle(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(shown(), (std::vector<std::int32_t>{2, 0}));
}

TEST_F(GxPrerotatedAnimationTest, ControllerFollowsTheSpriteAngle)
{
    auto sprite = spriteWith(16);
    sprite->set_angle(200);
    // The baked angle must be set before createPrerotated, which reads it to work out the
    // rotations.
    sprite->bakedRotationAngle = 22.5;
    sprite->animation->createPrerotated();
    EXPECT_EQ(sprite->animation->frameIndex, 9) << "selected at once";
    sprite->set_angle(12);
    EXPECT_EQ(sprite->animation->frameIndex, 1) << "the sprite's angle change updates the frame";

    sprite->animation->add("a", {3}, 10);
    sprite->animation->play("a");
    // 100 degrees would select rotation 4, so the unchanged 3 shows that the angle is ignored
    // here.
    sprite->set_angle(100);
    EXPECT_EQ(sprite->animation->frameIndex, 3) << "idle while a frame animation is current";
}
