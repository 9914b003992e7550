// setFormat, borders, format ranges and markup of GxText.
#include "gx/text/GxText.h"

#include "TextFixture.h"

#include "gx/graphics/GxGraphic.h"
#include "gx/math/GxPoint.h"
#include "gx/text/GxTextAlign.h"
#include "gx/text/GxTextFormat.h"
#include "gx/text/GxTextFormatMarkerPair.h"
#include "gx/text/GxTextFormatRange.h"

#include "kit/TextField.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
// Border colours carry their alpha in the top byte, so these two are opaque. The text colours
// given to GxTextFormat further down are written without it, as 0xFF0000u.
constexpr std::uint32_t RED = 0xFFFF0000;
constexpr std::uint32_t GREEN = 0xFF00FF00;

struct Offset
{
    double x;
    double y;
};

// Adds helpers that turn a text's recorded draws and format ranges into lists of pairs, so that a
// test can compare a whole sequence, order included, in one check.
class GxTextStyleTest : public TextFixture
{
protected:
    /// '-' in the test font at size 10 (columns 2..4 of row 7), white, with that border.
    template <typename T = GxText>
    static std::shared_ptr<T> dash(GxTextBorderStyle style, std::uint32_t color = RED, double size = 1,
                                   const std::string& content = "-")
    {
        auto text = makeText<T>(content);
        text->setBorderStyle(style, color, size);
        (void)text->get_width();
        // Asking for the width has made the text render, so the pixels already show the border and
        // a later change needs another render to be seen.
        return text;
    }

    /// The matrix offsets of the recorded draws, the text's own last.
    static std::vector<std::pair<double, double>> offsets(const RecordingText& text)
    {
        std::vector<std::pair<double, double>> result;
        for (const auto& draw : text.draws)
            result.emplace_back(draw.x, draw.y);
        return result;
    }

    /// (start, end) of every range, in list order.
    static std::vector<std::pair<std::int32_t, std::int32_t>> spans(const GxText& text)
    {
        std::vector<std::pair<std::int32_t, std::int32_t>> result;
        for (const auto& entry : text._formatRanges)
            result.emplace_back(entry->range.start, entry->range.end);
        return result;
    }

    /// The colour the field gives the character at index, after rendering.
    static std::optional<std::uint32_t> colorAt(GxText& text, int index)
    {
        (void)text.get_width();
        // The end index is exclusive, so this asks about one character. The answer has no alpha
        // byte: white comes back as 0xFFFFFF.
        return text.textField->getTextFormat(index, index + 1).color;
    }
};

using Spans = std::vector<std::pair<std::int32_t, std::int32_t>>;
using Offsets = std::vector<std::pair<double, double>>;
} // namespace

// ---------------------------------------------------------------- setFormat and the border setters

TEST_F(GxTextStyleTest, SetFormatWithAFontAndSizeMakesTheTextWhiteAndBorderlessAndKeepsItsAlignment)
{
    const auto text = makeText("a");
    text->set_alignment(GxTextAlign::CENTER);
    text->setBorderStyle(GxTextBorderStyle::OUTLINE, RED, 3, 0.5);
    text->set_color(0xFF123456);

    // The arguments left out count as well: the colour goes back to white, the border to none with
    // colour 0, and its size and quality from 3 and 0.5 to 1. The alignment alone survives,
    // because leaving it out means keeping it.
    text->setFormat(TEST_FONT, 12);
    EXPECT_EQ(text->get_font(), TEST_FONT);
    EXPECT_EQ(text->get_size(), 12);
    EXPECT_EQ(text->color, 0xFFFFFFFFu);
    // The default format holds the colour without its alpha byte, unlike text->color above.
    EXPECT_EQ(text->_defaultFormat.color, 0xFFFFFFu);
    EXPECT_EQ(text->get_alignment(), GxTextAlign::CENTER);
    EXPECT_EQ(text->borderStyle, GxTextBorderStyle::NONE);
    EXPECT_EQ(text->borderColor, 0u);
    EXPECT_EQ(text->borderSize, 1);
    EXPECT_EQ(text->borderQuality, 1);

    text->setFormat(std::nullopt, 14, WHITE, GxTextAlign::RIGHT, GxTextBorderStyle::SHADOW, GREEN, false);
    EXPECT_EQ(text->get_systemFont(), TEST_FONT) << "not embedded and no font: the font stays";
    EXPECT_TRUE(text->get_embedded());
    EXPECT_EQ(text->get_size(), 14);
    EXPECT_EQ(text->get_alignment(), GxTextAlign::RIGHT);
    EXPECT_EQ(text->borderStyle, GxTextBorderStyle::SHADOW);
    EXPECT_EQ(text->borderColor, GREEN);

    // A named system font turns embedding off, yet get_font() goes on answering with the embedded
    // font set earlier.
    text->setFormat(std::string("Serif"), 10, WHITE, std::nullopt, std::nullopt, 0, false);
    EXPECT_EQ(text->get_systemFont(), "Serif");
    EXPECT_FALSE(text->get_embedded());
    EXPECT_EQ(text->get_font(), TEST_FONT);
}

