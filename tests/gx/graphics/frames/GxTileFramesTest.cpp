/*
 * Checks how an image, atlas frame or bitmap is cut into equal tiles, and what the resulting
 * collection reports about itself. Each test builds a small graphic, passes it to one of the
 * static factories and compares frame rectangles, column and row counts or pixels with values
 * worked out by hand. Collections are cached on their graphic, so several tests repeat a request
 * and expect the very same pointer back. Input that cannot form a uniform grid is expected to give
 * null, whereas a grid with no room for a tile is still a collection, only an empty one.
 */
#include "gx/graphics/frames/GxTileFrames.h"

#include "gx/graphics/GraphicsFixture.h"
#include "gx/graphics/frames/GxAtlasFrames.h"
#include "gx/graphics/frames/GxFrame.h"
#include "gx/math/GxPoint.h"
#include "gx/math/GxRect.h"

#include <string>
#include <vector>

namespace
{
using GxTileFramesTest = GraphicsTest;

// Turns the frame rectangles into text in collection order, so that one comparison covers count,
// order and position, and a failure prints readable coordinates.
std::vector<std::string> rects(const GxFramesCollection& tiles)
{
    std::vector<std::string> out;
    for (const auto& frame : tiles.frames)
        out.push_back(frame->frame->toString());
    return out;
}

// The column count is the number of whole tiles that fit when the last one needs no spacing after
// it: 100 pixels with 32-pixel tiles and 2-pixel gaps give (100 + 2) / (32 + 2) = 3 columns,
// although three tiles each followed by a gap would need 102.
TEST_F(GxTileFramesTest, GridsAreCutRowByRow)
{
    // The odd cases fix the edges of that division. A zero tile width gives one column of empty
    // width instead of a division by zero. A region of zero width at x = 8 runs to the edge of the
    // 40-pixel image, leaving 32 pixels for two tiles. A width of -4 with a spacing of 4 advances
    // by nothing, so it yields no columns rather than an endless loop. Tile and region are both
    // rounded down, so 32.9 / 16.5 becomes 32 / 16 = 2.
    const struct
    {
        const char* label;
        int imageWidth, imageHeight;
        double tileWidth, tileHeight, spaceX, spaceY;
        std::optional<kit::Rectangle> region;
        std::int32_t columns, rows;
        std::vector<std::string> frames;
    } CASES[] = {
        {"spacing",
         100,
         40,
         32,
         20,
         2,
         2,
         std::nullopt,
         3,
         1,
         {"(x: 0 | y: 0 | w: 32 | h: 20)", "(x: 34 | y: 0 | w: 32 | h: 20)", "(x: 68 | y: 0 | w: 32 | h: 20)"}},
        {"two squares",
         64,
         32,
         32,
         32,
         0,
         0,
         std::nullopt,
         2,
         1,
         {"(x: 0 | y: 0 | w: 32 | h: 32)", "(x: 32 | y: 0 | w: 32 | h: 32)"}},
        {"tile larger than the image", 40, 16, 50, 50, 0, 0, std::nullopt, 0, 0, {}},
        {"zero tile width is one column", 40, 16, 0, 16, 0, 0, std::nullopt, 1, 1, {"(x: 0 | y: 0 | w: 0 | h: 16)"}},
        {"zero region width reaches the edge",
         40,
         16,
         16,
         16,
         0,
         0,
         kit::Rectangle{8, 0, 0, 16},
         2,
         1,
         {"(x: 8 | y: 0 | w: 16 | h: 16)", "(x: 24 | y: 0 | w: 16 | h: 16)"}},
        {"tile and spacing that do not advance", 40, 16, -4, 16, 4, 0, std::nullopt, 0, 1, {}},
        {"fractions round down",
         40,
         16,
         16.5,
         16,
         0,
         0,
         kit::Rectangle{0.7, 0, 32.9, 16},
         2,
         1,
         {"(x: 0 | y: 0 | w: 16 | h: 16)", "(x: 16 | y: 0 | w: 16 | h: 16)"}},
    };
    for (const auto& c : CASES)
    {
        GxG::bitmap->reset();
        auto graphic = cachedGraphic(c.label, c.imageWidth, c.imageHeight);
        // A null region means the whole image, which differs from a region of zero width: the
        // latter keeps its own x and y.
        GxRect* region = c.region ? GxRect::get(c.region->x, c.region->y, c.region->width, c.region->height) : nullptr;
        auto tiles = GxTileFrames::fromGraphic(graphic, GxPoint::get(c.tileWidth, c.tileHeight), region,
                                               GxPoint::get(c.spaceX, c.spaceY));
        // Holds for the cases with no frames too: a 50 x 50 tile on a 40 x 16 image gives an empty
        // collection, not null.
        ASSERT_NE(tiles, nullptr) << c.label;
        EXPECT_EQ(tiles->numCols, c.columns) << c.label;
        EXPECT_EQ(tiles->numRows, c.rows) << c.label;
        EXPECT_EQ(rects(*tiles), c.frames) << c.label;
    }
}

// Frames are stored row by row, so a tile's index is row * numCols + column. With two columns, (1,
// 1) is 1 * 2 + 1 = 3. A row past the end or a negative column gives null instead of wrapping into
// a neighbouring row.
TEST_F(GxTileFramesTest, TilePositionsIndexTheGrid)
{
    auto graphic = cachedGraphic("strip", 64, 64);
    auto tiles = GxTileFrames::fromGraphic(graphic, GxPoint::get(32, 32));
    EXPECT_EQ(tiles->getByTilePosition(1, 0), tiles->frames[1]);
    EXPECT_EQ(tiles->getByTilePosition(1, 1), tiles->frames[3]);
    EXPECT_EQ(tiles->getByTilePosition(0, 2), nullptr);
    EXPECT_EQ(tiles->getByTilePosition(-1, 0), nullptr);
}

// The cache compares the rounded tile size, region and spacing, so requests that cut the same grid
// must return one shared object.
TEST_F(GxTileFramesTest, EqualStripsShareOneCollectionAfterRounding)
{
    auto graphic = cachedGraphic("strip", 64, 16);
    auto tiles = GxTileFrames::fromGraphic(graphic, GxPoint::get(16, 16));
    // A region that spells out the full 64 x 16 image equals no region at all.
    EXPECT_EQ(GxTileFrames::fromGraphic(graphic, GxPoint::get(16, 16), GxRect::get(0, 0, 64, 16)), tiles);
    EXPECT_EQ(GxTileFrames::fromGraphic(graphic, GxPoint::get(16.5, 16)), tiles) << "16.5 is stored as 16";
    // Spacing is part of the identity: with a gap of 1 only three 16-pixel tiles fit in 64 pixels.
    EXPECT_NE(GxTileFrames::fromGraphic(graphic, GxPoint::get(16, 16), nullptr, GxPoint::get(1, 0)), tiles);
    EXPECT_EQ(GxTileFrames::fromRectangle(graphic, GxPoint::weak(16, 16)), tiles);
    // Five requests were made, but only the one with spacing added a second collection.
    EXPECT_EQ(graphic->getFramesCollections(GxFrameCollectionType::TILES).size(), 2u);
}

// A border is taken off each side of a tile, so 18 x 18 tiles become 16 x 16 while the columns and
// rows stay as they were. Tile (1, 1) moves from (18, 18) to (19, 19). Asking for the same border
// again returns the cached collection.
TEST_F(GxTileFramesTest, ABorderedCollectionKeepsTheGrid)
{
    auto graphic = cachedGraphic("grid", 36, 36);
    auto tiles = GxTileFrames::fromGraphic(graphic, GxPoint::get(18, 18));
    auto inner = std::static_pointer_cast<GxTileFrames>(tiles->addBorder(GxPoint::weak(1, 1)));
    EXPECT_EQ(inner->tileSize->toString(), "(x: 16 | y: 16)");
    EXPECT_EQ(inner->numCols, 2);
    EXPECT_EQ(inner->getByTilePosition(1, 1)->frame->toString(), "(x: 19 | y: 19 | w: 16 | h: 16)");
    EXPECT_EQ(tiles->addBorder(GxPoint::weak(1, 1)), inner);
}

// The image is first redrawn with room around each tile, then cut so that the frames leave out the
// borders and gaps. The width is 2 * 16 for the tiles, 2 for the one gap and 2 * 2 for the
// borders, 38 in all; the height is 16 + 2 = 18.
TEST_F(GxTileFramesTest, SpacesAndBordersAreCutAndTrimmed)
{
    auto source = GxGraphic::createGraphic(gradient(32, 16), std::string("tiles"));
    GxPoint size(16, 16), spacing(2, 0), border(1, 1);
    auto tiles = GxTileFrames::fromBitmapAddSpacesAndBorders(source, size, &spacing, &border);
    ASSERT_NE(tiles, nullptr);
    auto prepared = tiles->get_parent();
    // The key holds the source key and all the cutting parameters, so a different size, spacing or
    // border gets its own prepared graphic.
    EXPECT_EQ(prepared->key, std::optional<std::string>("tiles_FrameSize:16_16_Spaces:2_0_Border:1_1"));
    EXPECT_EQ(prepared->width, 38);
    EXPECT_EQ(prepared->height, 18);
    EXPECT_EQ(rects(*tiles),
              (std::vector<std::string>{"(x: 1 | y: 1 | w: 16 | h: 16)", "(x: 21 | y: 1 | w: 16 | h: 16)"}));
    // The second tile starts at 1 + 16 + 1 + 2 + 1 = 21, after the first tile with both its
    // borders, the gap and its own left border.
    EXPECT_EQ(prepared->bitmap->getPixel32(21, 1), coded(16, 0));
    EXPECT_EQ(prepared->bitmap->getPixel32(20, 1), coded(16, 0)) << "left border of the second tile";
    EXPECT_EQ(size.toString(), "(x: 16 | y: 16)") << "the caller's points are only read";
}

// The first image holds four 16 x 16 tiles and the second two; the name that is not in the library
// is skipped without failing the whole call. Six tiles go into 2 columns and 3 rows, filled row by
// row in the order of the names. Each takes 18 pixels with its borders, so the size is 2 * 18 + 2
// = 38 by 3 * 18 + 2 * 2 = 58.
TEST_F(GxTileFramesTest, CombinedTileSetsArePackedNearlySquare)
{
    library->bitmaps["four.png"] = gradient(32, 32);
    library->bitmaps["two.png"] = gradient(16, 32);
    GxPoint spacing(2, 2), border(1, 1);
    auto combined =
        GxTileFrames::combineTileSets({"four.png", "missing.png", "two.png"}, GxPoint(16, 16), &spacing, &border);
    ASSERT_NE(combined, nullptr);
    auto graphic = combined->get_parent();
    EXPECT_EQ(graphic->width, 38);
    EXPECT_EQ(graphic->height, 58);
    EXPECT_EQ(combined->numCols, 2);
    EXPECT_EQ(combined->numRows, 3);
    EXPECT_EQ(rects(*combined),
              (std::vector<std::string>{"(x: 1 | y: 1 | w: 16 | h: 16)", "(x: 21 | y: 1 | w: 16 | h: 16)",
                                        "(x: 1 | y: 21 | w: 16 | h: 16)", "(x: 21 | y: 21 | w: 16 | h: 16)",
                                        "(x: 1 | y: 41 | w: 16 | h: 16)", "(x: 21 | y: 41 | w: 16 | h: 16)"}));
    // The second tile of the first set is (16, 0)-(31, 15) of four.png; its border repeats its edge.
    EXPECT_EQ(graphic->bitmap->getPixel32(21, 1), coded(16, 0));
    EXPECT_EQ(graphic->bitmap->getPixel32(20, 0), coded(16, 0));
}

// A combined set has a single tile size, so a 16 x 16 and a 32 x 32 set cannot be merged, and an
// empty list has no size to take.
TEST_F(GxTileFramesTest, CombiningNothingOrMixedSizesGivesNull)
{
    EXPECT_EQ(GxTileFrames::combineTileFrames({}), nullptr);
    auto small = GxTileFrames::fromGraphic(cachedGraphic("small", 16, 16), GxPoint::get(16, 16));
    auto large = GxTileFrames::fromGraphic(cachedGraphic("large", 32, 32), GxPoint::get(32, 32));
    EXPECT_EQ(GxTileFrames::combineTileFrames({small, large}), nullptr);
    // A single tile wider than tall still gets one column.
    auto wide = GxTileFrames::fromGraphic(cachedGraphic("wide", 40, 10), GxPoint::get(40, 10));
    auto one = GxTileFrames::combineTileFrames({wide});
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->numCols, 1);
    // Without spacing or borders the combined image is exactly as wide as its one tile.
    EXPECT_EQ(one->get_parent()->width, 40);
}

