/*
 * Checks how a GxSprite loads and shares graphics, sizes its frames and hitbox, builds its draw
 * matrix and colour transform, and reads or changes its pixels. Nothing is rendered: a draw is
 * judged by the sprite's matrix and by the quads queued on the fixture's camera. Many tests first
 * put a bitmap in the shared cache under a key and then load it by that key, so identity of
 * graphics and their use counts can be compared. Tests that paint into a graphic ask for a unique
 * one, since a cached graphic may serve several sprites.
 */
#include "gx/GxSprite.h"

#include "ObjectsFixture.h"

#include "gx/animation/GxAnimationController.h"
#include "gx/graphics/frames/GxFrame.h"
#include "gx/graphics/frames/GxFramesCollection.h"
#include "gx/graphics/frames/GxTileFrames.h"
#include "gx/graphics/tile/GxDrawTilesItem.h"
#include "gx/math/GxPoint.h"
#include "gx/math/GxRect.h"

#include "core/Error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
class GxSpriteTest : public ObjectsFixture
{
};

/// Pixel (x, y) of the bitmap is argb; the rest stays as it is.
void paint(const std::shared_ptr<kit::BitmapData>& bitmap, int x, int y, std::uint32_t argb)
{
    bitmap->setPixel32(x, y, argb);
}
} // namespace

TEST_F(GxSpriteTest, ANewSpriteHasItsDefaults)
{
    // No graphic is loaded, so there is no frame and the origin is still 0; loading a graphic
    // centres it.
    GxSprite sprite;
    EXPECT_EQ(sprite.alpha, 1);
    EXPECT_EQ(sprite.color, 0xffffffu);
    EXPECT_EQ(sprite.facing, GxObject::RIGHT);
    EXPECT_FALSE(sprite.flipX || sprite.flipY || sprite.antialiasing || sprite.useFramePixels);
    EXPECT_EQ(sprite.scale->x, 1);
    EXPECT_EQ(sprite.origin->x, 0);
    EXPECT_EQ(sprite.offset->y, 0);
    EXPECT_TRUE(sprite.dirty);
    EXPECT_EQ(sprite.frame, nullptr);
}

TEST_F(GxSpriteTest, LoadingAnImageWholeOrAsAStrip)
{
    cacheBitmap("strip", 96, 32);
    GxSprite animated;
    // With no size given, a frame is a square as high as the image: 96 / 32 = 3 frames, with the
    // origin at the middle of one.
    animated.loadGraphic("strip", true);
    EXPECT_EQ(animated.numFrames, 3);
    EXPECT_EQ(animated.frameWidth, 32);
    EXPECT_EQ(animated.get_width(), 32);
    EXPECT_EQ(animated.get_height(), 32);
    EXPECT_EQ(animated.origin->x, 16);
    EXPECT_EQ(animated.origin->y, 16);

    GxSprite still;
    // Without animation the requested 10 by 10 is ignored and the whole image is a single frame.
    still.loadGraphic("strip", false, 10, 10);
    EXPECT_EQ(still.numFrames, 1);
    EXPECT_EQ(still.frameWidth, 96);
    EXPECT_EQ(still.frameHeight, 32);

    GxSprite halves;
    // A width of 0 falls back to the image height, 32, while the height 16 is used as given: 3
    // columns by 2 rows make 6 frames.
    halves.loadGraphic("strip", true, 0, 16);
    EXPECT_EQ(halves.frameWidth, 32);
    EXPECT_EQ(halves.frameHeight, 16);
    EXPECT_EQ(halves.numFrames, 6);
}

TEST_F(GxSpriteTest, AMissingAssetLeavesTheSpriteAsItWas)
{
    GxSprite sprite;
    // A missing asset does not throw; the call returns with no graphic set.
    sprite.loadGraphic("assets/no/such.png");
    EXPECT_EQ(sprite.graphic, nullptr);
    EXPECT_EQ(sprite.numFrames, 0);
}

