/*
 * Checks colour tweens channel by channel and through what they write to a fake sprite. The helper
 * runs a tween without a sprite to test the mixing alone; the other tests read the sprite's log to
 * see which writes came, in what order and when.
 */
#include "gx/tweens/misc/ColorTween.h"

#include "gx/tweens/FakeTarget.h"
#include "gx/tweens/TweenFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace
{
class ColorTweenTest : public TweenFixture
{
protected:
    void SetUp() override
    {
        TweenFixture::SetUp();
        sprite = std::make_shared<FakeTarget>();
        sprite->values = {{"color", 0}, {"alpha", 1}};
    }

    /// The colour after one update that leaves scale at s, through an ease that returns s.
    std::uint32_t colorAt(std::uint32_t from, std::uint32_t to, double s)
    {
        GxTweenOptions options;
        // Ignoring the time lets a test choose the scale freely, even beyond 1.
        options.ease = [s](double) { return s; };
        auto tween = GxTween::color(nullptr, 1, from, to, options);
        // Must stay short of the one-second duration, because the last update does not consult the
        // ease.
        step(0.5);
        return tween->color;
    }

    std::shared_ptr<FakeTarget> sprite;
};
} // namespace

TEST_F(ColorTweenTest, ChannelsAreTruncatedAndKeptInAByte)
{
    const struct
    {
        const char* label;
        // At scale 1.1 green reaches 255 - 280.5 = -25.5 and is held at 0, while blue reaches
        // 280.5 and is held at 255. At 0.25 alpha is 63.75, cut to 63, or 0x3F.
        std::uint32_t from, to;
        double scale;
        std::uint32_t color;
    } CASES[] = {
        {"black to white halfway: 127.5 per channel", 0xFF000000, 0xFFFFFFFF, 0.5, 0xFF7F7F7F},
        {"255 to 0 halfway truncates to 127", 0x00FF0000, 0x00000000, 0.5, 0x007F0000},
        {"overshoot clamps at 255 and at 0", 0x0000FF00, 0x000000FF, 1.1, 0x000000FF},
        {"alpha channel runs too", 0x00000000, 0xFF000000, 0.25, 0x3F000000},
    };
    for (const auto& c : CASES)
        EXPECT_EQ(colorAt(c.from, c.to, c.scale), c.color) << c.label;
}

TEST_F(ColorTweenTest, SpriteGetsColourThenAlphaFromTheAlphaByte)
{
    // Start and end are equal, so the colour is exact at half time; its alpha byte 0x80 gives 128
    // / 255.
    GxTween::color(sprite, 1, 0x80102030, 0x80102030);
    step(0.5);
    ASSERT_EQ(sprite->writes.size(), 2u);
    EXPECT_EQ(sprite->writes[0].first, "color");
    EXPECT_DOUBLE_EQ(sprite->writes[0].second, static_cast<double>(0x80102030u));
    EXPECT_EQ(sprite->writes[1].first, "alpha");
    EXPECT_DOUBLE_EQ(sprite->writes[1].second, 128.0 / 255);
}

TEST_F(ColorTweenTest, StartColourIsSetDuringTheDelayButNotWhenMade)
{
    GxTweenOptions options;
    options.startDelay = 1;
    GxTween::color(sprite, 1, 0xFF112233, 0xFFFFFFFF, options);
    EXPECT_TRUE(sprite->writes.empty());
    // Half of the delay, so the start colour is written before the run itself begins.
    step(0.5);
    EXPECT_DOUBLE_EQ(sprite->values["color"], static_cast<double>(0xFF112233u));
}

TEST_F(ColorTweenTest, DestroyedSpriteIsLeftAlone)
{
    GxTween::color(sprite, 1, 0xFF000000, 0xFFFFFFFF);
    // Set after the tween was made, so the update has to ask the target again before it writes.
    sprite->destroyed = true;
    step(0.5);
    EXPECT_TRUE(sprite->writes.empty());
}
