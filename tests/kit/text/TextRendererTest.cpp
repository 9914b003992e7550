#include "kit/text/TextRenderer.h"

#include "kit/text/FontFace.h"
#include "kit/text/TestFont.h"
#include "kit/text/TextLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
const std::string DEJAVU_SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Canvas
{
    int width, height;
    std::vector<std::uint32_t> pixels;

    Canvas(int w, int h, std::uint32_t fill = 0) : width(w), height(h), pixels(static_cast<std::size_t>(w * h), fill) {}
    [[nodiscard]] kit::PixelView view() { return {pixels.data(), width, height, width}; }
    [[nodiscard]] std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    [[nodiscard]] int inkedPixels() const
    {
        int n = 0;
        for (auto p : pixels)
            n += p >> 24 != 0 ? 1 : 0;
        return n;
    }
};

// The test font at size 10 in red, laid out in a 40 x 20 field.
struct Drawn
{
    kit::TextLayout layout;
    Canvas canvas{40, 20};

    explicit Drawn(const std::u32string& text, bool underline = false, kit::TextPlacement placement = {0, 0, 40, 20},
                   std::shared_ptr<kit::FontFace> face = nullptr)
    {
        kit::LayoutStyle style;
        style.face = face ? face
                          : kit::FontFace::fromBytes(
                                std::make_shared<const std::vector<std::uint8_t>>(testfont::build()), "test font");
        style.size = 10;
        style.color = 0xFF0000;
        style.underline = underline;
        const std::vector<kit::LayoutStyle> styles{style};
        const std::vector<int> charStyles(text.size(), 0);
        kit::TextLayout::Box box;
        box.width = 40;
        layout.layout(text, styles, charStyles, 0, box);
        kit::drawTextLayout(layout, canvas.view(), placement);
    }
};

// Pixels of a rectangle [x0, x1) x [y0, y1) that differ from the expected colour, and outside it from 0.
int wrongPixels(const Canvas& canvas, int x0, int y0, int x1, int y1, std::uint32_t inside)
{
    int wrong = 0;
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x)
        {
            const bool in = x >= x0 && x < x1 && y >= y0 && y < y1;
            wrong += canvas.at(x, y) != (in ? inside : 0u) ? 1 : 0;
        }
    return wrong;
}
} // namespace

TEST(TextRenderer, BlendsCoverageOverUnpremultipliedArgb)
{
    const struct
    {
        const char* label;
        std::uint32_t dst, rgb, coverage, out;
    } CASES[] = {
        {"onto transparent: alpha is the coverage, colour the text's", 0x00000000, 0x123456, 128, 0x80123456},
        {"full coverage replaces", 0xFF00FF00, 0x123456, 255, 0xFF123456},
        {"no coverage keeps", 0xFF00FF00, 0x123456, 0, 0xFF00FF00},
        // black at 128/255 over opaque white: 255 * 127 / 255 = 127 per channel
        {"half over opaque", 0xFFFFFFFF, 0x000000, 128, 0xFF7F7F7F},
        // alpha 128 + 128 * 127 / 255 = 191.75 -> 192; blue 255 * 128 / 191.75 = 170.2; red 255 * 63.75 / 191.75 = 84.8
        {"half over half", 0x80FF0000, 0x0000FF, 128, 0xC05500AA},
        {"colour bits above 24 are ignored", 0x00000000, 0xAB123456, 255, 0xFF123456},
    };
    for (const auto& c : CASES)
        EXPECT_EQ(kit::blendOver(c.dst, c.rgb, c.coverage), c.out) << c.label;
}

TEST(TextRenderer, DrawsGlyphsInsideTheGutterOnTheBaseline)
{
    // 'a' is a 5 x 5 square on the baseline; the pen starts at the 2-px gutter and the baseline lies at
    // gutter + ascent = 2 + 8, so the square covers columns 2..6 and rows 5..9.
    const Drawn a(U"a");
    EXPECT_EQ(wrongPixels(a.canvas, 2, 5, 7, 10, 0xFFFF0000), 0);

    // Placed at (3, 1): everything moves by that much.
    const Drawn moved(U"a", false, {3, 1, 40, 20});
    EXPECT_EQ(wrongPixels(moved.canvas, 5, 6, 10, 11, 0xFFFF0000), 0);

    // The field box clips: only columns 2..4 of a 5-px-wide box remain.
    const Drawn clipped(U"a", false, {0, 0, 5, 20});
    EXPECT_EQ(wrongPixels(clipped.canvas, 2, 5, 5, 10, 0xFFFF0000), 0);
}

TEST(TextRenderer, TypographicApostrophesAndQuotesRender)
{
    // The test font has no U+2019: the plain apostrophe stands in, its box (100,500)-(200,800) at size 10
    // is column 2 + 1 and rows 10 - 8 .. 10 - 5.
    const Drawn mark(U"\u2019");
    EXPECT_EQ(wrongPixels(mark.canvas, 3, 2, 4, 5, 0xFFFF0000), 0);
    const Drawn quotes(U"\u201C\u201D");
    EXPECT_GT(quotes.canvas.inkedPixels(), 0);

    // DejaVu Sans has its own typographic quotes; they draw ink of their own.
    const auto dejavu = kit::FontFace::fromFile(DEJAVU_SANS);
    const Drawn own(U"\u2019\u201C\u201D", false, {0, 0, 40, 20}, dejavu);
    EXPECT_EQ(own.layout.glyphs().size(), 3u);
    EXPECT_NE(own.layout.glyphs()[0].glyph, dejavu->glyphFor(U'\'').index);
    EXPECT_GT(own.canvas.inkedPixels(), 0);
}

TEST(TextRenderer, AGlyphPastTheBoundLeavesItsPlaceEmpty)
{
    // The missing-glyph box, 32 ems tall, draws nothing; 'a' after it stands where the box's advance of 5 px
    // ends: columns 7..11, rows 5..9.
    testfont::Options options;
    options.missingBox = {0, -16000, 500, 16000};
    const auto face =
        kit::FontFace::fromBytes(std::make_shared<const std::vector<std::uint8_t>>(testfont::build(options)), "tall");
    testing::internal::CaptureStderr();
    const Drawn drawn(U"za", false, {0, 0, 40, 20}, face);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("tall"), std::string::npos);
    EXPECT_EQ(wrongPixels(drawn.canvas, 7, 5, 12, 10, 0xFFFF0000), 0);
}

TEST(TextRenderer, UnderlineIsAFullRowBelowTheBaseline)
{
    // The post table puts the underline 100 units below the baseline, 50 thick; FreeType reports its
    // centre, 125 units down: 1.25 px at size 10, so the one-pixel row 10 + 1. "a a" runs from 2 to
    // 2 + 12.5, which snaps to 15, blank included.
    const Drawn underlined(U"a a", true);
    for (int x = 2; x < 15; ++x)
        EXPECT_EQ(underlined.canvas.at(x, 11), 0xFFFF0000u) << "column " << x;
    EXPECT_EQ(underlined.canvas.at(15, 11), 0u);
    EXPECT_EQ(underlined.canvas.at(2, 12), 0u);
}