TEST_F(GxTextStyleTest, BorderSettersRenderAgainOnlyWhenABorderIsDrawn)
{
    const auto text = makeText("a");
    // The alpha flag follows the colour even while no border is drawn: 0x80 in the top byte sets
    // it, and the opaque RED below clears it. The check on _regen relies on makeText handing over
    // a text that is already rendered.
    text->set_borderColor(0x80FF0000);
    EXPECT_FALSE(text->_regen) << "no border style: a colour change is not seen";
    EXPECT_TRUE(text->_hasBorderAlpha);
    text->set_borderColor(RED);
    EXPECT_FALSE(text->_hasBorderAlpha);
    text->set_borderSize(3);
    text->set_borderQuality(0.5);
    EXPECT_FALSE(text->_regen);

    text->set_borderStyle(GxTextBorderStyle::SHADOW);
    EXPECT_TRUE(text->_regen);
    (void)text->get_width();
    // Writing the style it already has must not cost another render.
    text->set_borderStyle(GxTextBorderStyle::SHADOW);
    EXPECT_FALSE(text->_regen);

    // Each write differs from what the text holds at that point: GREEN after RED, size 2 after 3,
    // quality 1 after 0.5. Keep it so when the setup above changes, or a row may no longer test a
    // change.
    const struct
    {
        const char* label;
        void (*write)(GxText&);
    } CHANGES[] = {
        {"colour", [](GxText& t) { t.set_borderColor(GREEN); }},
        {"size", [](GxText& t) { t.set_borderSize(2); }},
        {"quality", [](GxText& t) { t.set_borderQuality(1); }},
    };
    for (const auto& change : CHANGES)
    {
        (void)text->get_width();
        // The width was read just before, which renders the text and clears _regen, so a true flag
        // afterwards comes from this write alone.
        change.write(*text);
        EXPECT_TRUE(text->_regen) << change.label;
    }
}

TEST_F(GxTextStyleTest, BorderQualityIsClampedToTheUnitRange)
{
    const auto text = makeText("a");
    const struct
    {
        double value;
        double stored;
    } CASES[] = {{1.5, 1}, {-0.5, 0}, {0.25, 0.25}, {1, 1}, {0, 0}};
    for (const auto& c : CASES)
    {
        // The setter returns the clamped value and not its argument: 1.5 gives 1 and -0.5 gives 0.
        EXPECT_EQ(text->set_borderQuality(c.value), c.stored) << c.value;
        EXPECT_EQ(text->borderQuality, c.stored) << c.value;
    }
}

// ---------------------------------------------------------------- border copies

