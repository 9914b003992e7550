/*
 * Exercises the packing of images into one growing bitmap, the cutting of frames from it and its
 * export as text. An atlas keeps a tree of cells: an image takes a cell larger than itself by the
 * border, 1 by default, on the right and at the bottom, and the rest of a split cell stays free
 * for later images. When no free cell fits, the root grows within the limits. Frames belong to a
 * graphic of the atlas's bitmap, cached in GxG::bitmap under the atlas's name, so atlas and cache
 * share state.
 */
#include "gx/graphics/atlas/GxAtlas.h"

#include "gx/graphics/GraphicsFixture.h"
#include "gx/graphics/atlas/GxNode.h"
#include "gx/graphics/frames/GxAtlasFrames.h"
#include "gx/graphics/frames/GxFrame.h"
#include "gx/graphics/frames/GxImageFrame.h"
#include "gx/graphics/frames/GxTileFrames.h"
#include "gx/math/GxPoint.h"
#include "gx/math/GxRect.h"
#include "gx/system/frontEnds/SignalFrontEnd.h"

#include <string>

namespace
{
class GxAtlasTest : public GraphicsTest
{
protected:
    static std::shared_ptr<kit::BitmapData> image(int width, int height)
    {
        return std::make_shared<kit::BitmapData>(width, height, true, 0xFF336699u);
    }
    static std::string rectOf(const std::shared_ptr<GxNode>& node) { return node ? node->rect->toString() : "none"; }
};

TEST_F(GxAtlasTest, TheFirstImageSplitsTheMinimumRoot)
{
    GxAtlas atlas("sheet");
    EXPECT_EQ(atlas.get_width(), 128);
    EXPECT_EQ(atlas.get_height(), 128);
    // The tree exists from the start, with the minimum size of 128 x 128, but the bitmap and
    // whatever depends on it wait for the first image.
    EXPECT_EQ(atlas.get_bitmapData(), nullptr);
    EXPECT_EQ(atlas.get_graphic(), nullptr);
    EXPECT_EQ(atlas.getAtlasFrames(), nullptr);

    auto cell = atlas.addNode(image(20, 10), std::string("a"));
    // (128 - 11) < (128 - 21) is false: divided vertically.
    EXPECT_EQ(rectOf(cell), "(x: 0 | y: 0 | w: 21 | h: 11)");
    // The upper strip of 128 x 11 is divided again: 21 for the cell, 128 - 21 = 107 free beside
    // it. Below it remain 128 - 11 = 117 rows.
    EXPECT_EQ(rectOf(atlas.root->left->right), "(x: 21 | y: 0 | w: 107 | h: 11)");
    EXPECT_EQ(rectOf(atlas.root->right), "(x: 0 | y: 11 | w: 128 | h: 117)");
    ASSERT_NE(atlas.get_bitmapData(), nullptr);
    EXPECT_EQ(atlas.get_bitmapData()->get_width(), 128);
    EXPECT_EQ(atlas.get_bitmapData()->getPixel32(19, 9), 0xFF336699u);
    EXPECT_EQ(atlas.get_bitmapData()->getPixel32(20, 0), 0u) << "the border stays empty";
    EXPECT_TRUE(cell->filled);
    EXPECT_EQ(atlas.getNode("a"), cell);
}

TEST_F(GxAtlasTest, TheFirstImageSizesTheRootWithinTheLimits)
{
    GxAtlas wide("wide");
    wide.addNode(image(200, 50), std::string("a"));
    EXPECT_EQ(wide.get_width(), 201);
    EXPECT_EQ(wide.get_height(), 128);

    GxAtlas tooWide("tooWide");
    // 2000 + 1 is over the default limit of 1024. The refusal leaves neither a bitmap nor a node
    // behind.
    EXPECT_EQ(tooWide.addNode(image(2000, 10), std::string("a")), nullptr);
    EXPECT_EQ(tooWide.get_bitmapData(), nullptr);
    EXPECT_TRUE(tooWide.nodes.empty());
}

TEST_F(GxAtlasTest, AFullRootGrowsAtOnceAndTiesGrowToTheRight)
{
    GxAtlas atlas("sheet");
    atlas.addNode(image(127, 127), std::string("full"));
    EXPECT_EQ(atlas.root->right, nullptr);
    // Growing to the right gives 139 x 128, growing down 128 x 139. The areas tie, and the right
    // wins.
    auto cell = atlas.addNode(image(10, 10), std::string("next"));
    EXPECT_EQ(rectOf(cell), "(x: 128 | y: 0 | w: 11 | h: 11)");
    EXPECT_EQ(atlas.get_width(), 139);
    EXPECT_EQ(atlas.get_height(), 128);
}

TEST_F(GxAtlasTest, PowerOfTwoGrowthPlacesBeforeRounding)
{
    GxAtlas atlas("sheet", true);
    atlas.addNode(image(127, 127), std::string("full"));
    // 256 x 128 against 128 x 256: equal, so to the right; placed while the root is 148 x 128.
    auto cell = atlas.addNode(image(19, 100), std::string("tall"));
    EXPECT_EQ(rectOf(cell), "(x: 128 | y: 0 | w: 20 | h: 101)");
    // The bitmap has the size of the moment of placing, 128 + 20 = 148, while the atlas already
    // reports the width rounded up to 256. Code that needs the pixel size has to ask the bitmap.
    EXPECT_EQ(atlas.get_bitmapData()->get_width(), 148);
    EXPECT_EQ(atlas.get_bitmapData()->get_height(), 128);
    EXPECT_EQ(atlas.get_width(), 256);
    EXPECT_EQ(atlas.get_height(), 128);
}

TEST_F(GxAtlasTest, FreeCellsAreReusedBestFitFirst)
{
    GxAtlas atlas("sheet");
    atlas.addNode(image(20, 10), std::string("a"));
    // The strip right of "a" (107 x 11) is the smallest cell that takes a 30 x 8 image.
    EXPECT_EQ(rectOf(atlas.addNode(image(30, 8), std::string("b"))), "(x: 21 | y: 0 | w: 31 | h: 9)");
    EXPECT_EQ(rectOf(atlas.addNode(image(50, 50), std::string("c"))), "(x: 0 | y: 11 | w: 51 | h: 51)");
    EXPECT_EQ(atlas.get_width(), 128) << "no growth while free cells fit";
}

TEST_F(GxAtlasTest, AKnownKeyReturnsItsCellAndAKeylessBitmapIsRefused)
{
    GxAtlas atlas("sheet");
    auto first = atlas.addNode(image(4, 4), std::string("a"));
    // The key decides, not the bitmap: the 40 x 40 image gets no cell and the old one comes back.
    EXPECT_EQ(atlas.addNode(image(40, 40), std::string("a")), first);
    EXPECT_EQ(atlas.nodes.size(), 1u);
    EXPECT_EQ(atlas.addNode(image(4, 4)), nullptr);
    EXPECT_EQ(atlas.addNode("missing.png"), nullptr);
    library->bitmaps["coin.png"] = image(6, 6);
    // "a" used a 5 x 5 cell, leaving a strip of 123 x 5 beside it. That is too low for 6 + 1 = 7
    // rows, so the coin goes below, at y 5.
    EXPECT_EQ(rectOf(atlas.addNode("coin.png")), "(x: 0 | y: 5 | w: 7 | h: 7)");
    EXPECT_TRUE(atlas.hasNodeWithName("coin.png"));
}

TEST_F(GxAtlasTest, ATurnedImageIsStoredSidewaysAndDrawsUpright)
{
    // One point serves as minimum and maximum, so the atlas is fixed at 120 x 120 and cannot avoid
    // turning the image by growing.
    GxPoint size(120, 120);
    GxAtlas atlas("sheet", false, 1, true, &size, &size);
    atlas.addNode(image(119, 99), std::string("block"));
    auto tall = gradient(10, 100);
    // Only a 120 x 20 strip is free: the 10 x 100 image goes in turned.
    auto cell = atlas.addNode(tall, std::string("tall"));
    EXPECT_EQ(rectOf(cell), "(x: 0 | y: 100 | w: 101 | h: 11)");
    EXPECT_TRUE(cell->rotated);
    (void)GxG::bitmap->add(atlas.get_bitmapData(), false, atlas.name);
    auto frame = atlas.getAtlasFrames()->getByName("tall");
    ASSERT_NE(frame, nullptr);
    // The rectangle is the sideways area without the border; sourceSize below keeps the upright 10
    // x 100, which paint has to restore.
    EXPECT_EQ(frame->frame->toString(), "(x: 0 | y: 100 | w: 100 | h: 10)");
    EXPECT_EQ(frame->sourceSize->toString(), "(x: 10 | y: 100)");
    EXPECT_EQ(frame->angle, GxFrameRotation::ROTATION_90);
    auto upright = frame->paint();
    ASSERT_EQ(upright->get_width(), 10);
    // Four corners and one inner pixel: a turn the wrong way or a mirrored copy would put other
    // coordinates into at least one of them.
    for (const auto& [x, y] : {std::pair{0, 0}, {9, 0}, {0, 99}, {9, 99}, {4, 57}})
        EXPECT_EQ(upright->getPixel32(x, y), coded(x, y)) << x << "," << y;
}

TEST_F(GxAtlasTest, ALimitOfZeroMeansNoLimit)
{
    GxPoint minSize(16, 16), noLimit(0, 0);
    GxAtlas atlas("sheet", false, 1, false, &minSize, &noLimit);
    EXPECT_EQ(atlas.get_maxWidth(), 0);
    ASSERT_NE(atlas.addNode(image(2000, 10), std::string("wide")), nullptr);
    ASSERT_NE(atlas.addNode(image(10, 3000), std::string("tall")), nullptr);
    const std::int32_t width = atlas.get_width(), height = atlas.get_height();
    // A small image goes into free space instead of growing the atlas.
    ASSERT_NE(atlas.addNode(image(5, 5), std::string("small")), nullptr);
    EXPECT_EQ(atlas.get_width(), width);
    EXPECT_EQ(atlas.get_height(), height);
    EXPECT_EQ(atlas.set_width(5000), 5000);
    EXPECT_EQ(atlas.get_width(), 5000) << "the size setters grow without a limit too";
}

TEST_F(GxAtlasTest, TheSizeSettersRespectTheLimits)
{
    GxAtlas atlas("sheet");
    // The setter returns the value in force afterwards, so a refusal shows as the old 1024. The
    // minimum width here is 128.
    EXPECT_EQ(atlas.set_maxWidth(64), 1024) << "below the minimum is refused";
    atlas.set_width(2000);
    EXPECT_EQ(atlas.get_width(), 128);
    atlas.set_width(300);
    EXPECT_EQ(atlas.get_width(), 300);
    EXPECT_EQ(atlas.set_maxWidth(200), 1024) << "below the current width is refused";
    EXPECT_EQ(GxAtlas::getNextPowerOfTwo(0), 1);
    EXPECT_EQ(GxAtlas::getNextPowerOfTwo(64), 64);
    EXPECT_EQ(GxAtlas::getNextPowerOfTwo(65.9), 128);
}

TEST_F(GxAtlasTest, NodesHandOutImageAndTileFrames)
{
    GxAtlas atlas("sheet");
    atlas.addNode(gradient(32, 16), std::string("strip"));
    auto imageFrame = atlas.getNode("strip")->getImageFrame();
    ASSERT_NE(imageFrame, nullptr);
    EXPECT_EQ(imageFrame->get_frame()->frame->toString(), "(x: 0 | y: 0 | w: 32 | h: 16)");
    EXPECT_EQ(imageFrame->get_parent(), GxG::bitmap->get("sheet"));

    auto tiles = atlas.getNode("strip")->getTileFrames(GxPoint(16, 16));
    ASSERT_EQ(tiles->get_numFrames(), 2);
    GxPoint border(1, 1);
    auto bordered = atlas.getNode("strip")->getTileFrames(GxPoint(16, 16), nullptr, &border);
    EXPECT_EQ(bordered->border->toString(), "(x: 1 | y: 1)");
    // The second tile covers x 16 to 31. A border of 1 on each side moves its corner to (17, 1)
    // and leaves 16 - 2 = 14 pixels each way.
    EXPECT_EQ(bordered->frames[1]->frame->toString(), "(x: 17 | y: 1 | w: 14 | h: 14)");

    // Made by hand and not by addNode, so no image was drawn for it, and it has to answer null.
    GxNode stray(GxRect::get(0, 0, 1, 1), &atlas, true, "stray");
    EXPECT_EQ(stray.getImageFrame(), nullptr);
}

TEST_F(GxAtlasTest, SpacedTileSheetsAreCutAtTheirBorderedSize)
{
    GxAtlas atlas("sheet");
    GxPoint tileSize(16, 16), border(2, 2);
    auto tiles = atlas.addNodeWithSpacesAndBorders(gradient(32, 16), std::string("tiles"), tileSize, nullptr, &border);
    ASSERT_NE(tiles, nullptr);
    EXPECT_EQ(tileSize.toString(), "(x: 16 | y: 16)") << "the caller's tile size is left alone";
    ASSERT_EQ(tiles->get_numFrames(), 2);
    // Each tile widens to 16 + 2 * 2 = 20. The second starts at x 20 and its own pixels at 22,
    // still 16 x 16.
    EXPECT_EQ(tiles->frames[1]->frame->toString(), "(x: 22 | y: 2 | w: 16 | h: 16)");
    // Tile size and border become part of the key, so the same image cut in another way gets a
    // cell of its own, while a repeated call finds this one.
    EXPECT_TRUE(atlas.hasNodeWithName("tiles_FrameSize:16_16_Border:2_2"));
    EXPECT_EQ(atlas.addNodeWithSpacesAndBorders(gradient(32, 16), std::string("tiles"), tileSize, nullptr, &border),
              tiles);
}

TEST_F(GxAtlasTest, BatchesAreSortedToPackBetter)
{
    using Entry = GxAtlas::QueueEntry;
    std::vector<Entry> entries = {{image(10, 50), "a"}, {image(30, 10), "b"}, {image(30, 20), "c"}};
    const auto order = [&](const GxAtlas& atlas)
    {
        std::vector<Entry> sorted = entries;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&](const Entry& x, const Entry& y) { return atlas.bitmapSorter(x, y) < 0; });
        std::string keys;
        for (const auto& e : sorted)
            keys += e.keyStr;
        return keys;
    };
    GxAtlas plain("plain");
    EXPECT_EQ(order(plain), "cba") << "wider first, then taller";
    GxAtlas turning("turning", false, 1, true);
    // The areas are 600 for "c", 500 for "a" and 300 for "b", so the narrow but tall "a" now comes
    // before "b".
    EXPECT_EQ(order(turning), "cab") << "larger areas first";

    // Two bitmaps need two keys. A mismatch refuses the whole batch, so not even the pair that
    // matches goes in.
    EXPECT_EQ(plain.addNodes({image(1, 1), image(2, 2)}, {"one"}), nullptr);
    EXPECT_TRUE(plain.nodes.empty());
    EXPECT_EQ(plain.addNodes({image(10, 50), image(30, 10)}, {"a", "b"}), &plain);
    EXPECT_EQ(rectOf(plain.getNode("b")), "(x: 0 | y: 0 | w: 31 | h: 11)") << "placed first";

    GxAtlas queued("queued");
    EXPECT_EQ(&queued.generateFromQueue(), &queued);
    EXPECT_TRUE(queued.nodes.empty());
    library->bitmaps["coin.png"] = image(6, 6);
    // The queue takes bitmaps and asset ids alike and is sorted too: the 6 x 6 coin is placed
    // before the 2 x 2 dot queued ahead of it.
    queued.createQueue().addToQueue(image(2, 2), "dot").addToQueue("coin.png", "coin").generateFromQueue();
    EXPECT_EQ(rectOf(queued.getNode("coin")), "(x: 0 | y: 0 | w: 7 | h: 7)");
    EXPECT_TRUE(queued.hasNodeWithName("dot"));
}