TEST_F(GxSpriteTest, TheGraphicUseIsCountedOncePerSprite)
{
    cacheBitmap("pic", 8, 8);
    const auto otherBitmap = cacheBitmap("other", 8, 8);
    auto first = std::make_shared<GxSprite>();
    auto second = std::make_shared<GxSprite>();
    first->loadGraphic("pic");
    // Loading the same picture again must not count the sprite twice. The second sprite brings the
    // count to 2, switching the first to another picture lowers it to 1, and destroying the second
    // brings it to 0.
    first->loadGraphic("pic");
    second->loadGraphic("pic");
    const auto graphic = GxG::bitmap->get("pic");
    EXPECT_EQ(first->graphic, second->graphic);
    EXPECT_EQ(graphic->get_useCount(), 2);
    first->loadGraphic("other");
    EXPECT_EQ(graphic->get_useCount(), 1);
    second->destroy();
    EXPECT_EQ(graphic->get_useCount(), 0);

    GxSprite u1, u2;
    // The last argument asks for a unique graphic, so even the same bitmap yields two separate
    // ones.
    u1.loadGraphic(otherBitmap, false, 0, 0, true);
    u2.loadGraphic(otherBitmap, false, 0, 0, true);
    ASSERT_NE(u1.graphic, nullptr);
    EXPECT_NE(u1.graphic, u2.graphic) << "unique graphics";
}

TEST_F(GxSpriteTest, MakeGraphicSharesBySizeAndColour)
{
    GxSprite a, b, c;
    // Equal size and colour lead to the same cached graphic, so painting into it would show in
    // both sprites. Other tests pass true as the fourth argument to avoid that.
    a.makeGraphic(10, 10, 0xFFFF0000);
    b.makeGraphic(10, 10, 0xFFFF0000);
    c.makeGraphic(10, 10, 0xFF00FF00);
    EXPECT_EQ(a.graphic, b.graphic);
    EXPECT_NE(a.graphic, c.graphic);
    EXPECT_EQ(a.get_width(), 10);
}

TEST_F(GxSpriteTest, ClearingTheFramesClearsTheFrameCopy)
{
    GxSprite sprite;
    sprite.makeGraphic(4, 4);
    ASSERT_NE(sprite._frame, nullptr);
    sprite.set_frames(nullptr);
    EXPECT_EQ(sprite.frame, nullptr);
    EXPECT_EQ(sprite._frame, nullptr) << "the copy may belong to a released graphic";
    EXPECT_EQ(sprite.graphic, nullptr);
    sprite.draw(); // nothing to draw from, no default picture in this catalogue: skipped, not a crash
}

TEST_F(GxSpriteTest, ACollectionWithoutFramesLeavesNoFrame)
{
    const auto sheet = GxG::bitmap->add(cacheBitmap("small", 8, 8), false, "small");
    // No 16 by 16 tile fits in an 8 by 8 sheet. The result is a valid collection with no frames, a
    // different case from a null one, and the sprite must not reach for a first frame.
    auto noTiles = GxTileFrames::fromGraphic(sheet, GxPoint::get(16, 16));
    ASSERT_NE(noTiles, nullptr);
    ASSERT_EQ(noTiles->get_numFrames(), 0);
    GxSprite sprite;
    sprite.set_frames(noTiles);
    EXPECT_EQ(sprite.numFrames, 0);
    EXPECT_EQ(sprite.frame, nullptr);
}

TEST_F(GxSpriteTest, SetGraphicSizeKeepsTheAspectOfAMissingSide)
{
    GxSprite sprite;
    sprite.makeGraphic(32, 16);
    // 64 / 32 = 2 for the width, and the height given as 0 takes over the same scale.
    sprite.setGraphicSize(64, 0);
    EXPECT_EQ(sprite.scale->x, 2);
    EXPECT_EQ(sprite.scale->y, 2);
    sprite.scale->set(1, 1);
    // With both sides 0 there is nothing to derive a scale from, so it stays at the 1 set just
    // before.
    sprite.setGraphicSize(0, 0);
    EXPECT_EQ(sprite.scale->x, 1);
    sprite.scale->set(2, 2);
    // The hitbox becomes the scaled size, 64 by 32. The offset is half the difference, negated:
    // -(64 - 32) / 2 = -16 and -(32 - 16) / 2 = -8. The origin stays at the centre of the unscaled
    // frame.
    sprite.updateHitbox();
    EXPECT_EQ(sprite.get_width(), 64);
    EXPECT_EQ(sprite.get_height(), 32);
    EXPECT_EQ(sprite.offset->x, -16);
    EXPECT_EQ(sprite.offset->y, -8);
    EXPECT_EQ(sprite.origin->x, 16);
    EXPECT_EQ(sprite.origin->y, 8);
}

