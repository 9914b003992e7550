/*
 * Checks how a GxFrame describes a region of a sheet image: its matrices, texture edges, copies,
 * name order, clipping, painting and pooled parts. Apart from the two sorting tests, each test
 * builds its frame through makeFrame on a parent graphic and compares exact numbers, because
 * rectangle, offset, source size and angle together decide the results. Matrices are reduced to
 * six values so that one comparison covers a whole matrix. The tests that check painted image
 * content use a picture whose pixels reveal their own position, so a wrong turn or shift shows as
 * a wrong colour.
 */
#include "gx/graphics/frames/GxFrame.h"

#include "gx/graphics/GraphicsFixture.h"
#include "gx/math/GxPoint.h"
#include "gx/math/GxRect.h"

#include <array>

namespace
{
using Six = std::array<double, 6>;

// Copies the matrix into a std::array because that type has operator==, which lets EXPECT_EQ
// compare all six values at once, exactly and without a tolerance. The order has to match the
// expected tables, read as x' = a*x + c*y + tx and y' = b*x + d*y + ty.
Six six(const kit::Matrix& m)
{
    return {m.a, m.b, m.c, m.d, m.tx, m.ty};
}

class GxFrameTest : public GraphicsTest
{
protected:
    /// A registered-style frame: rectangle, offset, source size and angle set, matrices cached.
    std::shared_ptr<GxFrame> makeFrame(const std::shared_ptr<GxGraphic>& parent, double x, double y, double w, double h,
                                       GxFrameRotation angle = GxFrameRotation::ROTATION_0, double ox = 0,
                                       double oy = 0, double sw = -1, double sh = -1, bool flipX = false)
    {
        auto frame = std::make_shared<GxFrame>(parent, angle, flipX, false);
        frame->set_frame(GxRect::get(x, y, w, h));
        frame->offset->set(ox, oy);
        const bool turned = angle != GxFrameRotation::ROTATION_0;
        // A negative sw or sh means "derive it from the rectangle". The source size is upright
        // while the rectangle is as stored, so a quarter turn swaps the sides: 30 x 50 stored
        // gives 50 x 30. Zero counts as a given size, not as a default.
        frame->sourceSize->set(sw >= 0 ? sw : (turned ? h : w), sh >= 0 ? sh : (turned ? w : h));
        // This comes last because the matrices are built from the rectangle, offset and angle set
        // above; a later change to those would leave the cached values stale.
        frame->cacheFrameMatrix();
        return frame;
    }
};

// The tile matrix turns the stored pixels upright and adds the offset; the blit matrix first moves
// the frame's corner (10, 20) to the origin. At -90 the tile matrix gives x' = y + 2 and y' = 33 -
// x, where 33 is the stored width 30 plus offset 3. Putting x - 10 and y - 20 into that yields the
// blit translation (-18, 43).
TEST_F(GxFrameTest, CachesTileAndBlitMatricesForEveryQuarterTurn)
{
    auto parent = cachedGraphic("sheet", 100, 100);
    // A frame stored at (10, 20), 30 x 50, offset (2, 3).
    const struct
    {
        GxFrameRotation angle;
        Six tile, blit;
    } CASES[] = {
        {GxFrameRotation::ROTATION_0, {1, 0, 0, 1, 2, 3}, {1, 0, 0, 1, -8, -17}},
        {GxFrameRotation::ROTATION_MINUS_90, {0, -1, 1, 0, 2, 33}, {0, -1, 1, 0, -18, 43}},
        {GxFrameRotation::ROTATION_90, {0, 1, -1, 0, 52, 3}, {0, 1, -1, 0, 72, -7}},
    };
    for (const auto& c : CASES)
    {
        auto frame = makeFrame(parent, 10, 20, 30, 50, c.angle, 2, 3);
        EXPECT_EQ(six(frame->tileMatrix), c.tile) << "angle " << static_cast<int>(c.angle);
        EXPECT_EQ(six(frame->blitMatrix), c.blit) << "angle " << static_cast<int>(c.angle);
    }
}

// The rectangle's width and height fields hold the right and bottom edges, not a size. On the 100
// x 50 sheet the right edge is (10 + 30) / 100 = 0.4 and the bottom edge (20 + 10) / 50 = 0.6.
TEST_F(GxFrameTest, UvHoldsTheFourEdgesInTextureSpace)
{
    auto parent = cachedGraphic("sheet", 100, 50);
    auto frame = makeFrame(parent, 10, 20, 30, 10);
    EXPECT_DOUBLE_EQ(frame->uv->x, 0.1);
    EXPECT_DOUBLE_EQ(frame->uv->y, 0.4);
    EXPECT_DOUBLE_EQ(frame->uv->width, 0.4);
    EXPECT_DOUBLE_EQ(frame->uv->height, 0.6);
}

// Dividing by an image size of 0 would give infinity for 10 / 0 and NaN for 0 / 0, so a parent
// without pixels needs its own case.
TEST_F(GxFrameTest, UvOfAnImageWithoutPixelsIsZeroNotNaN)
{
    auto parent = cachedGraphic("empty", 0, 0);
    auto frame = makeFrame(parent, 0, 0, 10, 10);
    EXPECT_EQ(frame->uv->width, 0);
    EXPECT_EQ(frame->uv->height, 0);
}

// The stored and the requested mirroring cancel out when both are set. Mirroring acts after the
// turn: ROTATION_90 gives x' = 60 - y, and mirroring across the turned width gives 60 - (60 - y) =
// y, so that row has no translation left.
TEST_F(GxFrameTest, PrepareMatrixTurnsAndMirrorsOnlyWhereAsked)
{
    auto parent = cachedGraphic("sheet", 100, 100);
    const struct
    {
        const char* label;
        bool storedFlipX;
        GxFrameRotation rotation;
        bool flipX, flipY;
        Six expected;
    } CASES[] = {
        {"as stored", false, GxFrameRotation::ROTATION_0, false, false, {1, 0, 0, 1, 0, 0}},
        {"stored mirrored, asked plain", true, GxFrameRotation::ROTATION_0, false, false, {-1, 0, 0, 1, 40, 0}},
        {"stored mirrored, asked mirrored", true, GxFrameRotation::ROTATION_0, true, false, {1, 0, 0, 1, 0, 0}},
        // The turn's translation uses the source height 60; the mirroring then the swapped width 60.
        {"turn 90 and mirror", false, GxFrameRotation::ROTATION_90, true, false, {0, 1, 1, 0, 0, 0}},
        {"turn -90", false, GxFrameRotation::ROTATION_MINUS_90, false, false, {0, -1, 1, 0, 0, 40}},
        {"mirror vertically", false, GxFrameRotation::ROTATION_0, false, true, {1, 0, 0, -1, 0, 60}},
    };
    for (const auto& c : CASES)
    {
        // The frame is stored unturned with no offset, so the translations in the table come only
        // from the 40 x 60 source size.
        auto frame = makeFrame(parent, 0, 0, 40, 60, GxFrameRotation::ROTATION_0, 0, 0, 40, 60, c.storedFlipX);
        GxMatrix m;
        frame->prepareMatrix(m, c.rotation, c.flipX, c.flipY);
        EXPECT_EQ(six(m), c.expected) << c.label;
    }
}

TEST_F(GxFrameTest, PrepareMatrixAsStoredIsExactlyTheTileMatrix)
{
    auto parent = cachedGraphic("sheet", 100, 100);
    auto frame = makeFrame(parent, 10, 20, 30, 50, GxFrameRotation::ROTATION_MINUS_90, 2, 3);
    // Filled with 9s to show that prepareMatrix replaces the old content instead of multiplying
    // onto it.
    GxMatrix m(9, 9, 9, 9, 9, 9);
    frame->prepareMatrix(m);
    EXPECT_EQ(six(m), six(frame->tileMatrix));
}

// The rectangle must be a separate object, not a shared pointer: moving the copy to x = 50 would
// otherwise move the original too. The odd source size 9 x 10 and the flip show that those values
// are carried over rather than derived again.
TEST_F(GxFrameTest, CopyToWithoutTargetMakesAnEqualButSeparateFrame)
{
    auto parent = cachedGraphic("sheet", 100, 100);
    auto frame = makeFrame(parent, 4, 5, 6, 7, GxFrameRotation::ROTATION_0, 1, 2, 9, 10, true);
    frame->name = "walk";
    auto copy = frame->copyTo();
    ASSERT_NE(copy, frame);
    EXPECT_EQ(copy->name, std::optional<std::string>("walk"));
    EXPECT_TRUE(copy->flipX);
    EXPECT_EQ(copy->sourceSize->x, 9);
    EXPECT_EQ(copy->offset->y, 2);
    ASSERT_NE(copy->frame, frame->frame);
    copy->frame->x = 50;
    EXPECT_EQ(frame->frame->x, 4);
    EXPECT_EQ(six(copy->tileMatrix), six(frame->tileMatrix));
}

TEST_F(GxFrameTest, CopyToOntoATargetKeepsTheObjectAndReplacesItsContent)
{
    auto first = cachedGraphic("first", 100, 100);
    auto second = cachedGraphic("second", 100, 100);
    auto source = makeFrame(second, 10, 20, 30, 50, GxFrameRotation::ROTATION_MINUS_90, 2, 3);
    auto target = makeFrame(first, 0, 0, 8, 8);
    // Set to EMPTY beforehand so that the NORMAL expected below can only come from the source
    // frame.
    target->type = GxFrameKind::EMPTY;
    auto result = source->copyTo(target);
    EXPECT_EQ(result, target);
    EXPECT_EQ(target->get_parent(), second);
    EXPECT_EQ(target->angle, GxFrameRotation::ROTATION_MINUS_90);
    EXPECT_EQ(target->type, GxFrameKind::NORMAL);
    EXPECT_EQ(target->frame->width, 30);
    // The target was 8 x 8 and unturned, so its cached matrix has to be replaced along with the
    // rectangle, or it would still draw with its old placement.
    EXPECT_EQ(six(target->tileMatrix), (Six{0, -1, 1, 0, 2, 33}));
}

TEST_F(GxFrameTest, SortOrdersByTheNumberBetweenPrefixAndSuffixStably)
{
    auto parent = cachedGraphic("sheet", 10, 10);
    const auto named = [&](const char* name)
    {
        auto f = std::make_shared<GxFrame>(parent);
        f->name = name;
        return f;
    };
    std::vector<std::shared_ptr<GxFrame>> frames = {named("run0010.png"), named("run2.png"), named("run0001.png")};
    // The numbers are the character counts of the prefix "run" and the suffix ".png"; what lies
    // between is read as a number. "0010" becomes 10 and sorts after 2, whereas plain text order
    // would put it first of those two.
    GxFrame::sort(frames, 3, 4);
    EXPECT_EQ(*frames[0]->name, "run0001.png");
    EXPECT_EQ(*frames[1]->name, "run2.png");
    EXPECT_EQ(*frames[2]->name, "run0010.png");

    // No number counts as 0: after -1, before 1, and equal keys keep their order.
    std::vector<std::shared_ptr<GxFrame>> mixed = {named("a_1"), named("a_x"), named("a_-1"), named("a_y")};
    GxFrame::sort(mixed, 2, 0);
    EXPECT_EQ(*mixed[0]->name, "a_-1");
    EXPECT_EQ(*mixed[1]->name, "a_x");
    EXPECT_EQ(*mixed[2]->name, "a_y");
    EXPECT_EQ(*mixed[3]->name, "a_1");
}

// The keys may carry a sign or a 0x prefix, here 2147483647 and -5. Their difference 2147483652
// would wrap to -2147483644 in 32 bits and reverse the order, so both argument orders are checked.
TEST_F(GxFrameTest, SortByNameKeepsTheSignForFarApartNumbers)
{
    auto parent = cachedGraphic("sheet", 10, 10);
    GxFrame big(parent);
    big.name = "0x7FFFFFFF";
    GxFrame small(parent);
    small.name = "-5";
    // 2147483647 - (-5) does not fit 32 bits; it must still compare as greater.
    EXPECT_GT(GxFrame::sortByName(big, small, 0, 0), 0);
    EXPECT_LT(GxFrame::sortByName(small, big, 0, 0), 0);
}

TEST_F(GxFrameTest, ClipToKeepsTheSourceSizeAndSubFrameToMakesANewOne)
{
    auto parent = cachedGraphic("sheet", 128, 64);
    {
        auto frame = makeFrame(parent, 64, 0, 32, 32);
        // Reaches past the 32 x 32 frame on purpose. The overlap is 8 to 32 on both axes, which
        // gives 24 x 24 pixels starting at 64 + 8 = 72 in the sheet.
        GxRect clip(8, 8, 100, 100);
        auto clipped = frame->clipTo(clip);
        EXPECT_EQ(clipped->type, GxFrameKind::NORMAL);
        EXPECT_EQ(clipped->frame->toString(), "(x: 72 | y: 8 | w: 24 | h: 24)");
        EXPECT_EQ(clipped->offset->toString(), "(x: 8 | y: 8)");
        EXPECT_EQ(clipped->sourceSize->toString(), "(x: 32 | y: 32)");
        EXPECT_EQ(clip.toString(), "(x: 8 | y: 8 | w: 100 | h: 100)") << "the caller's rectangle is restored";
    }
    {
        // Trimmed: 20 x 20 pixels at offset (6, 6) of a 32 x 32 source.
        auto frame = makeFrame(parent, 64, 0, 20, 20, GxFrameRotation::ROTATION_0, 6, 6, 32, 32);
        GxRect area(0, 0, 16, 16);
        // The pixels cover 6 to 26 of the source and the area 0 to 16, so 10 x 10 remain, starting
        // at the first stored pixel.
        auto clipped = frame->clipTo(area);
        EXPECT_EQ(clipped->frame->toString(), "(x: 64 | y: 0 | w: 10 | h: 10)");
        EXPECT_EQ(clipped->offset->toString(), "(x: 6 | y: 6)");
        EXPECT_EQ(clipped->sourceSize->toString(), "(x: 32 | y: 32)");
        // Same pixels as clipTo, but the area becomes the new source: its size is 16 x 16 instead
        // of the original 32 x 32.
        auto sub = frame->subFrameTo(area);
        EXPECT_EQ(sub->frame->toString(), "(x: 64 | y: 0 | w: 10 | h: 10)");
        EXPECT_EQ(sub->offset->toString(), "(x: 6 | y: 6)");
        EXPECT_EQ(sub->sourceSize->toString(), "(x: 16 | y: 16)");
    }
}

// The clip is given in upright coordinates, where upright x is stored y and upright y runs against
// stored x. Upright x from 10 to 30 therefore selects stored rows 10 to 30, and the full upright
// height of 30 selects all 30 stored columns.
TEST_F(GxFrameTest, ClipToOfATurnedFrameMapsBackIntoTheStoredPixels)
{
    auto parent = cachedGraphic("sheet", 128, 64);
    // Stored 30 x 50 turned -90: upright 50 x 30.
    auto frame = makeFrame(parent, 0, 0, 30, 50, GxFrameRotation::ROTATION_MINUS_90);
    GxRect clip(10, 0, 20, 30);
    auto clipped = frame->clipTo(clip);
    EXPECT_EQ(clipped->frame->toString(), "(x: 0 | y: 10 | w: 30 | h: 20)");
    EXPECT_EQ(clipped->offset->toString(), "(x: 10 | y: 0)");
}

// The clip starts at 40, beyond the 32 x 32 source, so nothing overlaps. The result keeps name and
// source size but becomes EMPTY with a 0 x 0 rectangle rather than a null one, which later calls
// read without checking.
TEST_F(GxFrameTest, AClipThatMissesTheFrameGivesAnEmptyFrameWithARectangle)
{
    auto parent = cachedGraphic("sheet", 128, 64);
    auto frame = makeFrame(parent, 64, 0, 32, 32);
    frame->name = "idle";
    GxRect clip(40, 40, 10, 10);
    auto clipped = frame->clipTo(clip);
    EXPECT_EQ(clipped->type, GxFrameKind::EMPTY);
    EXPECT_EQ(clipped->name, std::optional<std::string>("idle"));
    EXPECT_EQ(clipped->sourceSize->toString(), "(x: 32 | y: 32)");
    ASSERT_NE(clipped->frame, nullptr);
    EXPECT_EQ(clipped->frame->toString(), "(x: 0 | y: 0 | w: 0 | h: 0)");
    EXPECT_EQ(clipped->offset->toString(), "(x: 0 | y: 0)");
    EXPECT_EQ(clip.toString(), "(x: 40 | y: 40 | w: 10 | h: 10)");

    // An EMPTY source still hands out a frame with a rectangle, so copying and drawing it are safe.
    GxRect any(0, 0, 5, 5);
    auto again = clipped->clipTo(any);
    ASSERT_NE(again->frame, nullptr);
    EXPECT_EQ(again->type, GxFrameKind::EMPTY);
    EXPECT_EQ(again->frame->toString(), "(x: 0 | y: 0 | w: 0 | h: 0)");
    EXPECT_EQ(again->sourceSize->toString(), "(x: 32 | y: 32)");
    auto sub = clipped->subFrameTo(any);
    ASSERT_NE(sub->frame, nullptr);
    EXPECT_EQ(sub->type, GxFrameKind::EMPTY);
    EXPECT_EQ(sub->sourceSize->toString(), "(x: 5 | y: 5)");
    EXPECT_EQ(sub->offset->toString(), "(x: 0 | y: 0)");
    EXPECT_EQ(sub->copyTo()->frame->width, 0);
}

// The border comes off both sides of each axis: 32 - 2 * 1 = 30, with the corner moved from (64,
// 0) to (65, 1). The source shrinks as well, so the offset stays 0, unlike after clipTo.
TEST_F(GxFrameTest, SetBorderToCutsTheBorderOffEverySide)
{
    auto parent = cachedGraphic("sheet", 128, 64);
    auto frame = makeFrame(parent, 64, 0, 32, 32);
    frame->name = "tile";
    GxPoint one(1, 1);
    auto inner = frame->setBorderTo(one);
    EXPECT_EQ(inner->sourceSize->toString(), "(x: 30 | y: 30)");
    EXPECT_EQ(inner->frame->toString(), "(x: 65 | y: 1 | w: 30 | h: 30)");
    EXPECT_EQ(inner->offset->toString(), "(x: 0 | y: 0)");
    EXPECT_EQ(inner->name, std::optional<std::string>("tile"));
}

// The pixels land at the point plus the offset: (10 + 2, 0 + 3) = (12, 3). Before that, the whole
// 8 x 8 source area at the point is cleared, so the trimmed margin does not show the old blue.
TEST_F(GxFrameTest, PaintCopiesUprightPixelsAtTheirOffset)
{
    auto parent = GxGraphic::createGraphic(gradient(16, 16), std::string("gradient"));
    auto frame = makeFrame(parent, 4, 5, 3, 2, GxFrameRotation::ROTATION_0, 2, 3, 8, 8, true);
    auto target = std::make_shared<kit::BitmapData>(20, 20, true, 0xFF0000FFu);
    const kit::Point at{10, 0};
    frame->paint(target, &at);
    // Its flips are ignored: the pixels stay as stored.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(target->getPixel32(12 + x, 3 + y), coded(4 + x, 5 + y)) << x << "," << y;
    EXPECT_EQ(target->getPixel32(11, 3), 0u) << "the source area at the point is cleared";
    EXPECT_EQ(target->getPixel32(9, 3), 0xFF0000FFu) << "outside the source area nothing changes";
}

TEST_F(GxFrameTest, PaintTurnsAStoredQuarterTurnUpright)
{
    auto parent = GxGraphic::createGraphic(gradient(8, 8), std::string("gradient"));
    // Stored 2 wide, 3 high, turned -90: the stored pixel (fx, fy) belongs at upright (fy, 1 - fx).
    auto frame = makeFrame(parent, 0, 0, 2, 3, GxFrameRotation::ROTATION_MINUS_90);
    auto painted = frame->paint();
    ASSERT_EQ(painted->get_width(), 3);
    ASSERT_EQ(painted->get_height(), 2);
    // Walks the upright result and looks up where each pixel was stored, the inverse of the
    // mapping above: upright (2, 0) comes from stored (1, 2).
    for (int uy = 0; uy < 2; ++uy)
        for (int ux = 0; ux < 3; ++ux)
            EXPECT_EQ(painted->getPixel32(ux, uy), coded(1 - uy, ux)) << ux << "," << uy;
}

// The fractional source size 4.7 x 3.2 is cut to 4 x 3, both for a new bitmap and for the area
// cleared in a given one. The mergeAlpha call runs first because the plain call after it wipes the
// pixels it has to leave alone.
TEST_F(GxFrameTest, PaintOfAnEmptyFrameMakesOrClearsTheDestination)
{
    auto parent = cachedGraphic("sheet", 16, 16);
    auto frame = makeFrame(parent, 0, 0, 0, 0, GxFrameRotation::ROTATION_0, 0, 0, 4.7, 3.2);
    frame->type = GxFrameKind::EMPTY;
    auto made = frame->paint();
    EXPECT_EQ(made->get_width(), 4);
    EXPECT_EQ(made->get_height(), 3);
    EXPECT_EQ(made->getPixel32(0, 0), 0u);

    auto kept = std::make_shared<kit::BitmapData>(8, 8, true, 0xFFFFFFFFu);
    frame->paint(kept, nullptr, true);
    EXPECT_EQ(kept->getPixel32(0, 0), 0xFFFFFFFFu) << "mergeAlpha neither clears nor replaces";
    frame->paint(kept);
    EXPECT_EQ(kept->getPixel32(3, 2), 0u);
    EXPECT_EQ(kept->getPixel32(4, 2), 0xFFFFFFFFu);
}

// Painted size follows the requested turn, so 40 x 60 becomes 60 x 40.
TEST_F(GxFrameTest, PaintRotatedSwapsThePaintedSize)
{
    auto parent = GxGraphic::createGraphic(gradient(64, 64), std::string("gradient"));
    auto frame = makeFrame(parent, 0, 0, 40, 60);
    auto painted = frame->paintRotatedAndFlipped(nullptr, nullptr, GxFrameRotation::ROTATION_90);
    EXPECT_EQ(painted->get_width(), 60);
    EXPECT_EQ(painted->get_height(), 40);
    // A clockwise turn puts the source's bottom-left pixel at the top-left.
    EXPECT_EQ(painted->getPixel32(0, 0), coded(0, 59));
}

TEST_F(GxFrameTest, DestroyGivesThePooledPartsBack)
{
    auto parent = cachedGraphic("sheet", 16, 16);
    auto frame = makeFrame(parent, 0, 0, 8, 8);
    // The raw pointers are saved first because destroy nulls the frame's own. They can still be
    // read afterwards, as pooled objects are kept for reuse rather than freed.
    GxRect* rect = frame->frame;
    GxPoint* size = frame->sourceSize;
    frame->destroy();
    EXPECT_TRUE(rect->_inPool);
    EXPECT_TRUE(size->_inPool);
    EXPECT_EQ(frame->frame, nullptr);
    EXPECT_EQ(frame->get_parent(), nullptr);
    // A second destroy must find nothing left to give back; otherwise the same object could enter
    // the pool twice.
    frame->destroy();
}
} // namespace
