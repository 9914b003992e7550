// Tweens reach the engine's own objects through their properties by name, as the game uses them: every
// row tweens a real sprite or camera and checks what its setter did.
#include "gx/GxCamera.h"
#include "gx/GxObject.h"
#include "gx/GxSprite.h"
#include "gx/tweens/GxTween.h"
#include "gx/tweens/TweenFixture.h"

#include "support/EngineSetup.h"

#include "kit/Sprite.h"
#include "kit/Transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
class TweenByNameTest : public TweenFixture
{
protected:
    void SetUp() override
    {
        // The engine comes first, so the signals and the tween manager in force are those the
        // fixture installs after it.
        support::setUpEngine(640, 480);
        TweenFixture::SetUp();
    }
};
} // namespace

TEST_F(TweenByNameTest, SpritesAndCamerasTakeTheirTweensThroughTheirSetters)
{
    // The rows share this sprite and the camera and run in order, so state carries over: the
    // camera's property tween starts from the 0xFF0000FF that the colour row before it left
    // behind.
    auto sprite = std::make_shared<GxSprite>();
    // Gives LEFT a visible side effect. A bare write to facing would leave flipX alone, so the
    // flip tells whether the setter ran.
    sprite->setFacingFlip(GxObject::LEFT, true, false);
    auto camera = std::make_shared<GxCamera>(0, 0, 320, 240);
    const struct
    {
        const char* label;
        // Wrapped in a function so that a tween starts only when its row comes up; started while
        // the table is built, the tweens would overlap and begin from the wrong values.
        std::function<void()> start;
        std::function<void()> check; // after half the time and again at the end
        std::function<void()> done;
    } CASES[] = {
        {"sprite alpha", [&] { GxTween::tween(sprite, {{"alpha", 0}}, 1); },
         [&] { EXPECT_DOUBLE_EQ(sprite->alpha, 0.5); }, [&] { EXPECT_DOUBLE_EQ(sprite->alpha, 0); }},
        {"sprite colour",
         [&] { GxTween::color(sprite, 1, 0xFF000000, 0x80FFFFFF); },
         [&]
         {
             // Every channel half-way, truncated: 0xFF + (0x80 - 0xFF) / 2 = 191.5 -> 0xBF; 255 / 2 -> 0x7F.
             EXPECT_EQ(sprite->color, 0xBF7F7F7Fu);
             // The alpha byte of the mixed colour also sets the sprite's alpha: 191 / 255, about
             // 0.749.
             EXPECT_DOUBLE_EQ(sprite->alpha, 0xBF / 255.0);
         },
         [&]
         {
             EXPECT_EQ(sprite->color, 0x80FFFFFFu);
             EXPECT_DOUBLE_EQ(sprite->alpha, 0x80 / 255.0);
             EXPECT_TRUE(sprite->useColorTransform) << "the setter refreshed the colour transform";
         }},
        {"sprite facing",
         [&] { GxTween::tween(sprite, {{"facing", GxObject::LEFT}}, 1); },
         [&] { EXPECT_EQ(sprite->facing, 8) << "16 to 1, half-way: 8.5 taken as 8"; },
         [&]
         {
             EXPECT_EQ(sprite->facing, GxObject::LEFT);
             EXPECT_TRUE(sprite->flipX) << "set_facing applied the facing's flip";
         }},
        {"camera colour",
         [&] { GxTween::color(camera, 1, 0xFFFF0000, 0xFF0000FF); },
         [&] { EXPECT_EQ(camera->color, 0xFF7F007Fu); },
         [&]
         {
             EXPECT_EQ(camera->color, 0xFF0000FFu);
             // The colour must reach the canvas as well as the field: the red byte 0 becomes a
             // multiplier of 0, the blue byte 255 a multiplier of 1.
             const auto transform = camera->canvas->get_transform().get_colorTransform();
             EXPECT_DOUBLE_EQ(transform.redMultiplier, 0);
             EXPECT_DOUBLE_EQ(transform.blueMultiplier, 1);
         }},
        {"camera colour by a property tween", [&] { GxTween::tween(camera, {{"color", 0xFF00FF00}}, 1); },
         [&] { EXPECT_EQ(camera->color, 0xFF007FFFu) << "0xFF0000FF + 0xFE01 / 2, as one number"; },
         [&] { EXPECT_EQ(camera->color, 0xFF00FF00u); }},
        {"camera zoom", [&] { GxTween::tween(camera, {{"zoom", 3}}, 1); },
         [&] { EXPECT_DOUBLE_EQ(camera->zoom, 2); }, [&] { EXPECT_DOUBLE_EQ(camera->zoom, 3); }},
    };
    for (const auto& c : CASES)
    {
        // The check functions print no label of their own, so this names the row when one of them
        // fails.
        SCOPED_TRACE(c.label);
        // An exception is caught and reported for its row, and the remaining rows still run.
        EXPECT_NO_THROW(c.start());
        EXPECT_NO_THROW(step(0.5));
        c.check();
        EXPECT_NO_THROW(step(0.5));
        c.done();
    }
}