TEST_F(GxTextStyleTest, EachStyleDrawsItsCopiesAroundTheGlyphs)
{
    const std::uint32_t W = WHITE;
    const std::uint32_t R = RED;
    // The rows follow from moving columns 2..4 of row 7. The shadow at (1, 1) lands on columns
    // 3..5 of row 8. For the fast outline, the copies at (-1, -1) and (1, -1) cover 1..3 and 3..5
    // of row 6, which leaves no gap, while row 7 gets no copy at all.
    const struct
    {
        const char* label;
        GxTextBorderStyle style;
        // Columns 0..6 of rows 6, 7 and 8; '-' itself is columns 2..4 of row 7.
        std::uint32_t rows[3][7];
    } CASES[] = {
        // One copy at (1, 1): down and to the right.
        {"shadow", GxTextBorderStyle::SHADOW, {{0, 0, 0, 0, 0, 0, 0}, {0, 0, W, W, W, 0, 0}, {0, 0, 0, R, R, R, 0}}},
        // Eight copies: all around.
        {"outline", GxTextBorderStyle::OUTLINE, {{0, R, R, R, R, R, 0}, {0, R, W, W, W, R, 0}, {0, R, R, R, R, R, 0}}},
        // Four diagonal copies: nothing straight left or right.
        {"fast outline",
         GxTextBorderStyle::OUTLINE_FAST,
         {{0, R, R, R, R, R, 0}, {0, 0, W, W, W, 0, 0}, {0, R, R, R, R, R, 0}}},
        {"none", GxTextBorderStyle::NONE, {{0, 0, 0, 0, 0, 0, 0}, {0, 0, W, W, W, 0, 0}, {0, 0, 0, 0, 0, 0, 0}}},
    };
    for (const auto& c : CASES)
    {
        const auto text = dash(c.style);
        // Three columns of glyph and a gutter of 2 on each side: a border of size 1 fits in the
        // gutter and does not widen the graphic.
        ASSERT_EQ(text->graphic->width, 3 + 4) << c.label;
        for (int row = 0; row < 3; ++row)
            for (int x = 0; x < 7; ++x)
                EXPECT_EQ(pixel(*text, x, 6 + row), c.rows[row][x]) << c.label << " at " << x << ',' << 6 + row;
        // The rows just outside the table must stay empty, which catches a copy that lands more
        // than one pixel away.
        for (int x = 0; x < 7; ++x)
        {
            EXPECT_EQ(pixel(*text, x, 5), 0u) << c.label << " above, at " << x;
            EXPECT_EQ(pixel(*text, x, 9), 0u) << c.label << " below, at " << x;
        }
    }
}

TEST_F(GxTextStyleTest, BorderSizeTwoDrawsTwoRingsOfCopies)
{
    // Size 2 at quality 1 gives two steps of 1, so the copies lie at distance 1 and then 2. Each
    // ring starts at the upper left and runs clockwise. The order is part of the check, as the
    // lists are compared entry by entry.
    const struct
    {
        const char* label;
        GxTextBorderStyle style;
        Offsets expected; // the border copies, then the text itself
    } CASES[] = {
        {"outline: 16 copies",
         GxTextBorderStyle::OUTLINE,
         {{-1, -1},
          {0, -1},
          {1, -1},
          {1, 0},
          {1, 1},
          {0, 1},
          {-1, 1},
          {-1, 0},
          {-2, -2},
          {0, -2},
          {2, -2},
          {2, 0},
          {2, 2},
          {0, 2},
          {-2, 2},
          {-2, 0},
          {0, 0}}},
        {"fast outline: 8 copies",
         GxTextBorderStyle::OUTLINE_FAST,
         {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {-2, -2}, {2, -2}, {2, 2}, {-2, 2}, {0, 0}}},
        {"shadow: 2 copies", GxTextBorderStyle::SHADOW, {{1, 1}, {2, 2}, {0, 0}}},
        {"none", GxTextBorderStyle::NONE, {{0, 0}}},
    };
    for (const auto& c : CASES)
    {
        const auto text = makeText<RecordingText>("-");
        // makeText has rendered once already, so its draws are cleared before the border is set;
        // otherwise they would stand in front of the expected ones.
        text->draws.clear();
        text->setBorderStyle(c.style, RED, 2, 1);
        text->drawFrame(true);
        EXPECT_EQ(offsets(*text), c.expected) << c.label;
        for (const auto& draw : text->draws)
            EXPECT_EQ(draw.target, text->graphic->bitmap.get()) << c.label << ": an opaque border draws straight in";
    }
}

