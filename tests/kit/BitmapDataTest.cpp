/*
 * Pins down how kit::BitmapData stores and changes pixels, largely by building tiny bitmaps,
 * running an operation and comparing pixels as hex text. Colours are straight 0xAARRGGBB values,
 * and an opaque bitmap holds alpha at 0xFF whatever it is given. Cases sit in tables whose labels
 * reach the failure message. The OVER table serves both copyPixels with merging and draw, so the
 * two must blend alike. Expected bytes depend on rounding: blends go to the nearest byte, while a
 * colour transform drops the fraction. Later tests cover disposal, the version counter, decoding,
 * and bitmaps held as one colour.
 */
#include "kit/BitmapData.h"

#include "core/Error.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
using kit::BitmapData;
using kit::ColorTransform;
using kit::Matrix;
using kit::Point;
using kit::Rectangle;

constexpr double PI = 3.141592653589793;

// Pads to eight digits so that each pair lines up with alpha, red, green and blue. The text needs
// 11 bytes, two for the prefix, eight digits and the ending NUL, so 16 is enough.
std::string hex(std::uint32_t v)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", v);
    return text;
}

// Compares the hex texts, not the integers, so a failure prints 0x8000FF00 where the plain macro
// would print a decimal number. It ends without a semicolon, which lets a caller append a message
// with <<.
#define EXPECT_ARGB(actual, expected) EXPECT_EQ(hex(actual), hex(expected))
// The ASSERT form leaves the test at the first wrong pixel, so one bad draw does not print a line
// for each pixel of the bitmap. The move and the position go into the message and take no part in
// the comparison.
#define ASSERT_ARGB_EQ(actual, expected, tx, ty, x, y) \
    ASSERT_EQ(hex(actual), hex(expected)) << "move (" << (tx) << ", " << (ty) << ") pixel (" << (x) << ", " << (y) << ")"

// Ends in a slash so that file names can be appended directly. The accented folder name makes each
// load from here also a check that non-ASCII paths work.
const std::string DATA = std::string(MARROWICK_TEST_DATA) + "/kit/bitmap-é/";

TEST(BitmapData, ConstructionFillsAndOpaqueBitmapsKeepFullAlpha)
{
    const struct
    {
        const char* label;
        int w, h;
        bool transparent;
        std::uint32_t fill, expected;
    } CASES[] = {
        {"transparent keeps the fill", 3, 2, true, 0x80123456, 0x80123456},
        {"transparent black", 1, 1, true, 0x00000000, 0x00000000},
        {"opaque forces alpha", 2, 2, false, 0x00123456, 0xFF123456},
        {"default white", 1, 1, true, 0xFFFFFFFF, 0xFFFFFFFF},
    };
    for (const auto& c : CASES)
    {
        BitmapData b(c.w, c.h, c.transparent, c.fill);
        EXPECT_EQ(b.get_width(), c.w) << c.label;
        EXPECT_EQ(b.get_height(), c.h) << c.label;
        EXPECT_EQ(b.get_transparent(), c.transparent) << c.label;
        // Reads the last pixel, not the first, so a fill that stops short of the end of the buffer
        // is caught. The opaque row shows alpha 0x00 turning into 0xFF with the colour kept.
        EXPECT_ARGB(b.getPixel32(c.w - 1, c.h - 1), c.expected) << c.label;
    }
    // One zero side empties the whole bitmap: the height reads back as 0 although 5 was asked for.
    // Code that loops over width and height then has nothing to visit.
    BitmapData empty(0, 5, true, 0xFFFFFFFF);
    EXPECT_EQ(empty.get_width(), 0);
    EXPECT_EQ(empty.get_height(), 0);
    EXPECT_ARGB(empty.getPixel32(0, 0), 0u);
    EXPECT_EQ(empty.get_rect().width, 0);
}

TEST(BitmapData, ReadsOutsideTheBitmapReturnZeroAndWritesThereDoNothing)
{
    BitmapData b(4, 3, true, 0xFFFFFFFF);
    const struct
    {
        // The last entry is the smallest int, written as a subtraction because 2147483648 does not
        // fit an int before the minus is applied. Arithmetic on such a coordinate ahead of the
        // bounds check could overflow.
        int x, y;
    } OUTSIDE[] = {{-1, 0}, {0, -1}, {4, 0}, {0, 3}, {4, 3}, {-2147483647 - 1, 0}};
    for (const auto& p : OUTSIDE)
    {
        EXPECT_ARGB(b.getPixel32(p.x, p.y), 0u) << "at " << p.x << ',' << p.y;
        EXPECT_ARGB(b.getPixel(p.x, p.y), 0u) << "at " << p.x << ',' << p.y;
        b.setPixel32(p.x, p.y, 0x12345678);
    }
    // Looks at all twelve pixels because a write with a bad x could land inside the buffer: in row
    // order, (4, 0) of a bitmap four wide has the same index, 4, as (0, 1).
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_ARGB(b.getPixel32(x, y), 0xFFFFFFFF);
}