TEST_F(GxSpriteTest, FacingPicksTheRecordedFlips)
{
    GxSprite sprite;
    sprite.setFacingFlip(GxObject::LEFT, true, false);
    sprite.set_facing(GxObject::LEFT);
    EXPECT_TRUE(sprite.flipX);
    sprite.set_facing(GxObject::UP);
    EXPECT_TRUE(sprite.flipX) << "no entry: the flips stay";
    EXPECT_EQ(sprite.facing, GxObject::UP);
}

TEST_F(GxSpriteTest, TheClipRectangleIsRoundedInPlace)
{
    GxSprite sprite;
    sprite.makeGraphic(20, 20);
    // Halves round up: 0.5 becomes 1 and 10.5 becomes 11, while 0.4 and 3.49 go down.
    GxRect clip(0.4, 0.5, 10.5, 3.49);
    // The sprite keeps the caller's pointer and rounds the caller's own rectangle, so the
    // rectangle has to stay alive while it is set.
    EXPECT_EQ(sprite.set_clipRect(&clip), &clip);
    EXPECT_EQ(clip.x, 0);
    EXPECT_EQ(clip.y, 1);
    EXPECT_EQ(clip.width, 11);
    EXPECT_EQ(clip.height, 3);
    EXPECT_EQ(sprite.clipRect, &clip);
    // The rectangle is declared after the sprite and is destroyed first, so the pointer is dropped
    // here.
    sprite.set_clipRect(nullptr);
}

TEST_F(GxSpriteTest, ColourAndAlphaMakeTheColourTransform)
{
    GxSprite sprite;
    // A new sprite starts out dirty, so the flag is cleared to show whether the setters raise it.
    sprite.dirty = false;
    sprite.set_color(0xffffff);
    sprite.set_alpha(1);
    EXPECT_FALSE(sprite.dirty) << "the same values change nothing";
    // Each colour channel becomes a multiplier from 0 to 1: red 0xff gives 1, the others 0.
    sprite.set_color(0xff0000);
    EXPECT_EQ(sprite.colorTransform.redMultiplier, 1);
    EXPECT_EQ(sprite.colorTransform.greenMultiplier, 0);
    EXPECT_EQ(sprite.colorTransform.blueMultiplier, 0);
    EXPECT_TRUE(sprite.useColorTransform);
    sprite.set_color(0xffffff);
    EXPECT_FALSE(sprite.useColorTransform);
    EXPECT_EQ(sprite.colorTransform.greenMultiplier, 1);
    sprite.set_alpha(0.5);
    EXPECT_EQ(sprite.colorTransform.alphaMultiplier, 0.5);
    EXPECT_TRUE(sprite.useColorTransform);
    // Alpha is limited to 0..1, and the setter returns the limited value, not the argument.
    EXPECT_EQ(sprite.set_alpha(-3), 0);
    EXPECT_EQ(sprite.set_alpha(7), 1);
}

TEST_F(GxSpriteTest, SetColorTransformRoundsTheTint)
{
    GxSprite sprite;
    sprite.setColorTransform(0.5, 1, 1, 1, 10, 0, 0, 0);
    // 0.5 * 255 = 127.5 rounds to 128, 0x80. The multiplier keeps the exact 0.5 instead of being
    // worked out again from the rounded colour.
    EXPECT_EQ(sprite.color, 0x80ffffu);
    EXPECT_EQ(sprite.colorTransform.redMultiplier, 0.5);
    EXPECT_EQ(sprite.colorTransform.redOffset, 10);
    EXPECT_TRUE(sprite.useColorTransform);
}

// ---------------------------------------------------------------- drawing

TEST_F(GxSpriteTest, TheDrawMatrixTurnsAboutTheOrigin)
{
    GxSprite sprite(100, 50);
    sprite.makeGraphic(32, 16);
    // The frame is shifted by minus the origin (-16, -8), turned by 90 degrees to (8, -16), then
    // moved by position plus origin. That gives 100 + 16 + 8 and 50 + 8 - 16. Near comparisons are
    // used because the cosine of 90 degrees is not exactly 0 in floating point.
    sprite.set_angle(90);
    sprite.draw();
    EXPECT_NEAR(sprite._matrix.a, 0, 1e-12);
    EXPECT_NEAR(sprite._matrix.b, 1, 1e-12);
    EXPECT_NEAR(sprite._matrix.c, -1, 1e-12);
    EXPECT_NEAR(sprite._matrix.d, 0, 1e-12);
    EXPECT_NEAR(sprite._matrix.tx, 100 + 16 + 8, 1e-9);
    EXPECT_NEAR(sprite._matrix.ty, 50 + 8 - 16, 1e-9);
}

