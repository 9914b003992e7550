/*
 * Checks the line breaks, widths, positions and heights that kit::TextLayout computes against
 * numbers worked out by hand. Most cases take a style over the small test font, lay a text out
 * through Laid with a box of field settings, then read back lines, glyphs or underlines. Two tests
 * load DejaVu Sans from disk instead, to cover advances and line metrics that are not round.
 * Expected positions are in field coordinates, so they include the 2 px gutter at the left and
 * top, while widths and text heights leave the gutters out.
 */
#include "kit/text/TextLayout.h"

#include "kit/text/FontFace.h"
#include "kit/text/TestFont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
const std::string DEJAVU_SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The test font at size 10: 'a' 5 px, 'b' 6 px, ' ' 2.5 px, 'W' 10 px; ascent 8, descent 2.
std::shared_ptr<kit::FontFace> testFace()
{
    // Built on the first call and shared by all later ones, so the font is generated and parsed
    // once for the process.
    static const auto face =
        kit::FontFace::fromBytes(std::make_shared<const std::vector<std::uint8_t>>(testfont::build()), "test font");
    return face;
}

kit::LayoutStyle styleOf(double size = 10, kit::LayoutAlign align = kit::LayoutAlign::Left)
{
    kit::LayoutStyle style;
    style.face = testFace();
    style.size = size;
    style.align = align;
    return style;
}

// Lays a text out in one style.
struct Laid
{
    // The styles and the per-character style indexes are members, so they live as long as the
    // layout made from them. Each character uses style 0; a text of mixed styles has to call
    // layout() itself.
    kit::TextLayout layout;
    std::vector<kit::LayoutStyle> styles;
    std::vector<int> charStyles;

    Laid(const std::u32string& text, const kit::LayoutStyle& style, kit::TextLayout::Box box)
        : styles{style}, charStyles(text.size(), 0)
    {
        layout.layout(text, styles, charStyles, 0, box);
    }
};

// The width is that of the whole field, gutters included: wrapAt(30) leaves 26 px for text.
kit::TextLayout::Box wrapAt(double width)
{
    kit::TextLayout::Box box;
    box.width = width;
    box.wordWrap = true;
    return box;
}

// Cuts the text at each line's begin and end, a half-open range of character indexes. Blanks at a
// wrap belong to the line they end, so expected lines read "aa " even where the measured width
// leaves the blank out.
std::vector<std::u32string> lineTexts(const std::u32string& text, const kit::TextLayout& layout)
{
    std::vector<std::u32string> out;
    for (const auto& line : layout.lines())
        out.push_back(
            text.substr(static_cast<std::size_t>(line.begin), static_cast<std::size_t>(line.end - line.begin)));
    return out;
}
} // namespace

TEST(TextLayout, WidthIsTheExactSumOfAdvances)
{
    kit::LayoutStyle dejavu;
    dejavu.face = kit::FontFace::fromFile(DEJAVU_SANS);
    dejavu.size = 20;
    // DejaVu Sans advances (units of 2048): H 1540, e 1260, l 569, o 1253, ',' 651, ' ' 651, w 1675,
    // r 842, d 1300; they sum to 12132, and 12132 * 20 / 2048 = 118.4765625.
    const Laid hello(U"Hello, world", dejavu, {});
    EXPECT_DOUBLE_EQ(hello.layout.textWidth(), 118.4765625);

    const struct
    {
        const char32_t* text;
        double letterSpacing;
        double width;
    } CASES[] = {
        {U"ab a", 0, 5 + 6 + 2.5 + 5},
        {U"aaa", 2, 3 * (5 + 2)}, // spacing follows every character
        {U"a  ", 0, 10},          // blanks at the end of an unwrapped line count
        {U"z", 0, 5},             // the missing-glyph box has its own advance
    };
    // The box is left at its defaults, so nothing wraps. Letter spacing is added after the last
    // character too: "aaa" with 2 px is 21, not 19.
    for (const auto& c : CASES)
    {
        auto style = styleOf();
        style.letterSpacing = c.letterSpacing;
        const Laid laid(c.text, style, {});
        EXPECT_DOUBLE_EQ(laid.layout.textWidth(), c.width);
    }
}