TEST(BitmapData, PixelWritesReadBackExactlyNotPremultiplied)
{
    BitmapData b(2, 2, true, 0);
    b.setPixel32(1, 1, 0x01FFFFFF); // nearly transparent white must keep its colour
    EXPECT_ARGB(b.getPixel32(1, 1), 0x01FFFFFF);
    // The pixel starts as half-transparent red, and setPixel then swaps in green: 0x80 stays from
    // the first write, 00FF00 comes from the second. The zero top byte passed to setPixel must not
    // be taken for an alpha.
    b.setPixel32(0, 1, 0x80FF0000);
    b.setPixel(0, 1, 0x0000FF00);
    EXPECT_ARGB(b.getPixel32(0, 1), 0x8000FF00) << "setPixel keeps the alpha";
    EXPECT_ARGB(b.getPixel(0, 1), 0x0000FF00) << "getPixel drops it";
    BitmapData opaque(1, 1, false, 0);
    // An opaque bitmap applies its rule on writes too, not just on construction: the 0x00 alpha
    // given here reads back as 0xFF.
    opaque.setPixel32(0, 0, 0x00ABCDEF);
    EXPECT_ARGB(opaque.getPixel32(0, 0), 0xFFABCDEF);
}

TEST(BitmapData, GetPixelsIsAlphaFirstAndClippedAndSetPixelsRoundTrips)
{
    BitmapData b(2, 2, true, 0);
    b.setPixel32(0, 0, 0x11223344);
    b.setPixel32(1, 0, 0x55667788);
    // The rectangle spans x from -1 to 3, of which columns 0 and 1 exist. The result holds two
    // pixels, eight bytes, with no padding for the clipped columns, so a caller cannot derive its
    // length from the requested width.
    const std::vector<std::uint8_t> row = b.getPixels(Rectangle{-1, 0, 5, 1});
    EXPECT_EQ(row, (std::vector<std::uint8_t>{0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88}));
    BitmapData c(2, 2, true, 0);
    // Writes the bytes to row 1 although they were read from row 0: the rectangle alone decides
    // where they go, and the byte list carries no position.
    c.setPixels(Rectangle{0, 1, 2, 1}, row);
    EXPECT_ARGB(c.getPixel32(0, 1), 0x11223344);
    EXPECT_ARGB(c.getPixel32(1, 1), 0x55667788);
    EXPECT_ARGB(c.getPixel32(0, 0), 0u);
    // Five bytes make one whole pixel and one left-over byte. The left-over byte is not turned
    // into a partial pixel, so (1, 0) stays 0.
    c.setPixels(Rectangle{0, 0, 2, 1}, std::vector<std::uint8_t>{1, 2, 3, 4, 5}); // runs out after one pixel
    EXPECT_ARGB(c.getPixel32(0, 0), 0x01020304);
    EXPECT_ARGB(c.getPixel32(1, 0), 0u);
}

TEST(BitmapData, FillRectReplacesWithoutBlendingInsideTheBitmap)
{
    BitmapData b(4, 4, true, 0xFF0000FF);
    // Reaches far past the bottom right corner and is clipped to columns and rows 2 and 3. The
    // stored value is the fill itself, 0x80FFFFFF; blending white over the blue would have given
    // an opaque pixel.
    b.fillRect(Rectangle{2, 2, 10, 10}, 0x80FFFFFF);
    EXPECT_ARGB(b.getPixel32(3, 3), 0x80FFFFFF);
    EXPECT_ARGB(b.getPixel32(2, 2), 0x80FFFFFF);
    EXPECT_ARGB(b.getPixel32(1, 1), 0xFF0000FF);
    // Covers -5 up to and including 0 on both axes, so after clipping a single pixel is left, (0,
    // 0). Its neighbour (1, 0) guards against a rectangle whose width was kept when its left edge
    // was moved to 0.
    b.fillRect(Rectangle{-5, -5, 6, 6}, 0);
    EXPECT_ARGB(b.getPixel32(0, 0), 0u);
    EXPECT_ARGB(b.getPixel32(1, 0), 0xFF0000FF);
    BitmapData opaque(1, 1, false, 0);
    opaque.fillRect(opaque.get_rect(), 0x00123456);
    EXPECT_ARGB(opaque.getPixel32(0, 0), 0xFF123456);
}

// Straight ARGB "over": expected values worked out from out.a = sa + da(1 - sa) and
// out.c = (sc sa + dc da (1 - sa)) / out.a, each rounded to the nearest byte.
const struct
{
    const char* label;
    // Third row worked through: both alphas are 128/255 = 0.502, so out.a = 0.502 + 0.502 * 0.498
    // = 0.752, which is 191.75 and rounds to 0xC0. White contributes 255 * 0.502 / 0.752 = 170.2,
    // which is 0xAA. The result is lighter than half grey because the source covers more than the
    // destination still shows.
    std::uint32_t src, dst, expected;
} OVER[] = {
    {"half red over opaque blue", 0x80FF0000, 0xFF0000FF, 0xFF80007F},
    {"half red over nothing stays itself", 0x80FF0000, 0x00000000, 0x80FF0000},
    {"half white over half black", 0x80FFFFFF, 0x80000000, 0xC0AAAAAA},
    {"transparent source leaves the destination", 0x00FFFFFF, 0x40112233, 0x40112233},
    {"opaque source replaces", 0xFF123456, 0x80FFFFFF, 0xFF123456},
};

TEST(BitmapData, CopyPixelsWithMergeAlphaBlendsStraightArgb)
{
    for (const auto& c : OVER)
    {
        BitmapData src(1, 1, true, c.src), dst(1, 1, true, c.dst);
        // The final true asks for blending. Without it the source pixel replaces the destination,
        // alpha included, as the next test shows.
        dst.copyPixels(src, src.get_rect(), Point{0, 0}, nullptr, nullptr, true);
        EXPECT_ARGB(dst.getPixel32(0, 0), c.expected) << c.label;
    }
}