TEST_F(GxAtlasTest, TheLibGdxExportListsEveryCellWithoutItsBorder)
{
    GxAtlas empty("empty");
    EXPECT_EQ(empty.getLibGdxData(), "\nempty\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n");

    GxAtlas atlas("sheet");
    atlas.addNode(image(20, 10), std::string("a"));
    // The cell is 21 x 11, but the export gives the image's own 20 x 10, so a reader does not take
    // the border in.
    EXPECT_EQ(atlas.getLibGdxData(), "\nsheet\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
                                     "a\n  rotate: false\n  xy: 0, 0\nsize: 20, 10\norig: 20, 10\n"
                                     "  offset: 0, 0\n  index: -1\n");
}

TEST_F(GxAtlasTest, TheExportReadsBackAsTheSameFrames)
{
    GxPoint size(120, 120);
    GxAtlas atlas("sheet", false, 1, true, &size, &size);
    atlas.addNode(image(119, 99), std::string("block"));
    atlas.addNode(gradient(10, 100), std::string("tall"));
    atlas.addNode(image(7, 5), std::string("small"));
    (void)GxG::bitmap->add(atlas.get_bitmapData(), false, atlas.name);
    auto own = atlas.getAtlasFrames();
    // A turned entry is exported with its upright size and the corner of its sideways cell; the
    // rotate line tells the reader to swap the size.
    EXPECT_NE(atlas.getLibGdxData().find("tall\n  rotate: true\n  xy: 0, 100\nsize: 10, 100\n"), std::string::npos);

    // The clone gets a graphic without an atlas collection. On a graphic that has one, the reader
    // would return it and leave the text unread.
    auto reread = GxAtlasFrames::fromLibGdx(atlas.get_bitmapData()->clone(), atlas.getLibGdxData());
    ASSERT_NE(reread, own);
    ASSERT_EQ(reread->get_numFrames(), own->get_numFrames());
    for (const auto& frame : own->frames)
    {
        auto twin = reread->getByName(*frame->name);
        ASSERT_NE(twin, nullptr) << *frame->name;
        EXPECT_EQ(twin->frame->toString(), frame->frame->toString()) << *frame->name;
        EXPECT_EQ(twin->sourceSize->toString(), frame->sourceSize->toString()) << *frame->name;
        EXPECT_EQ(twin->angle, frame->angle) << *frame->name;
    }
}