TEST_F(GxTextStyleTest, SizeTimesQualityBelowOneStillDrawsOneIteration)
{
    // The number of steps is int(size * quality), but at least 1, and each step moves by size /
    // steps. A low quality therefore drops the inner copies and keeps the outermost at the full
    // size: size 3 at 0.5 draws one copy at 3, not at 1.5.
    const struct
    {
        const char* label;
        GxTextBorderStyle style;
        double size;
        double quality;
        Offsets expected;
    } CASES[] = {
        {"quality 0: one ring at the full size",
         GxTextBorderStyle::OUTLINE,
         2,
         0,
         {{-2, -2}, {0, -2}, {2, -2}, {2, 0}, {2, 2}, {0, 2}, {-2, 2}, {-2, 0}, {0, 0}}},
        {"size 3 at half quality: int(1.5) = 1 step of 3", GxTextBorderStyle::SHADOW, 3, 0.5, {{3, 3}, {0, 0}}},
        {"size 0.5: one step of 0.5", GxTextBorderStyle::SHADOW, 0.5, 1, {{0.5, 0.5}, {0, 0}}},
        {"quality above 1 counts as 1", GxTextBorderStyle::SHADOW, 2, 4, {{1, 1}, {2, 2}, {0, 0}}},
    };
    for (const auto& c : CASES)
    {
        const auto text = makeText<RecordingText>("-");
        text->draws.clear();
        text->setBorderStyle(c.style, RED, c.size, c.quality);
        (void)text->get_width();
        EXPECT_EQ(offsets(*text), c.expected) << c.label;
    }
}

TEST_F(GxTextStyleTest, TheShadowOffsetPlacesTheTextAgainstItsShadow)
{
    // With the offset untouched, the same border gives (1, 1), (2, 2) and the text at (0, 0), as
    // the size two test shows. An offset of zero no longer moves the text back from the last copy,
    // so it ends at (2, 2).
    const auto text = makeText<RecordingText>("-");
    text->shadowOffset->set(0, 0);
    text->draws.clear();
    text->setBorderStyle(GxTextBorderStyle::SHADOW, RED, 2);
    (void)text->get_width();
    // The text lies on the last copy.
    EXPECT_EQ(offsets(*text), (Offsets{{1, 1}, {2, 2}, {2, 2}}));

    const auto pixels = dash(GxTextBorderStyle::SHADOW);
    // dash() has rendered with the old offset, so the text is drawn again below. The dash then
    // moves from columns 2..4 of row 7 to columns 3..5 of row 8, which leaves (2, 7) empty.
    pixels->shadowOffset->set(0, 0);
    pixels->drawFrame(true);
    EXPECT_EQ(pixel(*pixels, 2, 7), 0u);
    EXPECT_EQ(pixel(*pixels, 3, 8), WHITE) << "the text covers its own shadow";
    EXPECT_EQ(pixel(*pixels, 5, 8), WHITE);
}

TEST_F(GxTextStyleTest, ATranslucentBorderIsFadedAsOneLayer)
{
    // The eight copies overlap. Blended one by one into the graphic, two layers of alpha 0x80
    // would add up to about 0xC0 and the border would look blotchy. Gathering them in a buffer
    // first lets the alpha apply once to the merged shape.
    const auto text = dash<RecordingText>(GxTextBorderStyle::OUTLINE, 0x80FF0000);
    text->draws.clear();
    text->drawFrame(true);
    ASSERT_NE(text->_borderPixels, nullptr);
    EXPECT_EQ(text->_borderPixels->get_width(), text->graphic->width);
    EXPECT_EQ(text->_borderPixels->get_height(), text->graphic->height);
    // Eight copies and the text itself, which skips the buffer and goes straight to the graphic.
    ASSERT_EQ(text->draws.size(), 9u);
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(text->draws[i].target, text->_borderPixels.get()) << "copy " << i << " goes to the buffer";
    EXPECT_EQ(text->draws[8].target, text->graphic->bitmap.get());

    // (3, 6) lies under three copies, (1, 6) under one: both get the border colour's alpha once.
    for (const auto& [x, y] : {std::pair{3, 6}, std::pair{1, 6}, std::pair{5, 7}, std::pair{3, 8}})
    {
        const std::uint32_t argb = pixel(*text, x, y);
        // One step of tolerance leaves room for rounding when the alpha is applied.
        EXPECT_NEAR(static_cast<int>(argb >> 24), 0x80, 1) << x << ',' << y;
        EXPECT_EQ(argb & 0xFFFFFF, 0xFF0000u) << x << ',' << y;
    }
    EXPECT_EQ(pixel(*text, 3, 7), WHITE) << "the text is drawn over the merged border";
    EXPECT_EQ(pixel(*text, 0, 7), 0u);
}