TEST(TextLayout, LineHeightIsAscentAndDescentInWholePixels)
{
    const Laid one(U"a", styleOf(10), {});
    ASSERT_EQ(one.layout.lines().size(), 1u);
    EXPECT_EQ(one.layout.lines()[0].ascent, 8);
    EXPECT_EQ(one.layout.lines()[0].descent, 2);
    EXPECT_EQ(one.layout.textHeight(), 10);

    // DejaVu Sans at 20: ascent 1901 * 20 / 2048 = 18.56 -> 19, descent 483 * 20 / 2048 = 4.72 -> 5.
    kit::LayoutStyle dejavu;
    dejavu.face = kit::FontFace::fromFile(DEJAVU_SANS);
    dejavu.size = 20;
    const Laid d(U"x", dejavu, {});
    // Ascent and descent are rounded apart, then added: 19 + 5 = 24, where their sum of 23.28
    // would round to 23.
    EXPECT_EQ(d.layout.textHeight(), 24);

    // 7.5 px size: ascent 6, descent 1.5 -> 2.
    const Laid small(U"a", styleOf(7.5), {});
    EXPECT_EQ(small.layout.textHeight(), 8);
}

TEST(TextLayout, EmptyTextHasNoHeightButOneLine)
{
    const Laid empty(U"", styleOf(), {});
    EXPECT_EQ(empty.layout.textWidth(), 0);
    EXPECT_EQ(empty.layout.textHeight(), 0);
    // The one line still takes its ascent from the style, though no character sets it and the text
    // height is 0. A single blank is enough to give the full 10 px.
    ASSERT_EQ(empty.layout.lines().size(), 1u);
    EXPECT_EQ(empty.layout.lines()[0].ascent, 8);

    const Laid blank(U" ", styleOf(), {});
    EXPECT_EQ(blank.layout.textHeight(), 10);
    EXPECT_DOUBLE_EQ(blank.layout.textWidth(), 2.5);
}

TEST(TextLayout, WordWrapBreaksAtBlanksWithinTheWidthLessTheGutters)
{
    // "aa" is 10 px, a blank 2.5 px; the text area is the field width minus 4.
    const struct
    {
        const char* label;
        const char32_t* text;
        double fieldWidth;
        std::vector<std::u32string> lines;
        std::vector<double> widths;
    } CASES[] = {
        {"two words fit in 26", U"aa aa aa", 30, {U"aa aa ", U"aa"}, {22.5, 10}},
        {"an exactly full line fits", U"aa aa aa", 26.5, {U"aa aa ", U"aa"}, {22.5, 10}},
        {"one short of the fit", U"aa aa aa", 26.49, {U"aa ", U"aa ", U"aa"}, {10, 10, 10}},
        {"all fit", U"aa aa aa", 39, {U"aa aa aa"}, {35}},
        {"wrap blanks are not measured", U"aa   aa", 16, {U"aa   ", U"aa"}, {10, 10}},
        {"a long word breaks between characters", U"aaaaaaa", 24, {U"aaaa", U"aaa"}, {20, 15}},
        {"at least one character a line", U"ab", 3, {U"a", U"b"}, {5, 6}},
        {"blanks alone never wrap", U"a      ", 8, {U"a      "}, {20}},
    };
    for (const auto& c : CASES)
    {
        const Laid laid(c.text, styleOf(), wrapAt(c.fieldWidth));
        EXPECT_EQ(lineTexts(c.text, laid.layout), c.lines) << c.label;
        ASSERT_EQ(laid.layout.lines().size(), c.widths.size()) << c.label;
        for (std::size_t i = 0; i < c.widths.size(); ++i)
            EXPECT_DOUBLE_EQ(laid.layout.lines()[i].width, c.widths[i]) << c.label << ", line " << i;
    }
}

