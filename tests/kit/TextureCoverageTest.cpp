/*
 * Builds coverage maps from small pictures and checks which parts are reported as having something
 * to draw. Each test passes an array of pixels through build and then asks shownParts for the
 * spans inside a rectangle, which describe turns into one string to compare. Spans are half open,
 * so x1 and y1 lie just outside. The texels and strings are written for cells of 32, so changing
 * CELL means reworking them.
 */
#include "kit/TextureCoverage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
using kit::TextureCoverage;
using Span = TextureCoverage::Span;
constexpr int CELL = TextureCoverage::CELL;

std::string describe(const std::vector<Span>& parts)
{
    std::string out;
    for (const Span& p : parts)
        out += "[" + std::to_string(p.x0) + "," + std::to_string(p.y0) + " " + std::to_string(p.x1) + "," +
               std::to_string(p.y1) + ")";
    return out;
}

// A 3 x 3 cell picture, transparent but for the texels given.
TextureCoverage coverageOf(const std::vector<std::pair<int, int>>& texels, std::uint32_t argb = 0xFFFFFFFF)
{
    constexpr int SIZE = 3 * CELL;
    // White with zero alpha, so a build that judged texels by colour instead of alpha would show
    // every cell.
    std::vector<std::uint32_t> pixels(SIZE * SIZE, 0x00FFFFFF);
    for (const auto& [x, y] : texels)
        pixels[static_cast<std::size_t>(y * SIZE + x)] = argb;
    TextureCoverage coverage;
    coverage.build(pixels.data(), SIZE, SIZE);
    return coverage;
}

std::vector<Span> wholeParts(const TextureCoverage& coverage)
{
    std::vector<Span> parts;
    coverage.shownParts(Span{0, 0, 3 * CELL, 3 * CELL}, parts);
    return parts;
}

// A texel shows the cells sampling can reach it from: its own, and those within one texel of it.
TEST(TextureCoverage, ATexelShowsEveryCellWithinOneTexelOfIt)
{
    // Cells merge along a row but rows stay separate parts. Texel (31, 31) is one step from column
    // 32 and row 32, so it shows two cells in each of two rows: two parts.
    const struct
    {
        const char* label;
        std::vector<std::pair<int, int>> texels;
        std::string parts;
    } CASES[] = {
        {"nothing", {}, ""},
        {"inside the middle cell", {{40, 40}}, "[32,32 64,64)"},
        {"on the middle cell's left edge", {{32, 40}}, "[0,32 64,64)"},
        {"on the middle cell's right edge", {{63, 40}}, "[32,32 96,64)"},
        {"on the middle cell's top edge", {{40, 32}}, "[32,0 64,32)[32,32 64,64)"},
        {"in a corner reaches the diagonal", {{31, 31}}, "[0,0 64,32)[0,32 64,64)"},
        {"two cells apart stay apart", {{5, 5}, {70, 5}}, "[0,0 32,32)[64,0 96,32)"},
    };
    for (const auto& c : CASES)
        EXPECT_EQ(describe(wholeParts(coverageOf(c.texels))), c.parts) << c.label;
    EXPECT_EQ(describe(wholeParts(coverageOf({{40, 40}}, 0x01000000))), "[32,32 64,64)") << "alpha 1";
}

TEST(TextureCoverage, PartsAreCutToTheSpanAskedFor)
{
    // These fill cells (1, 1), (2, 1) and (0, 2). The middle row's run 32..96 is cut to 35..90,
    // and cell (0, 2) ends at x = 32, left of the span.
    const TextureCoverage coverage = coverageOf({{40, 40}, {70, 40}, {10, 80}});
    std::vector<Span> parts;
    coverage.shownParts(Span{35, 20, 90, 70}, parts);
    EXPECT_EQ(describe(parts), "[35,32 90,64)") << "neighbouring cells merge into one run";
    parts.clear();
    coverage.shownParts(Span{0, 0, 20, 20}, parts);
    EXPECT_EQ(describe(parts), "") << "only empty cells";
    parts.clear();
    // Cell (0, 2) does hold a texel, so only the span's zero width leaves nothing to show.
    coverage.shownParts(Span{5, 70, 5, 90}, parts);
    EXPECT_EQ(describe(parts), "") << "an empty span";
}

TEST(TextureCoverage, OpaqueOnlyWhenEveryTexelIsAndWholeWithoutEmptyCells)
{
    std::vector<std::uint32_t> pixels(40 * 40, 0xFF102030);
    TextureCoverage coverage;
    coverage.build(pixels.data(), 40, 40);
    EXPECT_TRUE(coverage.opaque());
    EXPECT_FALSE(coverage.hasEmptyCells());
    std::vector<Span> parts;
    // The span crosses the cell border at 32 both ways, yet comes back as one part, not one per
    // row.
    coverage.shownParts(Span{3, 4, 37, 38}, parts);
    EXPECT_EQ(describe(parts), "[3,4 37,38)") << "a picture with no empty cell is drawn whole";

    pixels[39 * 40 + 39] = 0xFE102030;
    coverage.build(pixels.data(), 40, 40);
    EXPECT_FALSE(coverage.opaque()) << "one texel short of opaque";

    coverage.clear();
    EXPECT_FALSE(coverage.opaque());
    EXPECT_FALSE(coverage.hasEmptyCells()) << "nothing known leaves nothing out";
}
} // namespace