TEST(BitmapData, CopyPixelsWithoutMergeCopiesAllFourChannelsAndClips)
{
    BitmapData src(2, 2, true, 0);
    src.setPixel32(0, 0, 0x10203040);
    src.setPixel32(1, 0, 0x00FFFFFF);
    src.setPixel32(0, 1, 0x80FF0000);
    src.setPixel32(1, 1, 0xFF00FF00);
    BitmapData dst(3, 3, true, 0xFFFFFFFF);
    // Source (sx, sy) goes to (sx - 1, sy + 2). Column 0 falls off the left edge and row 1 off the
    // bottom. The surviving pixel is fully transparent white, and it replaces opaque white: all
    // four channels are copied even when alpha is 0.
    dst.copyPixels(src, Rectangle{0, 0, 2, 2}, Point{-1, 2});
    // Only source column 1, row 0 lands inside, at (0, 2).
    EXPECT_ARGB(dst.getPixel32(0, 2), 0x00FFFFFF);
    EXPECT_ARGB(dst.getPixel32(1, 2), 0xFFFFFFFF);
    // Clipping the source must move the destination by the same amount: source (0, 0) lands on (1,
    // 1), not on (0, 0), and source (1, 1) on (2, 2). Row and column 0 of the destination keep
    // what they had.
    dst.copyPixels(src, Rectangle{-1, -1, 3, 3}, Point{0, 0});
    // The source corner (-1, -1) is outside, so the copy starts one pixel in.
    EXPECT_ARGB(dst.getPixel32(1, 1), 0x10203040);
    EXPECT_ARGB(dst.getPixel32(2, 2), 0xFF00FF00);
    EXPECT_ARGB(dst.getPixel32(0, 0), 0xFFFFFFFF);
}

TEST(BitmapData, CopyPixelsWithinOneBitmapReadsBeforeItWrites)
{
    BitmapData b(4, 4, true, 0);
    // Row 0 gets 1 to 4 in the blue byte, and column 0 below it gets 2 to 4 in the green byte, so
    // a wrong pixel also tells whether it came from the row or from the column.
    for (int i = 0; i < 4; ++i)
        b.setPixel32(i, 0, 0xFF000000u + static_cast<std::uint32_t>(i + 1));
    for (int i = 1; i < 4; ++i)
        b.setPixel32(0, i, 0xFF000000u + static_cast<std::uint32_t>((i + 1) << 8));
    // Source and destination overlap by two pixels. Copying left to right in place would smear the
    // first pixel along the row and give 1, 1, 1 where 1, 2, 3 is expected.
    b.copyPixels(b, Rectangle{0, 0, 3, 1}, Point{1, 0}); // row shifted right
    EXPECT_ARGB(b.getPixel32(1, 0), 0xFF000001);
    EXPECT_ARGB(b.getPixel32(2, 0), 0xFF000002);
    EXPECT_ARGB(b.getPixel32(3, 0), 0xFF000003);
    // Moving up is the case that a bottom-to-top copy would spoil, and the move down further on is
    // the one a top-to-bottom copy would spoil. With both here, a fixed row order without a buffer
    // cannot pass.
    b.copyPixels(b, Rectangle{0, 1, 1, 3}, Point{0, 0}); // column shifted up
    EXPECT_ARGB(b.getPixel32(0, 0), 0xFF000200);
    EXPECT_ARGB(b.getPixel32(0, 2), 0xFF000400);
    BitmapData c(1, 4, true, 0);
    for (int i = 0; i < 4; ++i)
        c.setPixel32(0, i, static_cast<std::uint32_t>(i + 1));
    c.copyPixels(c, Rectangle{0, 0, 1, 3}, Point{0, 1}); // column shifted down
    EXPECT_ARGB(c.getPixel32(0, 1), 1u);
    EXPECT_ARGB(c.getPixel32(0, 2), 2u);
    EXPECT_ARGB(c.getPixel32(0, 3), 3u);
}

TEST(BitmapData, CopyChannelMovesOneByteAndLeavesTheRest)
{
    const struct
    {
        const char* label;
        int from, to;
        std::uint32_t dst, expected;
    } CASES[] = {
        {"red into alpha", kit::BitmapDataChannel::RED, kit::BitmapDataChannel::ALPHA, 0x00000000, 0x11000000},
        {"green into blue", kit::BitmapDataChannel::GREEN, kit::BitmapDataChannel::BLUE, 0xFFAABBCC, 0xFFAABB22},
        {"alpha into red", kit::BitmapDataChannel::ALPHA, kit::BitmapDataChannel::RED, 0x00000000, 0x00800000},
    };
    // Four different bytes, so the one that arrives names the channel it was read from: 0x80
    // alpha, 0x11 red, 0x22 green, 0x33 blue.
    BitmapData src(1, 1, true, 0x80112233);
    for (const auto& c : CASES)
    {
        BitmapData dst(2, 1, true, c.dst);
        // The rectangle is two wide but the source has one column, so it is clipped to the source.
        // The second destination pixel must keep its old value and not take a zero from beyond the
        // edge.
        dst.copyChannel(src, Rectangle{0, 0, 2, 1}, Point{0, 0}, c.from, c.to);
        EXPECT_ARGB(dst.getPixel32(0, 0), c.expected) << c.label;
        EXPECT_ARGB(dst.getPixel32(1, 0), c.dst) << c.label << ": outside the source stays";
    }
    BitmapData opaque(1, 1, false, 0xFF000000);
    // Copies red, 0x11, into the alpha of an opaque bitmap. Full alpha wins over the copied byte.
    opaque.copyChannel(src, src.get_rect(), Point{0, 0}, kit::BitmapDataChannel::RED, kit::BitmapDataChannel::ALPHA);
    EXPECT_ARGB(opaque.getPixel32(0, 0), 0xFF000000);
}