TEST(TextLayout, ABreakTypedAsNewlineWrapsLikeTheWrapItReplaces)
{
    // Pre-breaking a text at its wrap points must not change its line count, or typed text would jump.
    const std::u32string text = U"aa ab ba aaa bb a aba";
    const Laid wrapped(text, styleOf(), wrapAt(40));
    std::u32string broken = text;
    // A line's end is one past its last character, so the wrap blank is at end - 1: the first
    // line, "aa ab ", ends at 6 and its blank is 5. Swapping one character for another keeps the
    // later indexes valid. The last line ends at the text's size and is skipped.
    for (const auto& line : wrapped.layout.lines())
        if (line.end < static_cast<int>(text.size()) && text[static_cast<std::size_t>(line.end - 1)] == U' ')
            broken[static_cast<std::size_t>(line.end - 1)] = U'\n';
    const Laid prebroken(broken, styleOf(), wrapAt(40));
    // Makes sure the text did wrap; otherwise both layouts would be of the same string and the
    // comparison would prove nothing.
    EXPECT_GT(wrapped.layout.lines().size(), 2u);
    EXPECT_EQ(prebroken.layout.lines().size(), wrapped.layout.lines().size());
    for (std::size_t i = 0; i < wrapped.layout.lines().size(); ++i)
        EXPECT_DOUBLE_EQ(prebroken.layout.lines()[i].width, wrapped.layout.lines()[i].width) << "line " << i;
}

// Each line is 10 px high, and so is the empty one after a final break, unlike a wholly empty
// text, which has no height.
TEST(TextLayout, NewlinesBreakOnlyInMultilineFields)
{
    const struct
    {
        const char* label;
        const char32_t* text;
        bool multiline;
        std::size_t lines;
        double height;
    } CASES[] = {
        {"line feed", U"a\nb", true, 2, 20},
        {"carriage return", U"a\rb", true, 2, 20},
        {"CR LF is one break", U"a\r\nb", true, 2, 20},
        {"a final break opens an empty line", U"a\n", true, 2, 20},
        {"two breaks", U"\n\n", true, 3, 30},
        {"single-line field", U"a\nb", false, 1, 10},
    };
    for (const auto& c : CASES)
    {
        kit::TextLayout::Box box;
        box.multiline = c.multiline;
        const Laid laid(c.text, styleOf(), box);
        EXPECT_EQ(laid.layout.lines().size(), c.lines) << c.label;
        EXPECT_EQ(laid.layout.textHeight(), c.height) << c.label;
    }
    kit::TextLayout::Box single;
    single.multiline = false;
    EXPECT_DOUBLE_EQ(Laid(U"a\nb", styleOf(), single).layout.textWidth(), 11); // the break takes no room
}

TEST(TextLayout, AlignmentPlacesLinesWithinTheGutters)
{
    // Field 104 wide: 100 px between the gutters, "aa" is 10.
    const struct
    {
        kit::LayoutAlign align;
        double x;
    } CASES[] = {
        {kit::LayoutAlign::Left, 2},
        {kit::LayoutAlign::Center, 2 + 45},
        {kit::LayoutAlign::Right, 2 + 90},
        {kit::LayoutAlign::Justify, 2}, // a last line stays left
    };
    for (const auto& c : CASES)
    {
        kit::TextLayout::Box box;
        box.width = 104;
        const Laid laid(U"aa", styleOf(10, c.align), box);
        EXPECT_DOUBLE_EQ(laid.layout.lines()[0].x, c.x) << static_cast<int>(c.align);
        EXPECT_DOUBLE_EQ(laid.layout.glyphs()[1].x, c.x + 5) << static_cast<int>(c.align);
    }

    // Justified: "aa aa" (22.5) on a 26 px line; the one blank takes the 3.5 px left over.
    const Laid justified(U"aa aa aa", styleOf(10, kit::LayoutAlign::Justify), wrapAt(30));
    const auto& glyphs = justified.layout.glyphs();
    // Blanks produce no glyph: the 8 characters give 6 glyphs, so index 2 is the first letter of
    // the second word and index 4 starts the second line.
    ASSERT_EQ(glyphs.size(), 6u);
    EXPECT_DOUBLE_EQ(glyphs[2].x, 2 + 10 + 2.5 + 3.5);
    EXPECT_DOUBLE_EQ(glyphs[4].x, 2); // second line, left

    // A line wider than the field starts at the gutter whatever its alignment.
    kit::TextLayout::Box narrow;
    // The area is 4 px and the text 20, so plain right alignment would put the line at 2 + 4 - 20
    // = -14.
    narrow.width = 8;
    EXPECT_DOUBLE_EQ(Laid(U"aaaa", styleOf(10, kit::LayoutAlign::Right), narrow).layout.lines()[0].x, 2);
}

