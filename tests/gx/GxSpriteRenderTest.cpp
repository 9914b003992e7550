// Sprites drawn through a camera onto a real (offscreen) stage, read back as pixels.
#include "gx/GxSprite.h"

#include "gx/GxCamera.h"
#include "gx/GxG.h"
#include "gx/system/frontEnds/CameraFrontEnd.h"
#include "gx/system/scaleModes/BaseScaleMode.h"
#include "gx/graphics/tile/GxDrawBaseItem.h"
#include "gx/math/GxPoint.h"

#include "kit/BitmapData.h"
#include "kit/Sprite.h"

#include "support/EngineSetup.h"
#include "support/KitHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

using kit::test::Argb;
using kit::test::KitHarness;

namespace
{
// Puts a camera on a 64 by 48 offscreen stage, one stage pixel to a view pixel, so tests can name
// the pixels they expect.
class GxSpriteRenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        support::setUpEngine(64, 48);
        // Opaque black gives pixels outside a sprite a known value.
        GxG::cameras->set_bgColor(0xFF000000);
        camera = GxG::camera;
        harness.root()->addChild(camera->flashSprite);
    }

    void TearDown() override
    {
        // Only a display object that still has a parent is taken off, since the camera may no
        // longer have one on the stage.
        if (camera->flashSprite && camera->flashSprite->get_parent() != nullptr)
            harness.root()->removeChild(camera->flashSprite);
    }

    /// One drawn frame as the game loop makes it, rendered and read back.
    void drawFrame(const std::vector<std::shared_ptr<GxSprite>>& sprites)
    {
        // Drawing a sprite just queues quads on the camera. They are drawn in render(), between
        // lock and unlock, and harness.frame() then puts the stage into readable pixels. The queue
        // can still be inspected afterwards.
        GxG::cameras->lock();
        for (const auto& sprite : sprites)
            sprite->draw();
        GxG::cameras->render();
        GxG::cameras->unlock();
        harness.frame();
    }

    static std::shared_ptr<GxSprite> block(double x, double y, int size, std::uint32_t argb)
    {
        auto sprite = std::make_shared<GxSprite>(x, y);
        // The last argument asks for a graphic of its own, so blocks of equal size and colour do
        // not share one.
        sprite->makeGraphic(size, size, argb, true);
        return sprite;
    }

    static bool near(Argb actual, std::uint32_t expected, int tolerance = 2)
    {
        // Compares the four 8-bit channels one by one, since blending may round each of them
        // differently.
        for (int shift = 0; shift < 32; shift += 8)
            if (std::abs(static_cast<int>((actual.value >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF)) >
                tolerance)
                return false;
        return true;
    }

    // Members are built before SetUp runs, which needs the root, and the camera reference declared
    // after it is released first.
    KitHarness harness{64, 48, 0x000000};
    std::shared_ptr<GxCamera> camera;
};
} // namespace

TEST_F(GxSpriteRenderTest, TheBackgroundAndASpriteReachTheScreen)
{
    camera->bgColor = 0xFF0000FF;
    // The block covers 5 up to but not including 15, so pixel 14 is red and pixel 15 shows the
    // background.
    drawFrame({block(5, 5, 10, 0xFFFF0000)});
    EXPECT_EQ(harness.pixel(7, 7), Argb{0xFFFF0000});
    EXPECT_EQ(harness.pixel(14, 14), Argb{0xFFFF0000});
    EXPECT_EQ(harness.pixel(15, 15), Argb{0xFF0000FF});
    EXPECT_EQ(harness.pixel(60, 40), Argb{0xFF0000FF});
}

TEST_F(GxSpriteRenderTest, SpritesOfOneGraphicCostOneDrawCall)
{
    // Never drawn itself; it only supplies the graphic. Quads from one graphic can join the same
    // batch, while separate graphics would break it up.
    auto shared = block(0, 0, 4, 0xFF00FF00);
    std::vector<std::shared_ptr<GxSprite>> sprites;
    for (int i = 0; i < 5; ++i)
    {
        auto s = std::make_shared<GxSprite>(i * 8.0, 20);
        s->loadGraphicFromSprite(*shared);
        sprites.push_back(s);
    }
    drawFrame(sprites);
    int batchCount = 0;
    for (GxDrawBaseItem* item = camera->get_headOfDrawStack(); item != nullptr; item = item->next)
        ++batchCount;
    EXPECT_EQ(batchCount, 1);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(harness.pixel(i * 8 + 1, 21), Argb{0xFF00FF00}) << "sprite " << i;
}