// Order comes from the number after the prefix, not from the atlas or the alphabet: walk_10 is
// listed first and also sorts before walk_2 as text, yet 2 comes before 10. The matches form a
// single row, and a prefix that matches nothing gives null.
TEST_F(GxTileFramesTest, AtlasFramesByPrefixAreOrderedByNumber)
{
    auto graphic = cachedGraphic("atlas", 64, 16);
    auto atlas = GxAtlasFrames::fromSpriteSheetPacker(
        graphic, std::string("walk_10.png = 0 0 16 16\nwalk_2.png = 16 0 16 16\nrun_1.png = 32 0 16 16"));
    auto walk = GxTileFrames::fromAtlasByPrefix(*atlas, "walk_");
    ASSERT_NE(walk, nullptr);
    ASSERT_EQ(walk->get_numFrames(), 2);
    EXPECT_EQ(*walk->frames[0]->name, "walk_2.png");
    EXPECT_EQ(*walk->frames[1]->name, "walk_10.png");
    EXPECT_EQ(walk->numRows, 1);
    EXPECT_EQ(walk->numCols, 2);
    EXPECT_EQ(walk->getByName("walk_2.png"), walk->frames[0]);
    EXPECT_EQ(GxTileFrames::fromAtlasByPrefix(*atlas, "walk_"), walk) << "the same frames share one collection";
    EXPECT_EQ(GxTileFrames::fromAtlasByPrefix(*atlas, "jump_"), nullptr);

    // The frames stay the atlas's: destroying the row leaves them whole.
    walk->destroy();
    EXPECT_NE(atlas->getByName("walk_2.png")->frame, nullptr);
}