TEST(BitmapData, ColorTransformClampsEachChannelIncludingAlpha)
{
    const struct
    {
        const char* label;
        // The constructor takes four multipliers and then four offsets, both in the order red,
        // green, blue, alpha. In the second row red is 128 + 300, clamped to 255, and green is 128
        // - 300, clamped to 0.
        ColorTransform ct;
        std::uint32_t before, after;
    } CASES[] = {
        // 255*0.5 = 127.5 -> 127; 128*0.5+10 = 74; 32*2 = 64
        {"multipliers and an offset", ColorTransform(0.5, 1, 2, 0.5, 10, 0, 0, 0), 0xFF804020, 0x7F4A4040},
        {"offsets clamp high and low", ColorTransform(1, 1, 1, 1, 300, -300, 0, 0), 0xFF808080, 0xFFFF0080},
        {"alpha offset raises transparent pixels", ColorTransform(1, 1, 1, 1, 0, 0, 0, 64), 0x00102030, 0x40102030},
        {"identity", ColorTransform(), 0x12345678, 0x12345678},
    };
    for (const auto& c : CASES)
    {
        BitmapData b(2, 1, true, c.before);
        // Covers the first of two pixels, so the second shows whether the transform runs past its
        // rectangle.
        b.colorTransform(Rectangle{0, 0, 1, 1}, c.ct);
        EXPECT_ARGB(b.getPixel32(0, 0), c.after) << c.label;
        EXPECT_ARGB(b.getPixel32(1, 0), c.before) << c.label << ": outside the rectangle";
    }
}