TEST_F(GxAtlasTest, AStateSwitchKeepsOnlyAPersistentAtlasInUse)
{
    // The atlas is kept if it is persistent and its graphic, once made, is in use. The second row
    // shows that a persistent atlas without a graphic is kept as well, having no count to fail on.
    const struct
    {
        bool persist, makeGraphic;
        std::int32_t useCount;
        bool kept;
    } CASES[] = {
        {false, true, 1, false},
        {true, false, 0, true},
        {true, true, 1, true},
        {true, true, 0, false},
    };
    for (const auto& c : CASES)
    {
        GxAtlas atlas("sheet");
        atlas.set_persist(c.persist);
        atlas.addNode(image(4, 4), std::string("a"));
        if (c.makeGraphic)
        {
            auto graphic = atlas.get_graphic();
            EXPECT_EQ(graphic->persist, c.persist);
            // Turned off so that a count of 0 does not free the graphic here; the state switch
            // below has to decide.
            graphic->set_destroyOnNoUse(false);
            graphic->set_useCount(c.useCount);
        }
        GxG::signals->preStateCreate.dispatch(nullptr);
        EXPECT_EQ(atlas.root != nullptr, c.kept) << "persist " << c.persist << " use " << c.useCount;
        EXPECT_EQ(GxG::bitmap->checkCache("sheet"), c.kept && c.makeGraphic);
        // Each round uses the name "sheet", so the cache must be empty again before the next
        // atlas.
        GxG::bitmap->reset();
    }
}

TEST_F(GxAtlasTest, ClearEmptiesTheAtlasAndKeepsItUsable)
{
    GxAtlas atlas("sheet");
    // 301 columns stretch the root beyond the minimum, so the later 128 proves that clear restores
    // the starting size.
    atlas.addNode(image(300, 10), std::string("a"));
    auto graphic = atlas.get_graphic();
    atlas.clear();
    EXPECT_TRUE(graphic->isDestroyed());
    EXPECT_EQ(atlas.get_width(), 128);
    EXPECT_EQ(atlas.get_bitmapData(), nullptr);
    EXPECT_NE(atlas.addNode(image(4, 4), std::string("b")), nullptr);
}
} // namespace