// Without word wrap the 500 px given is ignored and the widest line counts: 15 for "a" over "aaa".
TEST(TextLayout, AnAutoWidthFieldIsTheTextRoundedUpPlusGutters)
{
    const struct
    {
        const char32_t* text;
        double fieldWidth;
    } CASES[] = {
        {U"ab", 11 + 4},
        {U"a ", 8 + 4}, // 7.5 rounds up
        {U"", 0 + 4},
        {U"a\naaa", 15 + 4},
    };
    for (const auto& c : CASES)
    {
        kit::TextLayout::Box box;
        box.width = 500;
        box.autoWidth = true;
        const Laid laid(c.text, styleOf(), box);
        EXPECT_EQ(laid.layout.fieldWidth(), c.fieldWidth);
    }
    // With word wrap the width is the box's.
    auto box = wrapAt(30);
    box.autoWidth = true;
    // The widest wrapped line is 22.5 px, which would give 23 + 4 = 27 if the text still set the
    // width.
    EXPECT_EQ(Laid(U"aa aa aa", styleOf(), box).layout.fieldWidth(), 30);
}

TEST(TextLayout, MixedSizesAndLeadingSetTheLineBoxes)
{
    std::vector<kit::LayoutStyle> styles{styleOf(10), styleOf(20)};
    styles[0].leading = 3;
    const std::u32string text = U"aa\na";
    // One index a character, the newline included: only the second 'a' is at size 20.
    const std::vector<int> charStyles{0, 1, 0, 0};
    kit::TextLayout layout;
    kit::TextLayout::Box box;
    layout.layout(text, styles, charStyles, 0, box);
    ASSERT_EQ(layout.lines().size(), 2u);
    const auto& first = layout.lines()[0];
    EXPECT_EQ(first.ascent, 16); // the size-20 character
    EXPECT_EQ(first.descent, 4);
    EXPECT_EQ(first.leading, 3);
    EXPECT_DOUBLE_EQ(first.width, 5 + 10);
    EXPECT_EQ(first.top, 2);
    EXPECT_EQ(layout.lines()[1].top, 2 + 16 + 4 + 3);
    // Leading stands between lines, not after the last.
    EXPECT_EQ(layout.textHeight(), 20 + 3 + 10);
    // The glyph is the size-10 'a'. It stands on the baseline set by the taller character, at 18,
    // not at 2 + 8 from its own ascent.
    EXPECT_EQ(layout.glyphs()[0].baseline, 2 + 16);
}

TEST(TextLayout, UnderlinesCoverTheRunsWithoutWrapBlanks)
{
    auto style = styleOf();
    style.underline = true;
    const Laid laid(U"aa aa", style, wrapAt(16));
    // The area is 12 px, so the text wraps into two lines with an underline each. The first stops
    // at 2 + 10 = 12; with the wrap blank it would reach 14.5.
    ASSERT_EQ(laid.layout.underlines().size(), 2u);
    EXPECT_DOUBLE_EQ(laid.layout.underlines()[0].x0, 2);
    EXPECT_DOUBLE_EQ(laid.layout.underlines()[0].x1, 12);
    EXPECT_DOUBLE_EQ(laid.layout.underlines()[1].x1, 12);
}
