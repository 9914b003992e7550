/*
 * Turns styled code points into placed lines, glyphs and underlines. One pass finds the advance
 * and glyph of each code point, a second breaks the text into pending lines, and a third places
 * those lines from top to bottom. Placing waits until the whole text is broken, because an
 * automatic field width comes from the widest line and alignment needs that width. The views of
 * the text and its character styles are held only while a layout runs.
 */
#include "kit/text/TextLayout.h"

#include "kit/text/FontFace.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace kit
{
namespace
{
// Sums of advances carry rounding noise; a line that fits within this much still fits.
constexpr double EPSILON = 1e-9;
// Marks a code point that draws nothing. Zero could not serve, as fonts use glyph 0 for a missing
// character, which is drawn.
constexpr std::uint32_t NO_GLYPH = 0xFFFFFFFF;
constexpr std::size_t NO_RULE = static_cast<std::size_t>(-1);

bool isNewline(char32_t c)
{
    return c == U'\n' || c == U'\r';
}
bool isBlank(char32_t c)
{
    return c == U' ' || c == U'\t';
}
// Characters that take no room and draw nothing: controls, the soft hyphen, zero-width marks.
bool isControl(char32_t c)
{
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == 0xAD || (c >= 0x200B && c <= 0x200F) || c == 0xFEFF;
}

// Rounds up, but forgives summing noise: 9.6 gives 10, while 12.0000000001 stays 12 instead of
// growing to 13.
double wholePixels(double value)
{
    return std::ceil(value - EPSILON);
}

double ascentOf(const LayoutStyle& style)
{
    if (!style.face)
        return wholePixels(style.size * 0.8);
    return wholePixels(style.face->ascenderUnits() * style.size / style.face->unitsPerEm());
}

double descentOf(const LayoutStyle& style)
{
    if (!style.face)
        return wholePixels(style.size * 0.2);
    return wholePixels(style.face->descenderUnits() * style.size / style.face->unitsPerEm());
}
} // namespace

void TextLayout::layout(std::u32string_view text, std::span<const LayoutStyle> styles, std::span<const int> charStyles,
                        int emptyStyle, const Box& box)
{
    assert(charStyles.size() == text.size() && "layout needs one style per code point");
    assert(!styles.empty() && "layout needs at least one style");
    _styles.assign(styles.begin(), styles.end());
    _text = text;
    _charStyles = charStyles;
    _box = box;
    _pending.clear();
    _lines.clear();
    _glyphs.clear();
    _underlines.clear();

    const int n = static_cast<int>(text.size());
    _advance.assign(text.size(), 0.0);
    _glyphOf.assign(text.size(), NO_GLYPH);
    for (int i = 0; i < n; ++i)
    {
        const char32_t c = text[static_cast<std::size_t>(i)];
        // A tab counts as a control by its code, so it is let through here to get an advance.
        // Skipped characters, line breaks among them, keep advance 0 and get no letter spacing.
        if (isControl(c) && c != U'\t')
            continue;
        const LayoutStyle& style = _styles[static_cast<std::size_t>(charStyles[static_cast<std::size_t>(i)])];
        double advance = style.letterSpacing;
        if (style.face)
        {
            // A tab is as wide as a space; there are no tab stops.
            const FontFace::Glyph glyph = style.face->glyphFor(c == U'\t' ? U' ' : c);
            advance += style.face->advancePx(glyph, style.size);
            if (!isBlank(c))
                _glyphOf[static_cast<std::size_t>(i)] = glyph.index;
        }
        _advance[static_cast<std::size_t>(i)] = advance;
    }

    // Runs at least once, so an empty text still gives a line, and a text ending in a line break
    // gives an empty last line.
    for (int begin = 0;;)
    {
        int end = begin;
        if (box.multiline)
            while (end < n && !isNewline(text[static_cast<std::size_t>(end)]))
                ++end;
        else
            end = n;
        // An empty line takes its height from the break that ends it, or at the end of the text
        // from the last character, which is then itself a break. Only a text without characters
        // uses the caller's style.
        const int empty = end < n   ? charStyles[static_cast<std::size_t>(end)]
                          : end > 0 ? charStyles[static_cast<std::size_t>(end - 1)]
                                    : emptyStyle;
        breakParagraph(begin, end, empty);
        if (end >= n)
            break;
        begin = end + 1;
        // "\r\n" is one break, whereas "\n\r" is two and leaves an empty line between them.
        if (text[static_cast<std::size_t>(end)] == U'\r' && begin < n && text[static_cast<std::size_t>(begin)] == U'\n')
            ++begin;
    }

    _textWidth = 0;
    for (const Pending& line : _pending)
        _textWidth = std::max(_textWidth, line.width);
    // With a widest line of 57.3 an automatic field is 58 + 4 = 62 wide. Word wrap turns this off,
    // since its lines were already broken to the box's width.
    _fieldWidth = box.autoWidth && !box.wordWrap ? wholePixels(_textWidth) + 2 * GUTTER : box.width;

    double top = GUTTER;
    for (const Pending& line : _pending)
    {
        place(line, top);
        const LayoutLine& placed = _lines.back();
        top += placed.ascent + placed.descent + placed.leading;
    }
    // The leading after the last line is taken off again. Two lines of ascent 10, descent 3 and
    // leading 2 move top from 2 to 32, which gives a height of 28.
    _textHeight = n == 0 ? 0 : top - GUTTER - _lines.back().leading;
    // These views point into the caller's memory, so they are dropped before returning.
    // breakParagraph and place read them and can only run inside layout.
    _text = {};
    _charStyles = {};
}

double TextLayout::measure(int begin, int end) const
{
    double width = 0;
    for (int i = begin; i < end; ++i)
        width += _advance[static_cast<std::size_t>(i)];
    return width;
}

// Adds one or more pending lines for [begin, end), which holds no line break in a multiline box.
// Every line but the paragraph's last is marked as wrapped.
void TextLayout::breakParagraph(int begin, int end, int emptyStyle)
{
    const int paragraphStyle = begin < end ? _charStyles[static_cast<std::size_t>(begin)] : emptyStyle;
    if (begin == end || !_box.wordWrap)
    {
        _pending.push_back({begin, end, end, false, emptyStyle, paragraphStyle, measure(begin, end)});
        return;
    }
    const double available = _box.width - 2 * GUTTER;
    int lineStart = begin;
    int lastBreak = -1; // first character after the latest run of blanks on this line
    double width = 0;   // of [lineStart, i), summed left to right
    for (int i = begin; i < end;)
    {
        const auto at = static_cast<std::size_t>(i);
        // Blanks never start a new line; they may run past the edge. The break point is set only
        // once a run of blanks ends, so the next line starts with a word.
        if (isBlank(_text[at]))
        {
            width += _advance[at];
            ++i;
            if (i == end || !isBlank(_text[static_cast<std::size_t>(i)]))
                lastBreak = i;
            continue;
        }
        // The first test keeps at least one character on each line, so a field narrower than a
        // character cannot loop forever. After a break i stays put, and the same character is
        // tried again on the new line.
        if (i > lineStart && width + _advance[at] > available + EPSILON)
        {
            if (lastBreak > lineStart)
            {
                int contentEnd = lastBreak;
                // The blanks at the wrap stay in the line's range but not in its width, so they do
                // not shift centred or right-aligned text.
                while (contentEnd > lineStart && isBlank(_text[static_cast<std::size_t>(contentEnd - 1)]))
                    --contentEnd;
                _pending.push_back({lineStart, lastBreak, contentEnd, true, emptyStyle, paragraphStyle,
                                    measure(lineStart, contentEnd)});
                lineStart = lastBreak;
                // The part of the word already passed moves down with it. With 50 pixels available
                // and 10 per character, "abc defg" overflows at "e": the first line is "abc", 30
                // wide, and the new one starts with "d", 10 wide.
                width = measure(lineStart, i);
            }
            else
            {
                // A word wider than the field breaks between characters.
                _pending.push_back({lineStart, i, i, true, emptyStyle, paragraphStyle, width});
                lineStart = i;
                width = 0;
            }
            lastBreak = -1;
            continue;
        }
        width += _advance[at];
        ++i;
    }
    // The last line keeps its trailing blanks in both content and width, unlike a wrapped one.
    _pending.push_back({lineStart, end, end, false, emptyStyle, paragraphStyle, width});
}

void TextLayout::place(const Pending& pending, double top)
{
    LayoutLine line;
    line.begin = pending.begin;
    line.end = pending.end;
    line.width = pending.width;
    line.top = top;
    if (pending.begin == pending.end)
    {
        const LayoutStyle& style = _styles[static_cast<std::size_t>(pending.emptyStyle)];
        line.ascent = ascentOf(style);
        line.descent = descentOf(style);
        line.leading = style.leading;
    }
    else
    {
        int lastStyle = -1;
        for (int i = pending.begin; i < pending.end; ++i)
        {
            const int index = _charStyles[static_cast<std::size_t>(i)];
            if (index == lastStyle)
                continue;
            lastStyle = index;
            const LayoutStyle& style = _styles[static_cast<std::size_t>(index)];
            const bool first = i == pending.begin;
            // The first style replaces the defaults instead of competing with them, so a negative
            // leading survives: -3 stays -3, where a maximum with the default 0 would lose it.
            line.ascent = first ? ascentOf(style) : std::max(line.ascent, ascentOf(style));
            line.descent = first ? descentOf(style) : std::max(line.descent, descentOf(style));
            line.leading = first ? style.leading : std::max(line.leading, style.leading);
        }
    }

    const LayoutAlign align = _styles[static_cast<std::size_t>(pending.paragraphStyle)].align;
    const double slack = _fieldWidth - 2 * GUTTER - pending.width;
    double offset = 0;
    if (align == LayoutAlign::Center)
        offset = slack / 2;
    else if (align == LayoutAlign::Right)
        offset = slack;
    // A line wider than the field starts at the gutter whatever its alignment.
    offset = std::max(offset, 0.0);
    double blankExtra = 0;
    // Only wrapped lines are stretched, so a paragraph's last line stays at the left. A slack of
    // 12 over three blanks adds 4 pixels to each; blanks at the wrap neither count nor grow.
    if (align == LayoutAlign::Justify && pending.wrapped && slack > 0)
    {
        int blanks = 0;
        for (int i = pending.begin; i < pending.contentEnd; ++i)
            blanks += isBlank(_text[static_cast<std::size_t>(i)]) ? 1 : 0;
        if (blanks > 0)
            blankExtra = slack / blanks;
    }
    line.x = GUTTER + offset;

    // Needs the ascent settled above, as all styles on the line share one baseline.
    const double baseline = line.baseline();
    double pen = line.x;
    std::size_t rule = NO_RULE;
    for (int i = pending.begin; i < pending.end; ++i)
    {
        const auto at = static_cast<std::size_t>(i);
        const int style = _charStyles[at];
        if (_glyphOf[at] != NO_GLYPH)
            _glyphs.push_back({_glyphOf[at], style, i, pen, baseline});
        const double start = pen;
        pen += _advance[at];
        if (blankExtra > 0 && i < pending.contentEnd && isBlank(_text[at]))
            pen += blankExtra;
        // Blanks at the wrap get no underline, and a character without one ends the current
        // stroke.
        if (i >= pending.contentEnd || !_styles[static_cast<std::size_t>(style)].underline)
        {
            rule = NO_RULE;
            continue;
        }
        // Neighbours in one style extend a single stroke, across letter spacing and stretched
        // blanks too. A change of style starts another, since colour and thickness come from the
        // style.
        if (rule != NO_RULE && _underlines[rule].style == style)
            _underlines[rule].x1 = pen;
        else
        {
            rule = _underlines.size();
            _underlines.push_back({style, start, pen, baseline});
        }
    }
    _lines.push_back(line);
}
} // namespace kit