// A row needs one tile size for all its frames, so a 16 x 16 frame beside an 8 x 16 one is
// refused, as is an empty list.
TEST_F(GxTileFramesTest, FramesOfDifferentSizesMakeNoRow)
{
    auto graphic = cachedGraphic("atlas", 64, 16);
    auto atlas = GxAtlasFrames::fromSpriteSheetPacker(graphic, std::string("a = 0 0 16 16\nb = 16 0 8 16"));
    EXPECT_EQ(GxTileFrames::fromFrames(atlas->frames), nullptr);
    EXPECT_EQ(GxTileFrames::fromFrames({}), nullptr);
}

// Tiles are laid over the untrimmed 32 x 16 source, then cut down to the pixels the atlas really
// holds.
TEST_F(GxTileFramesTest, TilesOfATrimmedFrameFollowItsSourceArea)
{
    auto graphic = cachedGraphic("atlas", 64, 64);
    // 20 x 16 pixels at (10, 0), standing at (12, 0) of a 32 x 16 source.
    auto atlas = GxAtlasFrames::fromTexturePackerJson(
        graphic, std::string(R"({"frames": {"bar": {"frame": {"x": 10, "y": 0, "w": 20, "h": 16},
            "sourceSize": {"w": 32, "h": 16}, "spriteSourceSize": {"x": 12, "y": 0}}}})"));
    auto tiles = GxTileFrames::fromFrame(atlas->getByName("bar"), GxPoint::get(16, 16));
    ASSERT_EQ(tiles->get_numFrames(), 2);
    // The first tile covers source x 0 to 15, but pixels begin at 12. Only 4 columns remain, read
    // from atlas x = 10 and drawn 12 to the right within the tile.
    EXPECT_EQ(tiles->frames[0]->frame->toString(), "(x: 10 | y: 0 | w: 4 | h: 16)");
    EXPECT_EQ(tiles->frames[0]->offset->toString(), "(x: 12 | y: 0)");
    // The second tile starts at source x = 16, which is 4 pixels into the stored area, so it reads
    // from 10 + 4 = 14 and needs no offset.
    EXPECT_EQ(tiles->frames[1]->frame->toString(), "(x: 14 | y: 0 | w: 16 | h: 16)");
    EXPECT_EQ(tiles->frames[1]->offset->toString(), "(x: 0 | y: 0)");
    EXPECT_EQ(GxTileFrames::fromFrame(atlas->getByName("bar"), GxPoint::get(16, 16)), tiles);
}
} // namespace
