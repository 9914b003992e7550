/*
 * Checks angle tweens against a fake sprite. The tween's own angle runs straight from start to
 * end, while the angle written to the sprite is reduced to less than one full turn.
 */
#include "gx/tweens/misc/AngleTween.h"

#include "gx/tweens/FakeTarget.h"
#include "gx/tweens/TweenFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
class AngleTweenTest : public TweenFixture
{
protected:
    void SetUp() override
    {
        TweenFixture::SetUp();
        sprite = std::make_shared<FakeTarget>();
        // The fake target refuses names it does not hold, so the entry must exist; 45 matches no
        // expected angle, which would expose a missing write.
        sprite->values = {{"angle", 45}};
    }

    std::shared_ptr<FakeTarget> sprite;
};
} // namespace

TEST_F(AngleTweenTest, SpriteAngleIsReducedKeepingItsSign)
{
    const struct
    {
        double from;
        double shown;
    } CASES[] = {{370, 10}, {-30, -30}, {-370, -10}, {720, 0}};
    // The remainder keeps the sign of the angle: -370 becomes -10, not 350.
    for (const auto& c : CASES)
    {
        SetUp();
        GxTween::angle(sprite, c.from, c.from, 1);
        EXPECT_DOUBLE_EQ(sprite->values["angle"], c.shown) << "from " << c.from << ", set when made";
    }
}

TEST_F(AngleTweenTest, RunsStraightWithoutTheShortestWay)
{
    auto turn = GxTween::angle(sprite, 0, 720, 1);
    step(0.5);
    EXPECT_DOUBLE_EQ(turn->angle, 360);
    EXPECT_DOUBLE_EQ(sprite->values["angle"], 0);
    step(0.5);
    EXPECT_DOUBLE_EQ(turn->angle, 720);
    EXPECT_DOUBLE_EQ(sprite->values["angle"], 0);

    SetUp();
    auto down = GxTween::angle(sprite, 350, 10, 1);
    step(0.5);
    EXPECT_DOUBLE_EQ(down->angle, 180) << "350 down to 10 through 340 degrees";
    step(0.5);
    SetUp();
    // -450 is one full turn back and 90 degrees more, so the sprite ends at -90.
    GxTween::angle(sprite, 0, -450, 1);
    step(1);
    EXPECT_DOUBLE_EQ(sprite->values["angle"], -90);
}

TEST_F(AngleTweenTest, WorksWithoutASprite)
{
    auto tween = GxTween::angle(nullptr, 10, 20, 1);
    step(0.5);
    EXPECT_DOUBLE_EQ(tween->angle, 15);
}
