/*
 * Checks pixel helpers on small bitmaps: merging, comparing, replacing a colour, spreading frames
 * apart and drawing rotated copies. Source colours are chosen so that each result can be computed
 * by hand, channel by channel. Some helpers also report through their arguments or return value,
 * and the tests fix what those reports mean, such as the difference between no result and an empty
 * one.
 */
#include "gx/util/GxBitmapDataUtil.h"

#include "gx/graphics/GraphicsFixture.h"
#include "gx/math/GxPoint.h"
#include "gx/math/GxRect.h"

namespace
{
using GxBitmapDataUtilTest = GraphicsTest;

// The weight runs from 0 to 256, not 255, so that 256 takes the source alone: (200 * 128 + 100 *
// 128) / 256 = 150. A difference wraps within a byte, so 5 - 10 gives 251.
TEST_F(GxBitmapDataUtilTest, MergeColorComponentWeighsTheSourceBy256ths)
{
    EXPECT_EQ(GxBitmapDataUtil::mergeColorComponent(200, 100, 128), 150);
    EXPECT_EQ(GxBitmapDataUtil::mergeColorComponent(200, 100, 0), 100);
    EXPECT_EQ(GxBitmapDataUtil::mergeColorComponent(200, 100, 256), 200);
    EXPECT_EQ(GxBitmapDataUtil::getDiff(5, 10), 251);
    EXPECT_EQ(GxBitmapDataUtil::getDiff(10, 5), 5);
}

// The rectangle and the point are changed in place. Five of the 8 columns lie left of the source,
// so x becomes 0, the width 3, and the point moves right by the same 5 to keep the remaining
// pixels where they would have landed.
TEST_F(GxBitmapDataUtilTest, MergeClipsTheSourceRectangleAndMovesThePoint)
{
    auto source = std::make_shared<kit::BitmapData>(10, 10, true, 0xFFC86400u);
    auto destination = std::make_shared<kit::BitmapData>(20, 20, true, 0xFF6432C8u);
    kit::Rectangle rect{-5, 0, 8, 2};
    kit::Point point{0, 0};
    GxBitmapDataUtil::merge(*source, rect, *destination, point, 128, 256, 0, 256);
    EXPECT_EQ(point.x, 5);
    EXPECT_EQ(rect.x, 0);
    EXPECT_EQ(rect.width, 3);
    // Red halfway (0xC8, 0x64 -> 0x96), green from the source, blue from the destination.
    EXPECT_EQ(destination->getPixel32(5, 0), 0xFF9664C8u);
    // Only columns 5 to 7 are written; the pixels on both sides keep the destination's colour.
    EXPECT_EQ(destination->getPixel32(8, 1), 0xFF6432C8u);
    EXPECT_EQ(destination->getPixel32(4, 0), 0xFF6432C8u);

    kit::Rectangle all{0, 0, 10, 10};
    kit::Point beyond{20, 0};
    GxBitmapDataUtil::merge(*source, all, *destination, beyond, 256, 256, 256, 256);
    EXPECT_EQ(destination->getPixel32(19, 0), 0xFF6432C8u) << "a point beyond the destination does nothing";
}

// The result is either a number or a bitmap: 0 for equal content, -3 for different widths, -4 for
// different heights, and otherwise a bitmap of the differences.
TEST_F(GxBitmapDataUtilTest, CompareReportsSizesOrTheDifferences)
{
    auto a = std::make_shared<kit::BitmapData>(10, 10, true, 0xFF102030u);
    EXPECT_EQ(std::get<std::int32_t>(GxBitmapDataUtil::compare(*a, *a)), 0);
    EXPECT_EQ(std::get<std::int32_t>(GxBitmapDataUtil::compare(*a, *a->clone())), 0);
    EXPECT_EQ(std::get<std::int32_t>(GxBitmapDataUtil::compare(*a, kit::BitmapData(12, 10))), -3);
    EXPECT_EQ(std::get<std::int32_t>(GxBitmapDataUtil::compare(*a, kit::BitmapData(10, 12))), -4);

    auto b = a->clone();
    b->setPixel32(1, 2, 0xFF203010u);
    b->setPixel32(3, 4, 0xFF102030u);
    a->setPixel32(5, 6, 0x80FFFFFFu);
    b->setPixel32(5, 6, 0x40FFFFFFu);
    auto diff = std::get<std::shared_ptr<kit::BitmapData>>(GxBitmapDataUtil::compare(*a, *b));
    // Each channel is subtracted modulo 256: 10 - 20 and 20 - 30 give F0, 30 - 10 gives 20, all in
    // hexadecimal. The alpha is set to opaque so the difference is visible.
    EXPECT_EQ(diff->getPixel32(1, 2), 0xFFF0F020u);
    // When the colours agree and only alpha differs, the pixel is white with the alpha difference,
    // 80 - 40 = 40. Equal pixels stay 0.
    EXPECT_EQ(diff->getPixel32(5, 6), 0x40FFFFFFu);
    EXPECT_EQ(diff->getPixel32(0, 0), 0u);
}

// Without a request for positions, no match gives nullopt and a match gives an empty list, so the
// list's presence is the answer.
TEST_F(GxBitmapDataUtilTest, ReplaceColorTellsWhatItDid)
{
    auto bitmap = std::make_shared<kit::BitmapData>(4, 3, true, 0xFF000000u);
    EXPECT_EQ(GxBitmapDataUtil::replaceColor(*bitmap, 0xFFFFFFFFu, 0xFF00FF00u), std::nullopt);
    bitmap->setPixel32(2, 1, 0xFFFFFFFFu);
    bitmap->setPixel32(3, 2, 0xFFFFFFFFu);
    auto replaced = GxBitmapDataUtil::replaceColor(*bitmap, 0xFFFFFFFFu, 0xFF00FF00u);
    ASSERT_TRUE(replaced);
    EXPECT_TRUE(replaced->empty());
    EXPECT_EQ(bitmap->getPixel32(2, 1), 0xFF00FF00u);

    // Columns and rows 0 to 2 are searched, which leaves out the match at (3, 2).
    GxRect area(0, 0, 3, 3);
    auto positions = GxBitmapDataUtil::replaceColor(*bitmap, 0xFF00FF00u, 0xFF0000FFu, true, &area);
    ASSERT_TRUE(positions);
    ASSERT_EQ(positions->size(), 1u);
    EXPECT_EQ(positions->front()->toString(), "(x: 2 | y: 1)");
    EXPECT_EQ(bitmap->getPixel32(3, 2), 0xFF00FF00u) << "outside the rectangle";
    // The points in the list are handed to the caller, who gives them back with put.
    for (GxPoint* p : *positions)
        p->put();
    // Once positions are requested, no match is an empty list rather than nullopt.
    EXPECT_TRUE(GxBitmapDataUtil::replaceColor(*bitmap, 0x12345678u, 0, true)->empty());
}

TEST_F(GxBitmapDataUtilTest, SpacesAndBordersSetFramesApart)
{
    auto source = gradient(32, 16);
    GxPoint size(16, 16), spacing(2, 0), border(1, 1);
    auto spaced = GxBitmapDataUtil::addSpacesAndBorders(*source, &size, &spacing, &border);
    EXPECT_EQ(spaced->get_width(), 38);
    EXPECT_EQ(spaced->get_height(), 18);
    EXPECT_EQ(spaced->getPixel32(1, 1), coded(0, 0));
    EXPECT_EQ(spaced->getPixel32(21, 1), coded(16, 0));
    EXPECT_EQ(spaced->getPixel32(0, 0), coded(0, 0)) << "corners take the frame's corner pixel";
    EXPECT_EQ(spaced->getPixel32(17, 17), coded(15, 15));
    // The first frame with its borders fills columns 0 to 17, the gap is 18 and 19, and the second
    // frame's border starts at 20.
    EXPECT_EQ(spaced->getPixel32(19, 5), 0u) << "the spacing stays empty";
    EXPECT_EQ(GxBitmapDataUtil::getMemorySize(*spaced), 38 * 18 * 4);
}

// A frame size of 0 x 0 stands for the full 8 x 8 bitmap, so without spacing or borders the result
// is a plain copy.
TEST_F(GxBitmapDataUtilTest, AFrameWithoutSizeCountsAsTheWholeRegion)
{
    auto source = gradient(8, 8);
    GxPoint none(0, 0);
    auto copy = GxBitmapDataUtil::addSpacesAndBorders(*source, &none);
    EXPECT_EQ(copy->get_width(), 8);
    EXPECT_EQ(copy->getPixel32(7, 7), coded(7, 7));
}

// Each cell is a square as wide as the brush's longer side, here 20. Sixteen copies make 4 x 4
// cells, or 80 x 80; ten need 4 columns and 3 rows, with two cells left empty.
TEST_F(GxBitmapDataUtilTest, RotationsFillANearlySquareGrid)
{
    kit::BitmapData brush(10, 20, true, 0xFFFFFFFFu);
    auto sixteen = GxBitmapDataUtil::generateRotations(brush);
    EXPECT_EQ(sixteen->get_width(), 80);
    EXPECT_EQ(sixteen->get_height(), 80);
    auto ten = GxBitmapDataUtil::generateRotations(brush, 10);
    EXPECT_EQ(ten->get_width(), 80) << "4 columns";
    EXPECT_EQ(ten->get_height(), 60) << "3 rows";
    // The first copy is upright and centred in its cell.
    EXPECT_EQ(ten->getPixel32(10, 10), 0xFFFFFFFFu);
    // A brush 10 wide in a cell of 20 covers x 5 to 14, so x = 2 is outside it.
    EXPECT_EQ(ten->getPixel32(2, 10), 0u);
    auto none = GxBitmapDataUtil::generateRotations(brush, 0);
    EXPECT_EQ(none->get_width(), 20) << "at least one copy";
    auto buffered = GxBitmapDataUtil::generateRotations(brush, 1, false, true);
    // The last flag enlarges the cell from 20 to 30, enough for the brush's diagonal of about 22.4
    // at any angle.
    EXPECT_EQ(buffered->get_width(), 30);
}
} // namespace
