/*
 * Records shapes, strokes, tiles and triangles in a Sprite's Graphics, paints the sprite into a
 * small bitmap through drawn(), and compares single pixels as ARGB. Many of those pixels sit at an
 * edge, so that an error of one unit shows. Several tests share the sheet from quadrantSheet(),
 * whose 2x2 quadrants are red and green above blue and white. Bounds are read straight from a
 * Graphics, with no sprite or bitmap.
 */
#include "kit/Graphics.h"
#include "kit/BitmapData.h"
#include "kit/Sprite.h"
#include "kit/Tilesheet.h"

#include "support/TestSheets.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
using kit::BitmapData;
using kit::Graphics;
using kit::Rectangle;
using kit::Sprite;
using kit::Tilesheet;
using kit::test::quadrantSheet;
using kit::test::RECT_2X2_ALPHA;

std::string hex(std::uint32_t v)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", v);
    return text;
}
#define EXPECT_ARGB(actual, expected) EXPECT_EQ(hex(actual), hex(expected))

// Draws the sprite into a fresh transparent bitmap.
std::shared_ptr<BitmapData> drawn(Sprite& s, int w = 12, int h = 12)
{
    auto b = std::make_shared<BitmapData>(w, h, true, 0);
    b->draw(s);
    return b;
}

TEST(Graphics, ThePenSurvivesBeginFillSoTheFirstPointJoinsTheFill)
{
    for (const bool closeByHand : {true, false})
    {
        Sprite s;
        Graphics& g = s.get_graphics();
        // The move comes before beginFill, so the fill has only (8, 0) and (0, 8) as points of its
        // own. It needs (0, 0) from the earlier pen position to enclose an area.
        g.moveTo(0, 0);
        g.beginFill(0xFF0000, 1);
        g.lineTo(8, 0);
        g.lineTo(0, 8);
        // Without this line the fill has to close itself from (0, 8) back to (0, 0), with the same
        // pixels.
        if (closeByHand)
            g.lineTo(0, 0);
        g.endFill();
        const auto b = drawn(s);
        EXPECT_ARGB(b->getPixel32(1, 1), 0xFFFF0000) << "inside the triangle, closed by hand " << closeByHand;
        // The long edge runs along x + y = 8. This pixel's centre, (2.5, 4.5), sums to 7 and is
        // inside; (6.5, 6.5) sums to 13 and is outside.
        EXPECT_ARGB(b->getPixel32(2, 4), 0xFFFF0000) << closeByHand;
        EXPECT_ARGB(b->getPixel32(6, 6), 0u) << "beyond the long edge, closed by hand " << closeByHand;
    }
}

TEST(Graphics, ShapesFillTheirOwnAreas)
{
    const struct
    {
        const char* label;
        void (*draw)(Graphics&);
        // One pixel that must be filled and one that must stay clear. The circle's (2, 2) lies
        // within its box, but its centre is about 4.95 from (6, 6), past the radius of 4.
        int inX, inY, outX, outY;
    } SHAPES[] = {
        {"rectangle", [](Graphics& g) { g.drawRect(2, 3, 4, 5); }, 5, 7, 6, 7},
        {"circle", [](Graphics& g) { g.drawCircle(6, 6, 4); }, 6, 6, 2, 2},
        {"ellipse by its box", [](Graphics& g) { g.drawEllipse(2, 2, 8, 4); }, 3, 3, 6, 7},
        {"rounded rectangle", [](Graphics& g) { g.drawRoundRect(0, 0, 10, 10, 8); }, 0, 5, 0, 0},
        {"quadratic curve",
         [](Graphics& g)
         {
             g.moveTo(0, 10);
             // Halfway along, y is 0.25 * 10 + 0.5 * -10 + 0.25 * 10 = 0, above (5, 5). At x = 1.5
             // the curve is only at about y = 4.9, so (1, 1) stays outside.
             g.curveTo(5, -10, 10, 10);
         },
         5, 5, 1, 1},
    };
    for (const auto& shape : SHAPES)
    {
        Sprite s;
        s.get_graphics().beginFill(0x00FF00);
        shape.draw(s.get_graphics());
        s.get_graphics().endFill();
        const auto b = drawn(s);
        EXPECT_ARGB(b->getPixel32(shape.inX, shape.inY), 0xFF00FF00) << shape.label;
        EXPECT_ARGB(b->getPixel32(shape.outX, shape.outY), 0u) << shape.label;
    }
}