TEST_F(GxSpriteTest, TheDrawMatrixComposesFlipScaleAndOffset)
{
    // The offset is taken off the position, 10 - 4 = 6, and pixel perfect drops the fraction of
    // 10.6.
    const struct
    {
        const char* name;
        bool flip;
        double scale, offsetX, pixelX;
        double a, tx;
    } CASES[] = {
        // mirrored about the frame width before the origin: the quad flips in place
        {"flipped", true, 1, 0, 10, -1, 10 + 32},
        // scaled about the origin (16): 10 + 16 - 2 * 16
        {"scaled", false, 2, 0, 10, 2, -6},
        {"offset", false, 1, 4, 10, 1, 6},
        {"pixel perfect", false, 1, 0, 10.6, 1, 10},
    };
    for (const auto& c : CASES)
    {
        GxSprite sprite(c.pixelX, 0);
        sprite.makeGraphic(32, 16);
        sprite.set_flipX(c.flip);
        sprite.scale->set(c.scale, 1);
        sprite.offset->set(c.offsetX, 0);
        // The row is picked by its name, so renaming it in the table would switch this setting
        // off.
        if (std::string(c.name) == "pixel perfect")
            sprite.set_pixelPerfectRender(true);
        sprite.draw();
        EXPECT_DOUBLE_EQ(sprite._matrix.a, c.a) << c.name;
        EXPECT_DOUBLE_EQ(sprite._matrix.tx, c.tx) << c.name;
    }
}

TEST_F(GxSpriteTest, DrawAppendsOneQuadWithTheAlpha)
{
    GxSprite hidden, half;
    hidden.makeGraphic(4, 4);
    half.makeGraphic(4, 4);
    hidden.set_alpha(0);
    // A fully transparent sprite queues nothing, so the draw stack is still empty and the quad
    // found later must come from the other sprite.
    hidden.draw();
    EXPECT_EQ(camera->get_headOfDrawStack(), nullptr);
    half.set_alpha(0.5);
    half.draw();
    // The cast is unchecked and holds because a sprite's quad is queued as a tiles item.
    const auto* tiles = static_cast<GxDrawTilesItem*>(camera->get_headOfDrawStack());
    ASSERT_NE(tiles, nullptr);
    EXPECT_EQ(tiles->get_numTiles(), 1);
    EXPECT_FALSE(tiles->colored) << "alpha alone is no tint";
    EXPECT_EQ(tiles->drawData[7], 0.5f) << "the first corner's alpha";
}

TEST_F(GxSpriteTest, OnScreenTestsARectangleOrABoundingCircle)
{
    GxSprite sprite;
    sprite.makeGraphic(32, 32);
    // Unscaled, the rectangle test counts a shared edge: at -32 the right edge is on 0 and still
    // on screen. Scaled by 2, a circle about the centre x + 16 is used, with half the diagonal of
    // 64 by 64 as radius, about 45.25. At -50 the centre is -34 and the circle reaches 11; in the
    // last row it ends just short of 0.
    const struct
    {
        double x, scale;
        bool onScreen;
    } CASES[] = {{-33, 1, false}, {-32, 1, true}, {-50, 2, true}, {-16 - 45.26, 2, false}};
    for (const auto& c : CASES)
    {
        sprite.set_x(c.x);
        sprite.scale->set(c.scale, c.scale);
        EXPECT_EQ(sprite.isOnScreen(), c.onScreen) << "x " << c.x << " scale " << c.scale;
    }
    sprite.scale->set(1, 1);
    // The turned sprite's circle would have its centre at -17 and a radius of about 22.6, reaching
    // into view. The rectangle ends at -1, so the false result shows which test was used.
    sprite.set_x(-33);
    sprite.bakedRotationAngle = 45;
    sprite.set_angle(30);
    EXPECT_FALSE(sprite.isOnScreen()) << "baked rotation keeps the rectangle test";
}

// ---------------------------------------------------------------- pixels