TEST_F(GxTextStyleTest, TheBorderBufferExistsOnlyWhileATranslucentBorderIsDrawn)
{
    // setFormat sets a transparent border colour, which alone must not cost a second bitmap.
    const auto text = makeText<RecordingText>("-");
    EXPECT_TRUE(text->_hasBorderAlpha);
    text->draws.clear();
    text->set_text("--");
    (void)text->get_width();
    EXPECT_EQ(text->_borderPixels, nullptr);
    ASSERT_EQ(text->draws.size(), 1u);
    EXPECT_EQ(text->draws[0].target, text->graphic->bitmap.get());

    // Now both conditions hold, a border style and a translucent colour, and only together do they
    // call for the buffer.
    text->setBorderStyle(GxTextBorderStyle::SHADOW, 0x80000000);
    (void)text->get_width();
    EXPECT_NE(text->_borderPixels, nullptr);

    text->set_borderStyle(GxTextBorderStyle::NONE);
    (void)text->get_width();
    EXPECT_EQ(text->_borderPixels, nullptr) << "dropped once no border needs it";

    // The colour is still 0x80000000, so bringing the style back is enough to need the buffer
    // again.
    text->set_borderStyle(GxTextBorderStyle::SHADOW);
    (void)text->get_width();
    ASSERT_NE(text->_borderPixels, nullptr);
    text->destroy();
    EXPECT_EQ(text->_borderPixels, nullptr) << "destroy frees the buffer";
}

TEST_F(GxTextStyleTest, RangesDrawTheirCopiesInTheirOwnBorderColour)
{
    // "--": the first dash is columns 2..4, the second 5..7 of row 7; the shadow lies one row lower.
    const auto text = makeText("--");
    // Only the fourth argument, the border colour, is set. The range covers the second dash, whose
    // columns 5..7 throw their shadow on 6..8 of the next row.
    text->addFormat(std::make_shared<GxTextFormat>(std::nullopt, std::nullopt, std::nullopt, GREEN), 1, 2);
    text->setBorderStyle(GxTextBorderStyle::SHADOW, RED);
    (void)text->get_width();
    for (int x = 3; x <= 5; ++x)
        EXPECT_EQ(pixel(*text, x, 8), RED) << x;
    for (int x = 6; x <= 8; ++x)
        EXPECT_EQ(pixel(*text, x, 8), GREEN) << x;
    for (int x = 2; x <= 7; ++x)
        EXPECT_EQ(pixel(*text, x, 7), WHITE) << x << ": the range sets no colour of its own";
}

// ---------------------------------------------------------------- format ranges