TEST(Graphics, LinesStrokeTheirThicknessAndHalfAlphaFillsAreHalfCovered)
{
    Sprite s;
    Graphics& g = s.get_graphics();
    // Thickness is split about the line: 2 at y = 5 covers y from 4 to 6, rows 4 and 5.
    g.lineStyle(2, 0x0000FF);
    g.moveTo(1, 5);
    g.lineTo(9, 5);
    g.lineStyle();
    g.beginFill(0xFF0000, 0.5);
    g.drawRect(0, 8, 4, 4);
    g.endFill();
    const auto b = drawn(s);
    EXPECT_ARGB(b->getPixel32(5, 4), 0xFF0000FF);
    EXPECT_ARGB(b->getPixel32(5, 5), 0xFF0000FF);
    EXPECT_ARGB(b->getPixel32(5, 2), 0u);
    const std::uint32_t half = b->getPixel32(1, 9);
    // Half of 255 is 127.5, so either rounding passes. The colour must still be full red:
    // getPixel32 returns it without alpha multiplied in.
    EXPECT_NEAR(static_cast<int>(half >> 24), 128, 1);
    EXPECT_EQ(half & 0xFFFFFF, 0xFF0000u);
}

TEST(Graphics, TilesFollowTheirMatrixColourAndAlpha)
{
    const auto sheet = quadrantSheet();
    Sprite s;
    // The green quadrant at (1, 1) unscaled; the white quadrant at (6, 6) doubled and tinted red at half alpha.
    const std::vector<double> data = {
        1,  1,  2,  0,  2,  2,  1,  0,  0,  1,  1,  1,  1,  1, // x, y, rect, 2x2, rgb, alpha
        6,  6,  2,  2,  2,  2,  2,  0,  0,  2,  1,  0,  0,  0.5,
        99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, // past the count: ignored
    };
    // Under these flags a tile takes 2 + 4 + 4 + 3 + 1 = 14 numbers. The count of 28 is in
    // numbers, not tiles, and so stops after two.
    s.get_graphics().drawTiles(sheet, data, false, RECT_2X2_ALPHA | Tilesheet::TILE_RGB, 28);
    const auto b = drawn(s);
    EXPECT_ARGB(b->getPixel32(1, 1), 0xFF00FF00);
    EXPECT_ARGB(b->getPixel32(2, 2), 0xFF00FF00);
    EXPECT_ARGB(b->getPixel32(3, 3), 0u);
    EXPECT_ARGB(b->getPixel32(6, 6), 0x7FFF0000); // white * (1, 0, 0), alpha 255 * 0.5 -> 127
    EXPECT_ARGB(b->getPixel32(9, 9), 0x7FFF0000);
    EXPECT_ARGB(b->getPixel32(10, 10), 0u);
}

TEST(Graphics, TileIdsUseTheSheetRectanglesAndCentres)
{
    const auto sheet = quadrantSheet();
    const kit::Point centre{1, 1};
    // The first rectangle added gets id 0, which the data below relies on. The centre is taken off
    // the position: 5 - 1 = 4 is the first column and row covered.
    const int blue = sheet->addTileRect(Rectangle{0, 2, 2, 2}, &centre);
    EXPECT_EQ(blue, 0);
    Sprite s;
    const std::vector<double> data = {5, 5, 0, /* unknown id */ 1, 1, 7};
    s.get_graphics().drawTiles(sheet, data);
    const auto b = drawn(s);
    // Centred on (5, 5): covers 4..5.
    EXPECT_ARGB(b->getPixel32(4, 4), 0xFF0000FF);
    EXPECT_ARGB(b->getPixel32(5, 5), 0xFF0000FF);
    EXPECT_ARGB(b->getPixel32(6, 6), 0u);
    EXPECT_ARGB(b->getPixel32(1, 1), 0u);
}