TEST_F(GxSpriteTest, TheHitTestReadsTheFramePixels)
{
    auto bitmap = cacheBitmap("hit", 4, 4, 0x00000000);
    // Two pixels with alpha 255 and 254 give the mask a boundary to test: a pixel is hit when its
    // alpha is at least the mask. Mask 0 therefore hits even a clear pixel, but not a point
    // outside the bounds such as 9.9. Fractions are dropped, so 10.9 still reads column 0.
    paint(bitmap, 0, 0, 0xFF000000);
    paint(bitmap, 1, 0, 0xFE000000);
    GxSprite sprite(10, 10);
    sprite.loadGraphic("hit");
    const struct
    {
        double x, y;
        std::int32_t mask;
        bool hit;
    } CASES[] = {{10, 10, 255, true}, {11, 10, 255, false}, {11, 10, 254, true}, {12, 10, 0, true},
                 // the right edge passes the bounds test and reads a transparent pixel
                 {14, 10, 1, false}, {14, 10, 0, true}, {9.9, 10, 0, false}, {10.9, 10.9, 255, true},
                 {13, 10, 255, false}};
    for (const auto& c : CASES)
    {
        GxPoint point(c.x, c.y);
        EXPECT_EQ(sprite.pixelsOverlapPoint(&point, c.mask), c.hit) << c.x << "," << c.y << " mask " << c.mask;
    }
    // Column 0 is now shown at column 3, so the point at 13, a miss in the table above, finds the
    // opaque pixel.
    sprite.set_flipX(true);
    GxPoint mirrored(13, 10);
    EXPECT_TRUE(sprite.pixelsOverlapPoint(&mirrored)) << "the flipped pixels";
}

TEST_F(GxSpriteTest, TheHitTestAppliesAlphaOnce)
{
    cacheBitmap("solid", 4, 4, 0xFFFFFFFF);
    GxSprite sprite;
    sprite.loadGraphic("solid");
    // Half of 255 is about 127, which passes mask 127 and fails 129. Applying alpha twice would
    // leave about 64 and fail the first check too.
    sprite.set_alpha(0.5);
    GxPoint point(1, 1);
    EXPECT_TRUE(sprite.pixelsOverlapPoint(&point, 127));
    EXPECT_FALSE(sprite.pixelsOverlapPoint(&point, 129));
    GxPoint::get()->put(); // one free point, so the weak one comes from the pool
    const auto before = GxPoint::get_pool().get_length();
    EXPECT_TRUE(sprite.pixelsOverlapPoint(GxPoint::weak(1, 1), 1));
    EXPECT_EQ(GxPoint::get_pool().get_length(), before) << "the weak point went back";
}

TEST_F(GxSpriteTest, StampDrawsIntoTheGraphic)
{
    GxSprite canvasSprite;
    // Unique, because stamping writes into the graphic itself and would change any sprite sharing
    // it.
    canvasSprite.makeGraphic(8, 8, 0x00000000, true);
    GxSprite brush;
    brush.makeGraphic(2, 2, 0xFFFF0000, true);
    // The 2 by 2 brush covers columns 3..4 and rows 4..5, so pixel (5, 4) stays clear.
    canvasSprite.stamp(brush, 3, 4);
    const auto pixels = canvasSprite.get_pixels();
    EXPECT_EQ(pixels->getPixel32(3, 4), 0xFFFF0000u);
    EXPECT_EQ(pixels->getPixel32(4, 5), 0xFFFF0000u);
    EXPECT_EQ(pixels->getPixel32(5, 4), 0u);
    GxSprite empty;
    try
    {
        empty.stamp(brush);
        ADD_FAILURE() << "no error";
    }
    catch (const core::Error& e)
    {
        EXPECT_STREQ(e.what(), "Cannot stamp to or from a GxSprite with no graphics.");
    }
}

TEST_F(GxSpriteTest, ReplaceColorReportsNothingWhenNothingMatched)
{
    GxSprite sprite;
    sprite.makeGraphic(2, 2, 0xFF00FF00, true);
    // Cleared so that a rise can be put down to replaceColor: a search without a match must not
    // trigger a rebuild of the frame.
    sprite.dirty = false;
    EXPECT_FALSE(sprite.replaceColor(0xFF123456, 0xFF000000).has_value());
    EXPECT_FALSE(sprite.dirty);
    EXPECT_TRUE(sprite.replaceColor(0xFF00FF00, 0xFF000000).has_value());
    EXPECT_TRUE(sprite.dirty);
    EXPECT_EQ(sprite.get_pixels()->getPixel32(1, 1), 0xFF000000u);
}

