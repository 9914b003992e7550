/*
 * Checks blocks that fill a graphic of their own with tiles from a cached sheet. A test puts a
 * sheet into the bitmap cache under a key, a block loads it by that key, and the cell counter or
 * single pixel reads judge the result. Because the fill is random, the tests look at sizes, counts
 * and bounds; only a tile stamped by hand is checked for its colour.
 */
#include "gx/tile/GxTileblock.h"

#include "../ObjectsFixture.h"

#include "gx/math/GxRandom.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace
{
class GxTileblockTest : public ObjectsFixture
{
protected:
    /// A strip of count 16x16 tiles, tile i filled with COLOURS[i].
    static void cacheStrip(const std::string& key, int count)
    {
        // COLOURS has four entries and is indexed without a check, so count must not exceed 4.
        auto bitmap = cacheBitmap(key, 16 * count, 16, 0);
        for (int i = 0; i < count; ++i)
            bitmap->fillRect(kit::Rectangle{16.0 * i, 0, 16, 16}, COLOURS[static_cast<std::size_t>(i)]);
    }

    static int filledCells(GxTileblock& block, int tile)
    {
        // Only the top left pixel of a cell is sampled, so a tile counts as filled only if that
        // corner is not 0.
        int filled = 0;
        const auto pixels = block.get_pixels();
        for (int y = 0; y < pixels->get_height(); y += tile)
            for (int x = 0; x < pixels->get_width(); x += tile)
                if (pixels->getPixel32(x, y) != 0)
                    ++filled;
        return filled;
    }

    static constexpr std::array<std::uint32_t, 4> COLOURS = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
};
} // namespace

TEST_F(GxTileblockTest, ABlockIsAStaticTransparentGraphicOfItsOwn)
{
    GxTileblock a(0, 0, 10, 10), b(0, 0, 10, 10);
    EXPECT_NE(a.graphic, b.graphic);
    EXPECT_FALSE(a.active);
    EXPECT_TRUE(a.immovable);
    EXPECT_FALSE(a.moves);
    EXPECT_EQ(a.get_pixels()->getPixel32(5, 5), 0u);
}

TEST_F(GxTileblockTest, TheBlockGrowsToWholeTiles)
{
    cacheStrip("tiles", 2);
    // 100 / 16 = 6.25 and 40 / 16 = 2.5 round up to 7 by 3 tiles, hence 112x48.
    GxTileblock odd(0, 0, 100, 40);
    const auto before = odd.graphic;
    odd.loadTiles("tiles", 16, 16);
    EXPECT_EQ(odd.get_width(), 112);
    EXPECT_EQ(odd.get_height(), 48);
    EXPECT_NE(odd.graphic, before) << "a new graphic of the new size";
    EXPECT_EQ(filledCells(odd, 16), 7 * 3) << "no empties: every cell is filled";

    GxTileblock even(0, 0, 96, 48);
    const auto kept = even.graphic;
    even.loadTiles("tiles", 16, 16);
    EXPECT_EQ(even.get_width(), 96);
    EXPECT_EQ(even.graphic, kept);
    // With 2 tiles against 1000000 empties nearly every pick is an empty, so a count of 0 also
    // shows that the earlier tiles were wiped.
    even.loadTiles("tiles", 16, 16, 1000000);
    EXPECT_EQ(filledCells(even, 16), 0) << "cleared and refilled (with almost only empties)";
}

TEST_F(GxTileblockTest, TileSizesDeriveFromTheImage)
{
    // With no sizes given, both tile sides come out as the sheet's height, 32; a width of 48 alone
    // leaves the height at 32.
    cacheBitmap("sheet", 64, 32);
    GxTileblock block(0, 0, 96, 96);
    block.loadTiles("sheet");
    ASSERT_NE(block.tileSprite, nullptr);
    EXPECT_EQ(block.tileSprite->frameWidth, 32);
    EXPECT_EQ(block.tileSprite->frameHeight, 32);
    const auto sprite = block.tileSprite;
    block.loadTiles("sheet", 48);
    EXPECT_EQ(block.tileSprite, sprite) << "the same tile sprite";
    EXPECT_EQ(block.tileSprite->frameWidth, 48);
    EXPECT_EQ(block.tileSprite->frameHeight, 32);
}

TEST_F(GxTileblockTest, EmptiesLeaveAShareOfCellsClear)
{
    // 4 tiles and 4 empties give a cell an even chance, so 400 cells average 200 filled with a
    // standard deviation of 10; the bounds lie 8 deviations away.
    cacheStrip("four", 4);
    GxTileblock block(0, 0, 16 * 20, 16 * 20);
    block.loadTiles("four", 16, 16, 4);
    const int filled = filledCells(block, 16);
    EXPECT_GT(filled, 120) << "about half of 400";
    EXPECT_LT(filled, 280);
}

TEST_F(GxTileblockTest, SetTileStampsTheFrameModuloTheCount)
{
    cacheStrip("four", 4);
    GxTileblock block(0, 0, 64, 32);
    block.setTile(0, 0, 1); // nothing loaded yet: nothing happens
    // The huge share of empties keeps the block practically clear, so the colour read below comes
    // from setTile.
    block.loadTiles("four", 16, 16, 1000000);
    // Frame 5 wraps to 5 % 4 = 1. Column 2, row 1 covers x 32 to 47 and y 16 to 31, and the two
    // reads hit opposite corners.
    block.setTile(2, 1, 5);
    EXPECT_EQ(block.get_pixels()->getPixel32(32, 16), COLOURS[1]);
    EXPECT_EQ(block.get_pixels()->getPixel32(47, 31), COLOURS[1]);
}