TEST_F(GxSpriteRenderTest, ScrollAndZoomMoveTheView)
{
    auto sprite = block(30, 22, 4, 0xFFFF0000);
    // The block at 30 appears at 25..29. Pixel 31 would be red if the scroll were ignored.
    camera->scroll->set(5, 0);
    drawFrame({sprite});
    EXPECT_EQ(harness.pixel(26, 23), Argb{0xFFFF0000});
    EXPECT_EQ(harness.pixel(31, 23), Argb{0xFF000000});

    camera->scroll->set(0, 0);
    // Edges move away from the centre: 32 + (30 - 32) * 2 = 28 and 32 + (34 - 32) * 2 = 36, the
    // latter already outside.
    camera->set_zoom(2);
    drawFrame({sprite});
    // Zoom 2 about the view's centre (32, 24): the sprite spans 28..36 by 20..28.
    EXPECT_EQ(harness.pixel(29, 21), Argb{0xFFFF0000});
    EXPECT_EQ(harness.pixel(35, 27), Argb{0xFFFF0000});
    EXPECT_EQ(harness.pixel(27, 21), Argb{0xFF000000});
    EXPECT_EQ(harness.pixel(36, 21), Argb{0xFF000000});
}

TEST_F(GxSpriteRenderTest, TintAlphaAndFlipShowOnScreen)
{
    auto tinted = block(0, 0, 8, 0xFFFFFFFF);
    // The tint multiplies the channels, so white turns into the tint colour. Half alpha on black
    // gives about 128, 0x80.
    tinted->set_color(0xFF0000);
    auto faded = block(16, 0, 8, 0xFFFFFFFF);
    faded->set_alpha(0.5);
    auto halves = std::make_shared<GxSprite>(32, 0);
    halves->makeGraphic(8, 8, 0xFF0000FF, true);
    // Columns 0..3 are green before mirroring and land on 4..7, so screen pixel 38 is green and 33
    // blue.
    halves->get_pixels()->fillRect(kit::Rectangle{0, 0, 4, 8}, 0xFF00FF00);
    halves->set_flipX(true);
    drawFrame({tinted, faded, halves});
    EXPECT_EQ(harness.pixel(3, 3), Argb{0xFFFF0000});
    EXPECT_TRUE(near(harness.pixel(19, 3), 0xFF808080)) << harness.pixel(19, 3).value;
    EXPECT_EQ(harness.pixel(33, 3), Argb{0xFF0000FF}) << "blue on the left once mirrored";
    EXPECT_EQ(harness.pixel(38, 3), Argb{0xFF00FF00});
}

TEST_F(GxSpriteRenderTest, AFinishedFadeCoversTheView)
{
    auto sprite = block(5, 5, 10, 0xFFFF0000);
    int completed = 0;
    camera->fade(0xFFFFFFFF, 0.1, false, [&] { ++completed; });
    // 0.2 is longer than the fade of 0.1, so it finishes and calls back once. The full cover stays
    // until the effects are stopped.
    GxG::cameras->update(0.2);
    EXPECT_EQ(completed, 1);
    drawFrame({sprite});
    EXPECT_EQ(harness.pixel(7, 7), Argb{0xFFFFFFFF});
    EXPECT_EQ(harness.pixel(50, 40), Argb{0xFFFFFFFF});
    camera->flash(0x00FF0000, 1, nullptr, true);
    camera->stopFX();
    drawFrame({sprite});
    EXPECT_EQ(harness.pixel(7, 7), Argb{0xFFFF0000}) << "stopped: nothing drawn over";
}

TEST_F(GxSpriteRenderTest, AHalfTransparentBackgroundBlendsWithTheStage)
{
    // Alpha 0x80 is about half: 255 * 128 / 255 = 128 of red over the black stage.
    camera->bgColor = 0x80FF0000;
    drawFrame({});
    EXPECT_TRUE(near(harness.pixel(30, 30), 0xFF800000)) << harness.pixel(30, 30).value;
}