TEST_F(GxSpriteTest, SetPixelsFindsOrMakesTheCachedGraphic)
{
    auto bitmap = std::make_shared<kit::BitmapData>(5, 3, true, 0xFFFFFFFF);
    GxSprite first, second;
    first.set_pixels(bitmap);
    ASSERT_NE(first.graphic, nullptr);
    ASSERT_TRUE(first.graphic->key);
    // rfind with start 0 can match only at the beginning, so this tests the prefix of the
    // generated key.
    EXPECT_EQ(first.graphic->key->rfind("pixels", 0), 0u);
    EXPECT_EQ(first.frameWidth, 5);
    // The same bitmap must lead back to the graphic made for the first sprite, not to a second
    // cache entry.
    second.set_pixels(bitmap);
    EXPECT_EQ(second.graphic, first.graphic);
}

TEST_F(GxSpriteTest, UseFramePixelsDrawsFromThePaintedCopy)
{
    GxSprite sprite;
    sprite.makeGraphic(4, 4, 0xFFFF0000);
    // Remembered to show that switching the frame pixels off leads back to the shared graphic.
    // While they are on, the frame belongs to a graphic the sprite holds for itself.
    const auto shared = sprite.graphic;
    sprite.set_useFramePixels(true);
    ASSERT_NE(sprite._frameGraphic, nullptr);
    EXPECT_EQ(sprite._frame->get_parent(), sprite._frameGraphic);
    sprite.set_useFramePixels(false);
    EXPECT_EQ(sprite._frameGraphic, nullptr);
    EXPECT_EQ(sprite._frame->get_parent(), shared);
}

// ---------------------------------------------------------------- rotation, cloning

TEST_F(GxSpriteTest, RotatedGraphicsAreBakedOncePerKey)
{
    cacheBitmap("arrow", 20, 10);
    GxSprite first, second;
    // 8 rotations lie 360 / 8 = 45 degrees apart. The baked sheet is cached under a key made from
    // the arguments, so the second load reuses it.
    first.loadRotatedGraphic("arrow", 8);
    EXPECT_EQ(first.bakedRotationAngle, 45);
    EXPECT_NE(GxG::bitmap->get("arrow:8:false"), nullptr);
    second.loadRotatedGraphic("arrow", 8);
    EXPECT_EQ(second.graphic, first.graphic);

    GxSprite buffered;
    // The buffered frame has room for the turned picture: 30 is 1.5 times the longer side. The
    // hitbox keeps the original 20 by 10 and is centred by the offset: (30 - 20) / 2 = 5 and (30 -
    // 10) / 2 = 10.
    buffered.loadRotatedGraphic("arrow", 8, -1, false, true);
    EXPECT_EQ(buffered.frameWidth, 30);
    EXPECT_EQ(buffered.get_width(), 20);
    EXPECT_EQ(buffered.get_height(), 10);
    EXPECT_EQ(buffered.offset->x, 5);
    EXPECT_EQ(buffered.offset->y, 10);
}

TEST_F(GxSpriteTest, AFrameIndexOfANarrowImageIsIgnored)
{
    cacheBitmap("tall", 10, 20);
    GxSprite sprite;
    // The image is narrower than it is high, so it holds no row of squares to pick from. Index 3
    // is dropped and does not appear in the key.
    sprite.loadRotatedGraphic("tall", 4, 3);
    EXPECT_EQ(sprite.bakedRotationAngle, 90);
    EXPECT_NE(GxG::bitmap->get("tall:4:false"), nullptr);
    cacheBitmap("squares", 30, 10);
    GxSprite picked;
    // A 30 by 10 image holds three squares, and an index past the end wraps round: 4 modulo 3 is
    // 1, which becomes part of the key.
    picked.loadRotatedGraphic("squares", 4, 4);
    EXPECT_NE(GxG::bitmap->get("squares:1:4:false"), nullptr) << "4 modulo 3 squares";
}

TEST_F(GxSpriteTest, ACloneSharesTheFramesButNotThePlacement)
{
    cacheBitmap("strip", 96, 32);
    GxSprite original(50, 60);
    original.loadGraphic("strip", true);
    original.set_antialiasing(true);
    original.set_color(0xff0000);
    // The clone takes over the frames and the smoothing, while position and tint start from their
    // defaults. Code that needs those has to copy them itself.
    const auto copy = original.clone();
    EXPECT_EQ(copy->frames, original.frames);
    EXPECT_TRUE(copy->antialiasing);
    EXPECT_EQ(copy->x, 0);
    EXPECT_EQ(copy->color, 0xffffffu);
}
