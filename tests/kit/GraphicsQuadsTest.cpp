// Prebuilt quads against the tiles they stand for: the same tiles drawn through drawTiles and, converted by
// hand to vertex form, through drawQuads must give the same pixels and draw calls, on screen and in a bitmap.
#include "kit/BitmapData.h"
#include "kit/ColorTransform.h"
#include "kit/Graphics.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"
#include "kit/Tilesheet.h"

#include "support/KitHarness.h"
#include "support/TestSheets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace
{
using kit::BitmapData;
using kit::Graphics;
using kit::Sprite;
using kit::Tilesheet;
using kit::test::KitHarness;
using kit::test::quadrantSheet;

constexpr int TILE_FLAGS = kit::test::RECT_2X2_ALPHA | Tilesheet::TILE_RGB;
constexpr std::size_t STRIDE = 14; // x, y, rect x, y, w, h, a, b, c, d, red, green, blue, alpha

// The vertex form of tiles of a sheetWidth x sheetHeight sheet: the rectangle's corners (0, 0), (w, 0), (0, h),
// (w, h) through the tile's matrix, texture coordinates as fractions of the sheet, the tint premultiplied.
std::vector<float> quadsOf(const std::vector<double>& tiles, double sheetWidth, double sheetHeight)
{
    std::vector<float> out;
    for (std::size_t i = 0; i + STRIDE <= tiles.size(); i += STRIDE)
    {
        const double* t = &tiles[i];
        const double w = t[4], h = t[5];
        const double alpha = std::clamp(t[13], 0.0, 1.0);
        const double corners[4][2] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
        for (const auto& [cx, cy] : corners)
        {
            const double values[8] = {t[0] + t[6] * cx + t[8] * cy,
                                      t[1] + t[7] * cx + t[9] * cy,
                                      (t[2] + cx) / sheetWidth,
                                      (t[3] + cy) / sheetHeight,
                                      std::max(0.0, t[10]) * alpha,
                                      std::max(0.0, t[11]) * alpha,
                                      std::max(0.0, t[12]) * alpha,
                                      alpha};
            for (const double v : values)
                out.push_back(static_cast<float>(v));
        }
    }
    return out;
}

// The same scene either way: a blue square, the tiles, the tiles again (joining the run), a red square.
std::shared_ptr<Sprite> scene(const std::vector<double>& tiles, int blendFlags, bool asQuads)
{
    const auto sheet = quadrantSheet();
    auto canvas = std::make_shared<Sprite>();
    Graphics& g = canvas->get_graphics();
    g.beginFill(0x0000FF);
    g.drawRect(0, 0, 3, 3);
    g.endFill();
    const std::vector<float> quads = quadsOf(tiles, 4, 4);
    for (int twice = 0; twice < 2; ++twice)
        if (asQuads)
            g.drawQuads(sheet->get_bitmapData(), quads, false, blendFlags);
        else
            g.drawTiles(sheet, tiles, false, TILE_FLAGS | blendFlags);
    g.beginFill(0xFF0000);
    g.drawRect(29, 29, 3, 3);
    g.endFill();
    return canvas;
}

struct Drawn
{
    std::vector<std::uint32_t> pixels;
    int drawCalls = 0;
};

Drawn render(const std::vector<double>& tiles, int blendFlags, bool asQuads,
             const std::function<void(Sprite&)>& place)
{
    KitHarness h(32, 32, 0x404040);
    auto canvas = scene(tiles, blendFlags, asQuads);
    place(*canvas);
    h.root()->addChild(canvas);
    h.frame();
    return Drawn{h.pixels(), h.stage().lastDrawCalls()};
}

// Tiles of the 4 x 4 quadrant sheet: green at (6, 5) scaled 3, blue at (14, 12) mirrored and 2 x 3, white turned
// by a quarter at (24, 4).
std::vector<double> tilesWith(double red, double green, double blue, double alpha)
{
    return {6,  5,  2, 0, 2, 2, 3,  0,  0, 3, red, green, blue, alpha, //
            18, 12, 0, 2, 2, 2, -2, 0,  0, 3, red, green, blue, alpha, //
            26, 4,  2, 2, 2, 2, 0,  1.5, -1.5, 0, red, green, blue, alpha};
}

std::size_t changedPixels(const std::vector<std::uint32_t>& pixels)
{
    return static_cast<std::size_t>(std::count_if(pixels.begin(), pixels.end(),
                                                  [](std::uint32_t p) { return p != 0xFF404040u; }));
}

TEST(GraphicsQuads, DrawTheSamePixelsAndDrawCallsAsTheTilesTheyStandFor)
{
    const auto none = [](Sprite&) {};
    const struct
    {
        const char* label;
        std::vector<double> tiles;
        int blend;
        std::function<void(Sprite&)> place;
    } CASES[] = {
        {"identity", tilesWith(1, 1, 1, 1), 0, none},
        {"translated", tilesWith(1, 1, 1, 1), 0, [](Sprite& s) { s.set_x(3); s.set_y(-2); }},
        {"scaled and turned", tilesWith(1, 1, 1, 1), 0,
         [](Sprite& s)
         {
             s.set_scaleX(0.75);
             s.set_scaleY(1.25);
             s.set_rotation(20);
             s.set_x(6);
         }},
        {"tinted", tilesWith(1, 0.25, 0.5, 1), 0, none},
        {"alpha", tilesWith(1, 1, 1, 0.5), 0, none},
        {"alpha under an alpha", tilesWith(0.5, 1, 1, 0.5), 0, [](Sprite& s) { s.set_alpha(0.5); }},
        {"brightened", tilesWith(2, 1.5, 1, 0.5), 0, none},
        {"colour offsets", tilesWith(1, 0.5, 1, 0.75), 0,
         [](Sprite& s) { s.setColorTransform(kit::ColorTransform(1, 1, 0.5, 1, 64, 0, -32, 0)); }},
        {"added", tilesWith(0.5, 0.5, 0.5, 1), Tilesheet::TILE_BLEND_ADD, none},
    };
    for (const auto& c : CASES)
    {
        const Drawn tiles = render(c.tiles, c.blend, false, c.place);
        const Drawn quads = render(c.tiles, c.blend, true, c.place);
        EXPECT_GT(changedPixels(tiles.pixels), 60u) << c.label << ": the tiles must show";
        EXPECT_EQ(quads.pixels, tiles.pixels) << c.label;
        EXPECT_EQ(quads.drawCalls, tiles.drawCalls) << c.label;
        // Fill, the joined runs, fill: at most three draws, fewer where they share a program and blend.
        EXPECT_LE(quads.drawCalls, 3) << c.label;
    }
}

TEST(GraphicsQuads, DrawTheSamePixelsAsTilesIntoABitmap)
{
    for (const auto& tiles : {tilesWith(1, 1, 1, 1), tilesWith(1, 0.25, 0.5, 0.5)})
    {
        const auto bitmapOf = [&](bool asQuads)
        {
            auto canvas = scene(tiles, 0, asQuads);
            auto b = std::make_shared<BitmapData>(32, 32, true, 0);
            b->draw(*canvas);
            return std::vector<std::uint32_t>(b->pixels().begin(), b->pixels().end());
        };
        const auto fromTiles = bitmapOf(false);
        EXPECT_GT(std::count_if(fromTiles.begin(), fromTiles.end(), [](std::uint32_t p) { return p != 0; }), 60);
        EXPECT_EQ(bitmapOf(true), fromTiles);
    }
}

TEST(GraphicsQuads, BoundsCoverTheCornersAndAPartialQuadIsDropped)
{
    const auto sheet = quadrantSheet();
    Graphics g;
    // One quad from (2, 3) to (8, 7), then 31 floats of a second one.
    std::vector<float> quads = quadsOf({2, 3, 0, 0, 2, 2, 3, 0, 0, 2, 1, 1, 1, 1}, 4, 4);
    g.drawQuads(sheet->get_bitmapData(), quads);
    const auto box = [&g]
    {
        const auto b = g.bounds();
        return b ? std::vector<double>{b->x, b->y, b->width, b->height} : std::vector<double>{};
    };
    EXPECT_EQ(box(), (std::vector<double>{2, 3, 6, 4}));
    std::vector<float> partial(Graphics::QUAD_FLOATS - 1, 100.0f);
    g.drawQuads(sheet->get_bitmapData(), partial);
    g.drawQuads(nullptr, quads);
    EXPECT_EQ(box(), (std::vector<double>{2, 3, 6, 4})) << "nothing of a partial quad or of no bitmap is kept";
}
} // namespace