TEST_F(GxTextStyleTest, RangesApplyInStartOrderAndStopAtTheFirstPastTheText)
{
    const auto text = makeText("aaaa");
    const auto red = std::make_shared<GxTextFormat>(0xFF0000u);
    const auto blue = std::make_shared<GxTextFormat>(0x0000FFu);
    const auto green = std::make_shared<GxTextFormat>(0x00FF00u);
    // The ranges are added from last to first, so the list comes out as 1, 2, 4 only if addFormat
    // sorts by start.
    text->addFormat(green, 4, 6);
    text->addFormat(blue, 2, 10);
    text->addFormat(red, 1, 3);
    EXPECT_TRUE(text->_regen);
    EXPECT_EQ(spans(*text), (Spans{{1, 3}, {2, 10}, {4, 6}}));

    // blue's end is cut to the length; green starts at the end of the text and is not applied.
    EXPECT_EQ(colorAt(*text, 0), 0xFFFFFFu);
    EXPECT_EQ(colorAt(*text, 1), 0xFF0000u);
    // Character 2 lies in both (1, 3) and (2, 10). Blue starts later, is applied later and so wins
    // over red.
    EXPECT_EQ(colorAt(*text, 2), 0x0000FFu);
    EXPECT_EQ(colorAt(*text, 3), 0x0000FFu);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(text->textField->getTextFormat(i, i + 1).font, TEST_FONT) << i << ": ranges keep the text's font";

    // Without a span a format covers the whole text.
    text->clearFormats();
    text->addFormat(red);
    // A start and end of -1 stand for the whole text.
    EXPECT_EQ(spans(*text), (Spans{{-1, -1}}));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(colorAt(*text, i), 0xFF0000u) << i;

    text->clearFormats();
    EXPECT_TRUE(text->_formatRanges.empty());
    // Clearing must also undo the colour the field was given by the last render, not just empty
    // the list.
    EXPECT_EQ(colorAt(*text, 1), 0xFFFFFFu);

    text->addFormat(nullptr, 0, 2);
    EXPECT_TRUE(text->_formatRanges.empty()) << "a range without a format would break rendering";
    EXPECT_EQ(colorAt(*text, 0), 0xFFFFFFu);
}

TEST_F(GxTextStyleTest, RemoveFormatTakesEveryRangeOfTheFormatOrThoseTouchingTheSpan)
{
    const auto text = makeText("abababab");
    const auto shared = std::make_shared<GxTextFormat>(0xFF0000u);
    const auto other = std::make_shared<GxTextFormat>(0x0000FFu);
    // The list is (0, 2), (1, 4), (3, 5), (7, 8), where (1, 4) belongs to the other format and
    // stays in every case, even when the span crosses it. The last two belong to the same format
    // and are neighbours, so removing one must not make the loop skip the next.
    const struct
    {
        const char* label;
        std::optional<std::int32_t> start;
        std::optional<std::int32_t> end;
        Spans left;
    } CASES[] = {
        {"no span: both neighbours", std::nullopt, std::nullopt, {{1, 4}}},
        // (0, 2) ends at 2 and (3, 5) starts at 3: both touch [2, 3]; (7, 8) does not.
        {"a span: only those touching it", 2, 3, {{1, 4}, {7, 8}}},
        {"only a start is no span", 6, std::nullopt, {{1, 4}}},
        {"a span touching nothing", 6, 6, {{0, 2}, {1, 4}, {3, 5}, {7, 8}}},
    };
    for (const auto& c : CASES)
    {
        text->clearFormats();
        text->addFormat(shared, 0, 2);
        text->addFormat(other, 1, 4);
        text->addFormat(shared, 3, 5);
        text->addFormat(shared, 7, 8);
        (void)text->get_width();
        text->removeFormat(shared, c.start, c.end);
        EXPECT_EQ(spans(*text), c.left) << c.label;
        // This holds in the last case too, where nothing is removed: a call asks for a new render
        // whether or not it found a range.
        EXPECT_TRUE(text->_regen) << c.label;
    }
}

// ---------------------------------------------------------------- markup