TEST(Graphics, FillsAndTilesDrawInTheOrderGiven)
{
    const auto sheet = quadrantSheet();
    Sprite s;
    Graphics& g = s.get_graphics();
    g.beginFill(0x0000FF);
    g.drawRect(0, 0, 6, 6);
    g.endFill();
    const std::vector<double> green = {2, 2, 2, 0, 2, 2, 2, 0, 0, 2, 1}; // green, doubled: 2..5
    // The tile and both fills overlap at (5, 5). If tiles were gathered and drawn after the fills,
    // that pixel would be green.
    g.drawTiles(sheet, green, false, RECT_2X2_ALPHA);
    g.beginFill(0xFF0000);
    g.drawRect(4, 4, 4, 4);
    g.endFill();
    const auto b = drawn(s);
    EXPECT_ARGB(b->getPixel32(1, 1), 0xFF0000FF) << "first fill";
    EXPECT_ARGB(b->getPixel32(3, 3), 0xFF00FF00) << "tile over the first fill";
    EXPECT_ARGB(b->getPixel32(5, 5), 0xFFFF0000) << "second fill over the tile";
    g.clear();
    EXPECT_TRUE(g.isEmpty());
    EXPECT_ARGB(drawn(s)->getPixel32(1, 1), 0u) << "nothing after clear";
}

TEST(Graphics, TrianglesSampleTheBitmapFillTakeVertexColoursCullAndSkipBadIndices)
{
    auto image = std::make_shared<BitmapData>(2, 2, true, 0xFFFFFFFF);
    const std::vector<double> square = {0, 0, 8, 0, 0, 8, 8, 8};
    const std::vector<double> uv = {0, 0, 1, 0, 0, 1, 1, 1};
    // The two triangles share the diagonal from (8, 0) to (0, 8), so pixel (1, 1) tests the first
    // and (6, 6) the second.
    const std::vector<int> clockwise = {0, 1, 2, 1, 3, 2};
    {
        Sprite s;
        s.get_graphics().beginBitmapFill(image);
        const std::vector<int> colours = {static_cast<int>(0xFFFF0000u), static_cast<int>(0xFFFF0000u),
                                          static_cast<int>(0xFFFF0000u), static_cast<int>(0xFFFF0000u)};
        s.get_graphics().drawTriangles(square, clockwise, uv, kit::TriangleCulling::NONE, colours);
        s.get_graphics().endFill();
        const auto b = drawn(s);
        EXPECT_ARGB(b->getPixel32(1, 1), 0xFFFF0000) << "white texel times red";
        EXPECT_ARGB(b->getPixel32(6, 6), 0xFFFF0000);
    }
    {
        // Both triangles wind clockwise on screen (positive area with y down): POSITIVE culls them.
        Sprite s;
        s.get_graphics().beginBitmapFill(image);
        s.get_graphics().drawTriangles(square, clockwise, uv, kit::TriangleCulling::POSITIVE);
        EXPECT_ARGB(drawn(s)->getPixel32(1, 1), 0u);
    }
    {
        Sprite s;
        s.get_graphics().beginFill(0x00FF00);
        // With four vertices, index 9 points past the end of the list. Only the triangle using it
        // is dropped.
        const std::vector<int> bad = {0, 1, 2, 1, 3, 9};
        s.get_graphics().drawTriangles(square, bad);
        const auto b = drawn(s);
        EXPECT_ARGB(b->getPixel32(1, 1), 0xFF00FF00) << "the valid triangle in the solid fill colour";
        EXPECT_ARGB(b->getPixel32(6, 6), 0u) << "the triangle with index 9 is skipped";
    }
}

TEST(Graphics, BitmapFillsRepeatTheBitmap)
{
    Sprite s;
    const auto sheet = quadrantSheet();
    s.get_graphics().beginBitmapFill(sheet->get_bitmapData());
    // The sheet is 4 wide, so column 5 wraps to column 1, red. Were the edge column stretched
    // instead, it would be green.
    s.get_graphics().drawRect(0, 0, 8, 4);
    s.get_graphics().endFill();
    const auto b = drawn(s);
    EXPECT_ARGB(b->getPixel32(0, 0), 0xFFFF0000);
    EXPECT_ARGB(b->getPixel32(5, 1), 0xFFFF0000) << "the second repetition";
    EXPECT_ARGB(b->getPixel32(6, 3), 0xFFFFFFFF);
}

