/*
 * Checks the record of the last frame that tells whether the next one would draw the same, for a
 * whole frame through repeatsLast and for the part before a resting mark through restingPrefix.
 * Both compare and record in one call, so the tests call them twice to get a baseline, change one
 * thing and call again. Scene holds the display tree and the values its graphics are drawn from. A
 * changed fill colour, tile or quad reaches the graphics only once redraw() has issued the
 * commands again.
 */
#include "kit/FrameSignature.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Graphics.h"
#include "kit/OpenGLView.h"
#include "kit/Sprite.h"
#include "kit/Tilesheet.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace
{
using kit::Bitmap;
using kit::BitmapData;
using kit::FrameSignature;
using kit::Sprite;
using kit::Tilesheet;

// A small scene with one of everything a frame is made of: a container holding a drawn sprite (a fill and a
// tile run over a sheet) and a bitmap, plus a nested sprite with a bitmap fill.
struct Scene
{
    std::shared_ptr<Sprite> root = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> layer = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> drawn = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> nested = std::make_shared<Sprite>();
    std::shared_ptr<BitmapData> picture = std::make_shared<BitmapData>(4, 4, true, 0xFF336699);
    // Has to be declared after picture: members are initialised in declaration order and this one
    // takes that pointer. The same holds for sheet and sheetImage.
    std::shared_ptr<Bitmap> bitmap = std::make_shared<Bitmap>(picture);
    std::shared_ptr<BitmapData> sheetImage = std::make_shared<BitmapData>(8, 8, true, 0xFFFFFFFF);
    std::shared_ptr<Tilesheet> sheet = std::make_shared<Tilesheet>(sheetImage);
    std::shared_ptr<BitmapData> fillImage = std::make_shared<BitmapData>(2, 2, true, 0xFF00FF00);
    std::uint32_t fillRgb = 0x112233;
    // Three values a tile: x, y and the index of a rectangle in the sheet. This is tile 0 at (10,
    // 20) and tile 1 at (30, 40), so tiles[3] is the x of the second.
    std::vector<double> tiles = {10, 20, 0, 30, 40, 1};
    // One quad in vertex form, as the engine's cameras hand them over.
    std::vector<float> quad = {0, 0, 0, 0, 1, 1, 1, 1, 4, 0, 1, 0, 1, 1, 1, 1,
                               0, 4, 0, 1, 1, 1, 1, 1, 4, 4, 1, 1, 1, 1, 1, 1};
    int width = 64, height = 48;
    std::uint32_t color = 0x000000;
    bool marked = false; // a resting mark after the fill of `drawn`

    Scene()
    {
        // Rectangles are numbered in the order they are added; the tile list uses 0 and 1, so both
        // have to be there.
        sheet->addTileRect(kit::Rectangle{0, 0, 4, 4});
        sheet->addTileRect(kit::Rectangle{4, 4, 4, 4});
        root->addChild(layer);
        layer->addChild(drawn);
        layer->addChild(bitmap);
        layer->addChild(nested);
        redraw();
    }

    // What a camera does every frame: the same commands issued again from scratch.
    void redraw()
    {
        kit::Graphics& g = drawn->get_graphics();
        // Without this, commands would pile up with each redraw and no two frames would match. It
        // also drops a mark set earlier, which is why the mark is set again below.
        g.clear();
        g.beginFill(fillRgb, 0.5);
        g.drawRect(0, 0, 10, 10);
        g.endFill();
        // The mark splits the frame: the fill lies before it; the tiles, the quads, and the bitmap
        // and nested sprite later in the tree lie after it.
        if (marked)
            g.markRestingEnd();
        g.drawTiles(sheet, tiles);
        g.drawQuads(picture, quad);
        kit::Graphics& n = nested->get_graphics();
        n.clear();
        n.beginBitmapFill(fillImage);
        n.drawRect(0, 0, 2, 2);
        n.endFill();
    }

    bool record(FrameSignature& s) { return s.repeatsLast(*root, width, height, color); }
    FrameSignature::Prefix prefix(FrameSignature& s) { return s.restingPrefix(*root, width, height, color); }
};

TEST(FrameSignature, AFrameRedrawnWithTheSameContentRepeatsTheLast)
{
    Scene scene;
    FrameSignature s;
    EXPECT_FALSE(scene.record(s)) << "nothing recorded before the first frame";
    EXPECT_TRUE(scene.record(s));
    scene.redraw();
    scene.redraw();
    EXPECT_TRUE(scene.record(s)) << "graphics cleared and issued again with the same commands";
    // Forgetting drops the baseline, so an unchanged frame counts as new once and repeats again
    // after that.
    s.forget();
    EXPECT_FALSE(scene.record(s)) << "after forget";
    EXPECT_TRUE(scene.record(s));
}

TEST(FrameSignature, EveryInputOfTheFrameMakesItDiffer)
{
    using Change = std::function<void(Scene&)>;
    // Each entry changes one input. Some swap an object for another of equal content, such as a
    // bitmap of the same size and colour, and this has to count as a change too.
    const struct
    {
        const char* label;
        Change change;
    } CASES[] = {
        {"x", [](Scene& s) { s.drawn->set_x(1); }},
        {"y of a parent", [](Scene& s) { s.layer->set_y(-1); }},
        {"scale", [](Scene& s) { s.bitmap->set_scaleX(2); }},
        {"rotation", [](Scene& s) { s.nested->set_rotation(0.5); }},
        {"alpha", [](Scene& s) { s.layer->set_alpha(0.99); }},
        {"colour transform", [](Scene& s) { s.bitmap->setColorTransform(kit::ColorTransform(1, 1, 1, 1, 5)); }},
        {"visibility", [](Scene& s) { s.bitmap->set_visible(false); }},
        {"blend mode", [](Scene& s) { s.drawn->set_blendMode(kit::BlendMode::ADD); }},
        {"scroll rect",
         [](Scene& s) {
             s.layer->set_scrollRect(kit::Rectangle{0, 0, 30, 30});
         }},
        {"child order", [](Scene& s) { s.layer->swapChildren(s.drawn, s.bitmap); }},
        {"child removed", [](Scene& s) { s.layer->removeChild(s.nested); }},
        {"empty child added", [](Scene& s) { s.layer->addChild(std::make_shared<Sprite>()); }},
        {"fill colour", [](Scene& s) { s.fillRgb = 0x112234; }},
        {"tile value", [](Scene& s) { s.tiles[3] = 31; }},
        {"quad vertex", [](Scene& s) { s.quad[8] = 5; }},
        {"quad tint", [](Scene& s) { s.quad[31] = 0.5f; }},
        {"tile added",
         [](Scene& s) {
             // Three more values make one more tile, at (0, 0) with rectangle 1.
             s.tiles.insert(s.tiles.end(), {0, 0, 1});
         }},
        {"bitmap pixel", [](Scene& s) { s.picture->setPixel32(3, 3, 0xFF336698); }},
        {"bitmap object",
         [](Scene& s) { s.bitmap->set_bitmapData(std::make_shared<BitmapData>(4, 4, true, 0xFF336699)); }},
        {"bitmap smoothing", [](Scene& s) { s.bitmap->set_smoothing(true); }},
        {"sheet pixel", [](Scene& s) { s.sheetImage->setPixel32(0, 0, 0xFF000000); }},
        {"sheet tile rect",
         [](Scene& s) {
             // No drawn tile uses this third rectangle, yet the frame must count as different: a
             // change to the sheet itself is enough.
             s.sheet->addTileRect(kit::Rectangle{0, 0, 1, 1});
         }},
        {"sheet object", [](Scene& s) { s.sheet = std::make_shared<Tilesheet>(s.sheetImage); }},
        {"bitmap fill pixel", [](Scene& s) { s.fillImage->setPixel32(0, 0, 0xFF00FE00); }},
        {"stage width", [](Scene& s) { s.width = 65; }},
        {"stage height", [](Scene& s) { s.height = 47; }},
        {"stage colour", [](Scene& s) { s.color = 0x000001; }},
    };
    for (const auto& c : CASES)
    {
        Scene scene;
        FrameSignature s;
        (void)scene.record(s);
        // The unchanged scene has to repeat first, or the false expected after the change would
        // prove nothing.
        ASSERT_TRUE(scene.record(s)) << c.label;
        c.change(scene);
        // Needed for entries that only alter values of the scene, such as the fill colour, which
        // otherwise would not get into the commands.
        scene.redraw();
        EXPECT_FALSE(scene.record(s)) << c.label;
        scene.redraw();
        EXPECT_TRUE(scene.record(s)) << c.label << ": the changed frame is the new last one";
    }
}

TEST(FrameSignature, ANewSheetInAFreedOnesPlaceStillDiffers)
{
    // A sheet over the same image with the same number of tiles, quite possibly at the same address.
    Scene scene;
    FrameSignature s;
    (void)scene.record(s);
    scene.sheet.reset();
    // Drops the drawTiles command that was given the old sheet. This and the reset above come
    // before the new sheet is made, so that its memory can be reused.
    scene.drawn->get_graphics().clear();
    scene.sheet = std::make_shared<Tilesheet>(scene.sheetImage);
    // The first sheet had {0, 0, 4, 4} here. The image and the count of two stay the same, so
    // neither those nor the address can be relied on to tell the sheets apart.
    scene.sheet->addTileRect(kit::Rectangle{1, 1, 3, 3});
    scene.sheet->addTileRect(kit::Rectangle{4, 4, 4, 4});
    scene.redraw();
    EXPECT_FALSE(scene.record(s));
}

TEST(FrameSignature, WhatAHiddenObjectHoldsDoesNotMatter)
{
    Scene scene;
    FrameSignature s;
    // Hidden before the baseline is recorded, so that the change of visibility is not itself the
    // difference.
    scene.nested->set_visible(false);
    (void)scene.record(s);
    scene.nested->set_x(50);
    scene.nested->get_graphics().beginFill(0xFF0000);
    scene.nested->get_graphics().drawRect(0, 0, 5, 5);
    // Only the hidden sprite draws with this image, so its pixels do not matter either.
    scene.fillImage->setPixel32(1, 1, 0);
    EXPECT_TRUE(scene.record(s));
}

TEST(FrameSignature, AFrameWithAGlViewNeverRepeats)
{
    Scene scene;
    FrameSignature s;
    auto view = std::make_shared<kit::OpenGLView>();
    scene.nested->addChild(view);
    // Nothing changes between these frames, so it is the visible view alone that keeps them from
    // repeating.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(scene.record(s)) << "frame " << i;
    scene.nested->removeChild(view);
    EXPECT_FALSE(scene.record(s)) << "the frame after a GL view drew";
    EXPECT_TRUE(scene.record(s));
    // Hidden before it is added, so the next frame differs only by the extra child.
    view->set_visible(false);
    scene.nested->addChild(view);
    EXPECT_FALSE(scene.record(s)) << "the tree changed";
    EXPECT_TRUE(scene.record(s)) << "a hidden view draws nothing";
}

// What lies before the mark decides; what follows it (in the same Graphics or later in the tree) does not.
TEST(FrameSignature, ARestingPrefixIsDecidedByWhatLiesBeforeTheMarkOnly)
{
    using Prefix = FrameSignature::Prefix;
    using Change = std::function<void(Scene&)>;
    // The flag says whether the change lies before the mark. Position, alpha and blend mode of the
    // marked sprite or its parent count as before, since they affect the fill drawn ahead of it.
    const struct
    {
        const char* label;
        Change change;
        bool before;
    } CASES[] = {
        {"fill colour", [](Scene& s) { s.fillRgb = 0x112234; }, true},
        {"x of the marked sprite", [](Scene& s) { s.drawn->set_x(1); }, true},
        {"alpha of a parent", [](Scene& s) { s.layer->set_alpha(0.5); }, true},
        {"blend mode of the marked sprite", [](Scene& s) { s.drawn->set_blendMode(kit::BlendMode::ADD); }, true},
        {"stage width", [](Scene& s) { s.width = 65; }, true},
        {"stage colour", [](Scene& s) { s.color = 0x000001; }, true},
        {"tile after the mark", [](Scene& s) { s.tiles[3] = 31; }, false},
        {"quad after the mark", [](Scene& s) { s.quad[8] = 5; }, false},
        {"sheet pixel after the mark", [](Scene& s) { s.sheetImage->setPixel32(0, 0, 0xFF000000); }, false},
        {"bitmap drawn later", [](Scene& s) { s.picture->setPixel32(3, 3, 0xFF336698); }, false},
        {"sprite drawn later moved", [](Scene& s) { s.nested->set_x(7); }, false},
        {"GL view drawn later", [](Scene& s) { s.nested->addChild(std::make_shared<kit::OpenGLView>()); }, false},
    };
    for (const auto& c : CASES)
    {
        Scene scene;
        scene.marked = true;
        scene.redraw();
        FrameSignature s;
        EXPECT_EQ(scene.prefix(s), Prefix::Changed) << c.label << ": nothing recorded yet";
        ASSERT_EQ(scene.prefix(s), Prefix::Same) << c.label;
        // Tells which Graphics holds the mark, here the one of the drawn sprite.
        EXPECT_EQ(s.restingGraphics(), &scene.drawn->get_graphics()) << c.label;
        c.change(scene);
        scene.redraw();
        // A GL view after the mark still gives Same here, while one before it makes the prefix
        // Unmarked, as the next test shows.
        EXPECT_EQ(scene.prefix(s), c.before ? Prefix::Changed : Prefix::Same) << c.label;
        // Same in either case: a changed prefix was recorded by the call above and is now the one
        // compared with.
        EXPECT_EQ(scene.prefix(s), Prefix::Same) << c.label;
    }
}

TEST(FrameSignature, NoRestingPrefixWithoutAMarkOrWithAGlViewBeforeIt)
{
    using Prefix = FrameSignature::Prefix;
    Scene scene;
    FrameSignature s;
    EXPECT_EQ(scene.prefix(s), Prefix::Unmarked);
    EXPECT_EQ(scene.prefix(s), Prefix::Unmarked);
    EXPECT_EQ(s.restingGraphics(), nullptr);
    scene.marked = true;
    scene.redraw();
    EXPECT_EQ(scene.prefix(s), Prefix::Changed) << "an unmarked frame is no prefix to compare with";
    EXPECT_EQ(scene.prefix(s), Prefix::Same);
    auto view = std::make_shared<kit::OpenGLView>();
    // Index 0 puts the view ahead of the layer, and so before the mark in drawing order.
    scene.root->addChildAt(view, 0);
    EXPECT_EQ(scene.prefix(s), Prefix::Unmarked) << "only drawing shows what a GL view draws";
    scene.root->removeChild(view);
    // The scene is back to what gave Same earlier, but the unmarked frame in between has left
    // nothing to compare with.
    EXPECT_EQ(scene.prefix(s), Prefix::Changed);
    // redraw() is not called after this, so the mark stays gone although scene.marked is still
    // true.
    scene.drawn->get_graphics().clear();
    EXPECT_EQ(scene.prefix(s), Prefix::Unmarked) << "clear() drops the mark";
}
} // namespace