TEST_F(GxTextStyleTest, MarkupRemovesTheMarkersAndFormatsWhatLayBetween)
{
    const auto bold = std::make_shared<GxTextFormat>(std::nullopt, true);
    const auto italic = std::make_shared<GxTextFormat>(std::nullopt, std::nullopt, true);
    struct Range
    {
        std::int32_t start;
        std::int32_t end;
        std::shared_ptr<GxTextFormat> format;
    };
    // Ranges count characters of the text after all markers are gone. In "x*a _b_*" the stars
    // stand at 1 and 7 and the underscores at 4 and 6: bold ends at 7 less the three markers
    // before it, which is 4, and italic starts at 5 less two, which is 3. A marker without a
    // partner opens a range to the end, written as -1. A rule without a format still removes its
    // markers, and an empty or absent marker is ignored. The last row counts characters, not UTF-8
    // bytes.
    const struct
    {
        const char* input;
        std::vector<GxTextFormatMarkerPair> rules;
        std::string text;
        std::vector<Range> ranges;
    } CASES[] = {
        {"Hello *big* world", {{bold, "*"}}, "Hello big world", {{6, 9, bold}}},
        {"ab *c* and *d", {{bold, "*"}}, "ab c and d", {{3, 4, bold}, {9, -1, bold}}},
        {"x*a _b_*", {{bold, "*"}, {italic, "_"}}, "xa b", {{1, 4, bold}, {3, 4, italic}}},
        {"a*b*", {{italic, ""}, {bold, "*"}}, "ab", {{1, 2, bold}}},
        // Occurrences do not overlap: "**" matches once at 0, the last star stays as text.
        {"***", {{bold, "**"}}, "*", {{0, -1, bold}}},
        // A character taken by an earlier rule is no marker of a later one.
        {"a**b*c*", {{bold, "**"}, {italic, "*"}}, "abc", {{1, -1, bold}, {2, 3, italic}}},
        {"a_b_", {{nullptr, "_"}}, "ab", {}},
        {"plain", {{bold, "#"}, {bold, std::nullopt}}, "plain", {}},
        {"\xC3\xA9*\xC3\xBC*\xC3\xB6", {{bold, "*"}}, "\xC3\xA9\xC3\xBC\xC3\xB6", {{1, 2, bold}}},
    };
    for (const auto& c : CASES)
    {
        const auto text = makeText("old");
        // This old range must vanish: applyMarkup replaces the ranges as well as the text, and a
        // leftover would break the count below.
        text->addFormat(italic, 0, 1);
        text->applyMarkup(c.input, c.rules);
        EXPECT_EQ(text->get_text(), c.text) << c.input;
        // A wrong count stops the test here, because the loop reads both lists by the same index.
        ASSERT_EQ(text->_formatRanges.size(), c.ranges.size()) << c.input;
        for (std::size_t i = 0; i < c.ranges.size(); ++i)
        {
            const auto& entry = *text->_formatRanges[i];
            EXPECT_EQ(entry.range.start, c.ranges[i].start) << c.input << " range " << i;
            EXPECT_EQ(entry.range.end, c.ranges[i].end) << c.input << " range " << i;
            // Compares pointers: the range holds the very format object given in the rule, not an
            // equal copy.
            EXPECT_EQ(entry.format, c.ranges[i].format) << c.input << " range " << i;
        }
        EXPECT_TRUE(text->_regen) << c.input;
    }
}

TEST_F(GxTextStyleTest, MarkupWithoutRulesChangesNothing)
{
    const auto text = makeText("keep");
    const auto red = std::make_shared<GxTextFormat>(0xFF0000u);
    text->addFormat(red, 1, 2);
    (void)text->get_width();
    // An empty rule list leaves the call without effect, so even the new text is not taken over.
    // That differs from rules that match nothing, as with "plain" above, where the text is still
    // replaced.
    text->applyMarkup("x*y*", {});
    EXPECT_EQ(text->get_text(), "keep");
    EXPECT_EQ(spans(*text), (Spans{{1, 2}}));
    EXPECT_FALSE(text->_regen);
}

TEST_F(GxTextStyleTest, MarkedTextIsRenderedInItsFormat)
{
    const auto text = makeText("");
    const auto red = std::make_shared<GxTextFormat>(0xFF0000u);
    text->applyMarkup("a*a*a", {{red, "*"}});
    // The markers are gone, so the text is "aaa" and the range (1, 2) colours the middle letter
    // alone.
    EXPECT_EQ(colorAt(*text, 0), 0xFFFFFFu);
    EXPECT_EQ(colorAt(*text, 1), 0xFF0000u);
    EXPECT_EQ(colorAt(*text, 2), 0xFFFFFFu);
    // The middle 'a' covers columns 7..11 (after one 'a' of 5 and the gutter of 2).
    EXPECT_EQ(pixel(*text, 9, 7), RED);
    // The first 'a' covers columns 2..6, so column 4 is its middle, the same place in the glyph as
    // column 9 in the second.
    EXPECT_EQ(pixel(*text, 4, 7), WHITE);
}