TEST(Graphics, BoundsCoverShapesLinesAndTiles)
{
    Graphics g;
    EXPECT_FALSE(g.bounds().has_value());
    g.beginFill(0);
    g.drawRect(1, 2, 3, 4);
    auto r = g.bounds();
    ASSERT_TRUE(r.has_value());
    EXPECT_DOUBLE_EQ(r->x, 1);
    EXPECT_DOUBLE_EQ(r->bottom(), 6);
    g.clear();
    g.lineStyle(4, 0);
    g.moveTo(10, 10);
    g.lineTo(20, 10);
    r = g.bounds();
    ASSERT_TRUE(r.has_value());
    // The stroke adds half its thickness on every side, past the line's ends too: x is 10 - 2 = 8
    // and the width 10 + 4 = 14.
    EXPECT_DOUBLE_EQ(r->x, 8);
    EXPECT_DOUBLE_EQ(r->width, 14);
    EXPECT_DOUBLE_EQ(r->height, 4);
    g.clear();
    // A rectangle leaves the pen on its corner, so the line runs from (10, 10), not from the origin.
    g.drawRect(10, 10, 4, 4);
    g.lineTo(20, 20);
    r = g.bounds();
    ASSERT_TRUE(r.has_value());
    // The thickness of 4 set earlier no longer counts: clear() drops the line style along with the
    // shapes, otherwise x would be 8.
    EXPECT_DOUBLE_EQ(r->x, 10);
    EXPECT_DOUBLE_EQ(r->y, 10);
    EXPECT_DOUBLE_EQ(r->width, 10);
    EXPECT_DOUBLE_EQ(r->height, 10);
    g.clear();
    const std::vector<double> tile = {5, 5, 0, 0, 2, 2, 3, 0, 0, 1, 1};
    g.drawTiles(quadrantSheet(), tile, false, RECT_2X2_ALPHA);
    r = g.bounds();
    ASSERT_TRUE(r.has_value());
    EXPECT_DOUBLE_EQ(r->width, 6);
    EXPECT_DOUBLE_EQ(r->height, 2);
}

TEST(Graphics, DrawingATreeComposesTransformsAlphaVisibilityAndClips)
{
    Sprite root;
    auto child = std::make_shared<Sprite>();
    child->get_graphics().beginFill(0xFFFFFF);
    child->get_graphics().drawRect(0, 0, 2, 2);
    child->set_x(2);
    child->set_y(3);
    child->set_scaleX(2);
    // Position and scale put the child's 2x2 square on columns 2 to 5 and rows 3 to 4; alpha 255 *
    // 0.5 gives 0x7F.
    child->set_alpha(0.5);
    root.addChild(child);
    auto hidden = std::make_shared<Sprite>();
    hidden->get_graphics().beginFill(0xFF0000);
    hidden->get_graphics().drawRect(0, 0, 12, 12);
    hidden->set_visible(false);
    root.addChild(hidden);
    auto clipped = std::make_shared<Sprite>();
    clipped->get_graphics().beginFill(0x00FF00);
    clipped->get_graphics().drawRect(0, 0, 12, 12);
    clipped->set_y(8);
    // The clip is in the sprite's own coordinates and moves with it, leaving columns 0 to 2 of
    // rows 8 and 9.
    clipped->set_scrollRect(Rectangle{0, 0, 3, 2});
    root.addChild(clipped);
    root.set_x(100); // the drawn object's own transform is ignored
    const auto b = drawn(root);
    EXPECT_ARGB(b->getPixel32(2, 3), 0x7FFFFFFF) << "scaled child at half alpha";
    EXPECT_ARGB(b->getPixel32(5, 4), 0x7FFFFFFF);
    EXPECT_ARGB(b->getPixel32(6, 4), 0u);
    EXPECT_ARGB(b->getPixel32(0, 0), 0u) << "the hidden sprite draws nothing";
    EXPECT_ARGB(b->getPixel32(2, 9), 0xFF00FF00) << "inside the clip";
    EXPECT_ARGB(b->getPixel32(3, 9), 0u) << "right of the clip";
    EXPECT_ARGB(b->getPixel32(0, 10), 0u) << "below the clip";
}
} // namespace