// A 3 x 2 source with a distinct value per pixel: 0xFF0000yx.
std::shared_ptr<BitmapData> numbered()
{
    auto b = std::make_shared<BitmapData>(3, 2, true, 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            b->setPixel32(x, y, 0xFF000000u | static_cast<std::uint32_t>(y << 4 | x));
    return b;
}

TEST(BitmapData, QuarterTurnDrawsArePixelExact)
{
    const struct
    {
        const char* label;
        // The turn is applied first and the move second; the move brings the turned picture back
        // into positive coordinates, since a turn about the origin leaves part of it at negative
        // ones.
        double radians, tx, ty;
        int w, h;
        // Pixel centres explain the formulas. In the quarter turn the centre (sx + 0.5, sy + 0.5)
        // goes to (1.5 - sy, sx + 0.5), which lies in pixel (1 - sy, sx). Working from pixel
        // corners would be off by one.
        int (*destX)(int sx, int sy);
        int (*destY)(int sx, int sy);
    } TURNS[] = {
        // rotate then translate: (x, y) -> (-y + 2, x) puts source (sx, sy) at (1 - sy, sx)
        {"quarter", PI / 2, 2, 0, 2, 3, [](int, int sy) { return 1 - sy; }, [](int sx, int) { return sx; }},
        // (x, y) -> (-x + 3, -y + 2): (2 - sx, 1 - sy)
        {"half", PI, 3, 2, 3, 2, [](int sx, int) { return 2 - sx; }, [](int, int sy) { return 1 - sy; }},
        // (x, y) -> (y, -x + 3): (sy, 2 - sx)
        {"three quarters", 3 * PI / 2, 0, 3, 2, 3, [](int, int sy) { return sy; }, [](int sx, int) { return 2 - sx; }},
    };
    const auto src = numbered();
    for (const auto& t : TURNS)
    {
        Matrix m;
        m.rotate(t.radians); // cos and sin are a hair off zero here
        m.translate(t.tx, t.ty);
        // The target has exactly the size of the turned picture, 2 x 3 or 3 x 2. If the tiny error
        // in cosine or sine pushed a sample over a pixel edge, a row or column would be lost or
        // doubled, and the loop over all six source pixels would show it.
        BitmapData dst(t.w, t.h, true, 0);
        dst.draw(*src, &m);
        for (int sy = 0; sy < 2; ++sy)
            for (int sx = 0; sx < 3; ++sx)
                EXPECT_ARGB(dst.getPixel32(t.destX(sx, sy), t.destY(sx, sy)), src->getPixel32(sx, sy))
                    << t.label << " source " << sx << ',' << sy;
    }
}

TEST(BitmapData, DrawScalesNearestAndMergesOverTheDestination)
{
    BitmapData one(1, 1, true, 0xFF00FF00);
    BitmapData dst(3, 3, true, 0);
    Matrix m;
    m.scale(2, 2);
    // One pixel scaled by two covers columns and rows 0 and 1. Pixel (1, 1) is the last one
    // inside, and (2, 2) the first one outside on the diagonal.
    dst.draw(one, &m);
    EXPECT_ARGB(dst.getPixel32(1, 1), 0xFF00FF00);
    EXPECT_ARGB(dst.getPixel32(2, 2), 0u);
    for (const auto& c : OVER)
    {
        BitmapData src(1, 1, true, c.src), under(1, 1, true, c.dst);
        // A plain draw blends without being asked to, unlike copyPixels, which needs its flag.
        // Running the same table keeps the two results identical.
        under.draw(src);
        EXPECT_ARGB(under.getPixel32(0, 0), c.expected) << c.label;
    }
}

TEST(BitmapData, DrawsThroughBrokenOrFarOffMatricesLeaveTheTargetAlone)
{
    const double nan = std::nan("");
    const struct
    {
        const char* label;
        // The six values are a, b, c, d, tx and ty, so 1e200 in fifth place is a huge move right.
        // The last row scales the picture to span x from 3e200 to 5e200, also out of sight.
        // Converting such a double, or a NaN, to an int is undefined in C++, so a draw has to rule
        // them out first.
        Matrix m;
    } cases[] = {
        {"all NaN", Matrix{nan, nan, nan, nan, nan, nan}},
        {"far right", Matrix{1, 0, 0, 1, 1e200, 0}},
        {"far left and up", Matrix{1, 0, 0, 1, -1e200, -1e200}},
        {"huge scale", Matrix{1e200, 0, 0, 1e200, 3e200, 0}},
    };
    const BitmapData src(2, 2, true, 0xFFFF0000);
    for (const auto& c : cases)
    {
        BitmapData dst(4, 4, true, 0x11223344);
        dst.draw(src, &c.m);
        // The zeros passed for the move are fillers for the macro's message; the label appended
        // after it tells which matrix failed.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                ASSERT_ARGB_EQ(dst.getPixel32(x, y), 0x11223344u, 0, 0, x, y) << c.label;
    }
}

// Whole-pixel moves take a shortcut; it must sample exactly what the general path samples, edges included.
TEST(BitmapData, WholePixelMovesDrawWhatTheGeneralPathDraws)
{
    BitmapData src(5, 4, true, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            src.setPixel32(x, y, static_cast<std::uint32_t>((40 * x + 60 * y) << 24 | (x * 50) << 16 | y * 60));
    const struct
    {
        // The moves cover no shift, a shift inside, clipping on each side and pictures wholly
        // outside. With (5, 3) one source column and three rows remain in the 6 x 6 target; with
        // (-5, 0) and (6, 6) nothing does.
        double tx, ty;
    } moves[] = {{0, 0}, {2, 1}, {-2, -1}, {5, 3}, {-5, 0}, {6, 6}, {-1, 4}};
    for (const auto& move : moves)
    {
        // Both targets start half transparent, so the comparison covers the blending as well as
        // the sampling. The two draws are checked against each other and not against fixed values,
        // which means an error shared by both paths passes here.
        BitmapData shortcut(6, 6, true, 0x80204060), general(6, 6, true, 0x80204060);
        Matrix exact;
        exact.translate(move.tx, move.ty);
        Matrix nearly; // not whole, so it takes the general path, which snaps it onto the same pixels
        nearly.translate(move.tx + 1e-12, move.ty + 1e-12);
        shortcut.draw(src, &exact);
        general.draw(src, &nearly);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
                ASSERT_ARGB_EQ(shortcut.getPixel32(x, y), general.getPixel32(x, y), move.tx, move.ty, x, y);
    }
}

TEST(BitmapData, DrawAppliesColourTransformClipAndBlendModes)
{
    BitmapData red(4, 4, true, 0xFFFF0000);
    BitmapData dst(4, 4, true, 0);
    // Halves the alpha and leaves the colours alone; the offsets take their defaults.
    const ColorTransform half(1, 1, 1, 0.5);
    const Rectangle clip{1, 1, 2, 2};
    // The clip starts at (1, 1) and is two wide and two high, so it lets through columns and rows
    // 1 and 2. Corners (0, 0) and (3, 3) are the nearest diagonal neighbours outside it.
    dst.draw(red, nullptr, &half, kit::BlendMode::NORMAL, &clip);
    EXPECT_ARGB(dst.getPixel32(1, 1), 0x7FFF0000); // 255 * 0.5 = 127.5 -> 127
    EXPECT_ARGB(dst.getPixel32(2, 2), 0x7FFF0000);
    EXPECT_ARGB(dst.getPixel32(0, 0), 0u);
    EXPECT_ARGB(dst.getPixel32(3, 3), 0u);

    const struct
    {
        const char* label;
        // Subtract takes the source from the destination: 0x80 - 0x40 = 0x40. In the saturating
        // row 0xC0 + 0x80 is over 255 and stops at 0xFF. DARKEN gives the same 0xFF80007F as the
        // first row of OVER, so a mode without its own formula falls back to the ordinary blend.
        kit::BlendMode mode;
        std::uint32_t src, dst, expected;
    } MODES[] = {
        {"add", kit::BlendMode::ADD, 0xFF404040, 0xFF808080, 0xFFC0C0C0},
        {"add saturates", kit::BlendMode::ADD, 0xFFC0C0C0, 0xFF808080, 0xFFFFFFFF},
        {"subtract", kit::BlendMode::SUBTRACT, 0xFF404040, 0xFF808080, 0xFF404040},
        // 128/255 * 128/255 * 255 = 64.25 -> 64
        {"multiply", kit::BlendMode::MULTIPLY, 0xFF808080, 0xFF808080, 0xFF404040},
        // (s + d(1 - s)) * 255 = 128 + 128 * 127/255 = 191.75 -> 192
        {"screen", kit::BlendMode::SCREEN, 0xFF808080, 0xFF808080, 0xFFC0C0C0},
        {"other modes draw normally", kit::BlendMode::DARKEN, 0x80FF0000, 0xFF0000FF, 0xFF80007F},
    };
    for (const auto& c : MODES)
    {
        BitmapData s(1, 1, true, c.src), d(1, 1, true, c.dst);
        d.draw(s, nullptr, nullptr, c.mode);
        EXPECT_ARGB(d.getPixel32(0, 0), c.expected) << c.label;
    }
}

TEST(BitmapData, SmoothedDrawBlendsNeighboursAndKeepsSolidAreasExact)
{
    BitmapData src(2, 1, true, 0xFF000000);
    src.setPixel32(1, 0, 0xFFFFFFFF);
    BitmapData dst(4, 1, true, 0);
    Matrix m;
    // Stretching x alone keeps y centres on the single source row, so the expected values depend
    // on horizontal blending and nothing else.
    m.scale(2, 1);
    dst.draw(src, &m, nullptr, kit::BlendMode::NORMAL, nullptr, true);
    // Dest centres 0.5..3.5 sample the source at 0.25, 0.75, 1.25, 1.75: edges clamp, the middle blends.
    EXPECT_ARGB(dst.getPixel32(0, 0), 0xFF000000);
    EXPECT_ARGB(dst.getPixel32(1, 0), 0xFF404040); // 0.25 of the way: 63.75 -> 64
    EXPECT_ARGB(dst.getPixel32(2, 0), 0xFFBFBFBF); // 0.75 of the way: 191.25 -> 191
    EXPECT_ARGB(dst.getPixel32(3, 0), 0xFFFFFFFF);
}

TEST(BitmapData, CloneIsDeepAndDisposedBitmapsAreInert)
{
    auto b = std::make_shared<BitmapData>(2, 2, true, 0xFF112233);
    const auto copy = b->clone();
    // Changes the original after cloning. If the two shared pixels, the copy would read 0 here.
    b->setPixel32(0, 0, 0);
    EXPECT_ARGB(copy->getPixel32(0, 0), 0xFF112233);
    b->dispose();
    EXPECT_TRUE(b->isDisposed());
    EXPECT_EQ(b->get_width(), 0);
    EXPECT_EQ(b->get_height(), 0);
    EXPECT_ARGB(b->getPixel32(0, 0), 0u);
    // After dispose the object can still be called: writes, fills, copies and draws into it are
    // ignored and reads give 0. Its size is 0 x 0, so there is no pixel for them to reach.
    b->setPixel32(0, 0, 0xFFFFFFFF);
    b->fillRect(Rectangle{0, 0, 2, 2}, 0xFFFFFFFF);
    b->copyPixels(*copy, copy->get_rect(), Point{0, 0});
    b->draw(*copy);
    EXPECT_ARGB(b->getPixel32(0, 0), 0u);
    EXPECT_TRUE(b->getPixels(Rectangle{0, 0, 2, 2}).empty());
    BitmapData target(2, 2, true, 0x12345678);
    target.draw(*b);
    target.copyPixels(*b, Rectangle{0, 0, 2, 2}, Point{0, 0});
    EXPECT_ARGB(target.getPixel32(0, 0), 0x12345678) << "a disposed source draws nothing";
    // A clone of a disposed bitmap is itself disposed and is still an object, so callers can ask
    // it for its state without checking for null.
    EXPECT_TRUE(b->clone()->isDisposed());
}

TEST(BitmapData, EveryChangeMarksTheTextureStaleAndLockDefersTheUpload)
{
    BitmapData b(2, 2, true, 0);
    BitmapData other(1, 1, true, 0xFFFFFFFF);
    const struct
    {
        const char* label;
        // The lambdas capture nothing and so convert to plain function pointers. The second bitmap
        // is the source for those changes that need one, and the others ignore it.
        void (*change)(BitmapData&, BitmapData&);
    } CHANGES[] = {
        {"setPixel32", [](BitmapData& t, BitmapData&) { t.setPixel32(0, 0, 1); }},
        {"setPixel", [](BitmapData& t, BitmapData&) { t.setPixel(0, 0, 2); }},
        {"fillRect", [](BitmapData& t, BitmapData&) { t.fillRect(t.get_rect(), 3); }},
        {"copyPixels", [](BitmapData& t, BitmapData& o) { t.copyPixels(o, o.get_rect(), Point{}); }},
        {"copyChannel", [](BitmapData& t, BitmapData& o) { t.copyChannel(o, o.get_rect(), Point{}, 1, 8); }},
        {"colorTransform",
         [](BitmapData& t, BitmapData&) { t.colorTransform(t.get_rect(), ColorTransform(0.5, 1, 1, 1)); }},
        {"draw", [](BitmapData& t, BitmapData& o) { t.draw(o); }},
        {"setPixels", [](BitmapData& t, BitmapData&) { t.setPixels(t.get_rect(), std::vector<std::uint8_t>(16, 7)); }},
        {"editPixels", [](BitmapData& t, BitmapData&) { t.editPixels()[0] = 9; }},
    };
    for (const auto& c : CHANGES)
    {
        // All changes run on the same bitmap, one after another, so each is measured against the
        // version just before it. The test asks for a larger number, not for exactly one more. For
        // editPixels this means that whoever obtains the writable pixels marks the bitmap as
        // changed.
        const std::uint64_t before = b.version();
        c.change(b, other);
        EXPECT_GT(b.version(), before) << c.label;
    }
    b.lock();
    b.setPixel32(1, 1, 5);
    // The changes from the loop are waiting as well, yet nothing is reported while the lock is
    // held. Unlocking makes the upload due without a further write.
    EXPECT_FALSE(b.hasPendingUpload()) << "locked";
    b.unlock();
    EXPECT_TRUE(b.hasPendingUpload());
}

TEST(BitmapData, DecodesPngKeepingStraightAlpha)
{
    const auto b = BitmapData::load(DATA + "two-by-two.png");
    ASSERT_EQ(b->get_width(), 2);
    ASSERT_EQ(b->get_height(), 2);
    EXPECT_ARGB(b->getPixel32(0, 0), 0xFFFF0000);
    EXPECT_ARGB(b->getPixel32(1, 0), 0x8000FF00);
    EXPECT_ARGB(b->getPixel32(0, 1), 0x400000FF);
    // A fully transparent pixel that still has its white. Multiplying colour by alpha anywhere
    // during decoding would turn it into 0 with no way back.
    EXPECT_ARGB(b->getPixel32(1, 1), 0x00FFFFFF);

    // Decoding into an existing bitmap replaces its size and pixels.
    std::ifstream in(DATA + "two-by-two.png", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Starts larger and opaque on purpose of contrast: afterwards (1, 1) reads alpha 0x00, so
    // decoding replaces the transparency setting along with the size.
    BitmapData into(5, 5, false, 0);
    into.decode(bytes, "two-by-two.png");
    EXPECT_EQ(into.get_width(), 2);
    EXPECT_ARGB(into.getPixel32(1, 1), 0x00FFFFFF);
}

TEST(BitmapData, DecodesJpg)
{
    const auto b = BitmapData::load(DATA + "solid.jpg");
    ASSERT_EQ(b->get_width(), 8);
    // Takes one pixel well inside the picture. JPEG has no alpha channel, so alpha must be exactly
    // 0xFF while the colours get a tolerance.
    const std::uint32_t p = b->getPixel32(4, 4);
    // Lossy: each channel within a few steps of #3366CC.
    EXPECT_EQ(p >> 24, 0xFFu);
    EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 0x33, 3);
    EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 0x66, 3);
    EXPECT_NEAR(static_cast<int>(p & 0xFF), 0xCC, 3);
}

TEST(BitmapData, BadImagesThrowNamingTheSourceAndLeaveTheBitmapAlone)
{
    try
    {
        static_cast<void>(BitmapData::load(DATA + "missing.png"));
        // Reached when load does not throw. FAIL records the failure and returns from the test.
        FAIL() << "no error";
    }
    catch (const core::Error& e)
    {
        EXPECT_NE(std::string(e.what()).find("bitmap-é/missing.png"), std::string::npos) << e.what();
    }
    BitmapData b(1, 1, true, 0x11111111);
    // Starts like a PNG signature and then departs from it at the fifth byte, so the data looks
    // like a picture at first and has to fail in the decoder. The name passed to decode is there
    // for the message; nothing is opened under it.
    const std::vector<std::uint8_t> junk{0x89, 'P', 'N', 'G', 0, 1, 2};
    try
    {
        b.decode(junk, "assets/images/broken.png");
        FAIL() << "no error";
    }
    catch (const core::Error& e)
    {
        EXPECT_NE(std::string(e.what()).find("assets/images/broken.png"), std::string::npos) << e.what();
    }
    // A failed decode must not have resized or cleared the bitmap before it noticed the fault.
    EXPECT_EQ(b.get_width(), 1);
    EXPECT_ARGB(b.getPixel32(0, 0), 0x11111111);

    // A picture cut short at any byte still says why it does not decode.
    std::ifstream in(DATA + "two-by-two.png", std::ios::binary);
    const std::vector<std::uint8_t> whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Runs from one byte to one short of the whole. A cut that decodes anyway is accepted; what is
    // checked is that an error, if thrown, does not hold "()", an empty pair of brackets where the
    // reason belongs.
    for (std::size_t size = 1; size < whole.size(); ++size)
    {
        try
        {
            b.decode(std::span(whole.data(), size), "cut.png");
        }
        catch (const core::Error& e)
        {
            EXPECT_EQ(std::string(e.what()).find("()"), std::string::npos) << size << " bytes: " << e.what();
        }
    }
}

// A picture file is read whole, however many reads that takes; an empty file and a folder are no pictures.
TEST(BitmapData, LoadsAPictureFileWholeAndRefusesWhatIsNone)
{
    namespace fs = std::filesystem;
    const support::TempFolder scratch("kit-bitmap-load-");
    const fs::path& folder = scratch.path();
    // Noise compresses badly: a file of some hundred KiB, many times a stream's buffer.
    constexpr int SIDE = 300;
    // 300 * 300 * 4 = 360,000 bytes, four per pixel.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(SIDE) * SIDE * 4);
    std::uint32_t state = 7;
    for (std::uint8_t& c : rgba)
    {
        // A linear congruential generator with a fixed start, so each run writes the same picture.
        // The product wraps modulo 2^32, and the top byte is used because the low bits of such a
        // generator repeat quickly.
        state = state * 1664525u + 1013904223u;
        c = static_cast<std::uint8_t>(state >> 24);
    }
    const std::string picture = (folder / "noise.png").string();
    // The last argument is the length of a row in bytes, 1200. The writer returns 0 on failure,
    // which would leave nothing to load.
    ASSERT_NE(stbi_write_png(picture.c_str(), SIDE, SIDE, 4, rgba.data(), SIDE * 4), 0);
    // Guards the premise of the test: a small file could arrive in a single read and prove
    // nothing.
    ASSERT_GT(fs::file_size(picture), 100'000u);
    const auto b = BitmapData::load(picture);
    ASSERT_EQ(b->get_width(), SIDE);
    ASSERT_EQ(b->get_height(), SIDE);
    // First, middle and last pixel. The middle one is 45,017, which is column 17 of row 150, so a
    // file read only in part shows up in the later two.
    for (const int at : {0, SIDE * SIDE / 2 + 17, SIDE * SIDE - 1})
    {
        const std::uint8_t* p = &rgba[static_cast<std::size_t>(at) * 4];
        // The file holds bytes in the order red, green, blue, alpha, while the bitmap reports
        // alpha in the top byte.
        const std::uint32_t argb = static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[0]) << 16 |
                                   static_cast<std::uint32_t>(p[1]) << 8 | p[2];
        EXPECT_ARGB(b->getPixel32(at % SIDE, at / SIDE), argb) << "pixel " << at;
    }

    const std::string empty = (folder / "empty.png").string();
    // Creates the file and closes it at once. With parentheses in place of the braces this would
    // declare a stream called empty.
    std::ofstream{empty};
    for (const std::string& none : {empty, folder.string()})
    {
        try
        {
            static_cast<void>(BitmapData::load(none));
            // Does not return, unlike FAIL, so the folder is still tried when the empty file was
            // wrongly accepted.
            ADD_FAILURE() << none << ": no error";
        }
        catch (const core::Error& e)
        {
            EXPECT_NE(std::string(e.what()).find(none), std::string::npos) << e.what();
        }
    }
}
TEST(BitmapData, ABitmapOfOneColourBehavesAsOneHoldingEveryPixel)
{
    // A bitmap keeps one colour instead of its pixels until they are written or read in bulk; every operation
    // must give what it gives on a bitmap whose pixels are all there.
    const struct
    {
        const char* label;
        void (*op)(BitmapData& b, const BitmapData& other);
    } CASES[] = {
        {"a pixel written", [](BitmapData& b, const BitmapData&) { b.setPixel32(3, 2, 0x80102030); }},
        {"a pixel's colour written", [](BitmapData& b, const BitmapData&) { b.setPixel(1, 1, 0x445566); }},
        {"filled whole, then a pixel", [](BitmapData& b, const BitmapData&)
         {
             b.fillRect(Rectangle{-2, -2, 20, 20}, 0x20FF0000);
             b.setPixel32(0, 0, 0xFF000000);
         }},
        {"filled in part", [](BitmapData& b, const BitmapData&) { b.fillRect(Rectangle{1, 1, 2, 3}, 0xFF00FF00); }},
        {"copied from one of one colour", [](BitmapData& b, const BitmapData& other)
         { b.copyPixels(other, Rectangle{0, 0, 3, 3}, Point{2, 1}, nullptr, nullptr, true); }},
        {"its channel from one of one colour", [](BitmapData& b, const BitmapData& other)
         { b.copyChannel(other, Rectangle{0, 0, 4, 4}, Point{1, 0}, kit::BitmapDataChannel::RED,
                         kit::BitmapDataChannel::ALPHA); }},
        {"colour transformed", [](BitmapData& b, const BitmapData&)
         { b.colorTransform(Rectangle{0, 0, 3, 5}, ColorTransform{0.5, 1, 1, 0.7, 10, 0, 0, 0}); }},
        {"drawn onto from one of one colour", [](BitmapData& b, const BitmapData& other)
         {
             const Matrix m{0.8, 0.3, -0.3, 0.8, 1.5, 0.5};
             b.draw(other, &m, nullptr, kit::BlendMode::MULTIPLY, nullptr, true);
         }},
        {"drawn onto itself", [](BitmapData& b, const BitmapData&)
         {
             const Matrix m{1, 0, 0, 1, 2, 1};
             b.draw(b, &m, nullptr, kit::BlendMode::ADD);
         }},
    };
    for (const auto& c : CASES)
    {
        std::vector<std::uint32_t> results[2];
        // Runs the operation twice on equal bitmaps: first with the single colour still standing
        // in for the pixels, then with the pixels laid out by the editPixels call before it.
        for (const bool expanded : {false, true})
        {
            BitmapData b(6, 5, true, 0xC0406080);
            const BitmapData other(4, 4, true, 0x90A0B0C0);
            if (expanded)
                (void)b.editPixels();
            c.op(b, other);
            const auto copy = b.clone();
            // Cloning comes before any bulk read of the result, so a copy is taken of whichever
            // form the operation left behind.
            EXPECT_EQ(copy->getPixels(copy->get_rect()), b.getPixels(b.get_rect())) << c.label;
            results[expanded ? 1 : 0].assign(b.pixels().begin(), b.pixels().end());
        }
        EXPECT_EQ(results[0], results[1]) << c.label;
    }
    // Untouched, it reads its colour everywhere, and an opaque one at full alpha.
    const BitmapData veil(2320, 1480, false, 0x40FFFFFF);
    EXPECT_EQ(hex(veil.getPixel32(2319, 1479)), hex(0xFFFFFFFF));
    EXPECT_EQ(hex(veil.getPixel32(2320, 0)), hex(0));
}

} // namespace
