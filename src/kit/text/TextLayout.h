// Lays styled text out in a text field's box: greedy word wrap at blanks, explicit line breaks, alignment
// and the 2-pixel gutter. Widths are exact sums of the faces' unhinted advances plus letter spacing, so
// measuring and drawing always agree. Kit-internal; it neither allocates per frame nor draws.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace kit
{
class FontFace;

enum class LayoutAlign
{
    Left,
    Center,
    Right,
    Justify,
};

/// A character format with every attribute decided and its face resolved.
struct LayoutStyle
{
    std::shared_ptr<FontFace> face; // null when no font exists at all: the text takes no width
    double size = 12;               // em size, pixels
    std::uint32_t color = 0;        // 0xRRGGBB
    bool bold = false;
    bool italic = false;
    bool underline = false;
    double letterSpacing = 0; // pixels after every character
    double leading = 0;       // pixels between a line and the next
    LayoutAlign align = LayoutAlign::Left;
};

/// One drawn glyph, placed in field coordinates (gutter included).
struct LayoutGlyph
{
    std::uint32_t glyph = 0;
    int style = 0;     // index into the styles of the layout
    int charIndex = 0; // code point index into the text
    double x = 0;      // pen position on the baseline
    double baseline = 0;
};

/// One underline stroke: from x0 to x1 on a baseline, in a style's face, size and colour.
struct LayoutRule
{
    int style = 0;
    double x0 = 0;
    double x1 = 0;
    double baseline = 0;
};

struct LayoutLine
{
    int begin = 0;     // first code point on the line
    int end = 0;       // one past the last, line break excluded
    double x = 0;      // left edge of the text, gutter and alignment included
    double width = 0;  // advances plus letter spacing; blanks where the line wrapped are left out
    double top = 0;    // field coordinates, gutter included
    double ascent = 0; // whole pixels above the baseline
    double descent = 0;
    double leading = 0;
    [[nodiscard]] double baseline() const { return top + ascent; }
};

class TextLayout
{
public:
    /// The gutter between the field's edge and its text, on every side.
    static constexpr double GUTTER = 2;

    struct Box
    {
        double width = 100;     // the field's width, gutters included
        bool wordWrap = false;  // break lines at blanks to fit the width
        bool multiline = true;  // "\n", "\r" and "\r\n" start new lines; otherwise they are not drawn
        bool autoWidth = false; // without word wrap: the field's width becomes the text's, gutters added
    };

    /// Lays text out. charStyles gives each code point's style (its size must be text's); emptyStyle
    /// measures a text without characters. Replaces the previous layout, keeping its buffers.
    void layout(std::u32string_view text, std::span<const LayoutStyle> styles, std::span<const int> charStyles,
                int emptyStyle, const Box& box);

    /// Widest line; 0 for an empty text.
    [[nodiscard]] double textWidth() const { return _textWidth; }
    /// All lines with the leading between them, gutters excluded; 0 for an empty text.
    [[nodiscard]] double textHeight() const { return _textHeight; }
    /// The field's width: the box's, or the text's rounded up plus two gutters when it sizes itself.
    [[nodiscard]] double fieldWidth() const { return _fieldWidth; }
    /// At least one line, also for an empty text.
    [[nodiscard]] const std::vector<LayoutLine>& lines() const { return _lines; }
    [[nodiscard]] const std::vector<LayoutGlyph>& glyphs() const { return _glyphs; }
    [[nodiscard]] const std::vector<LayoutRule>& underlines() const { return _underlines; }
    /// A copy of the styles the layout was made with, which glyphs and rules index.
    [[nodiscard]] const std::vector<LayoutStyle>& styles() const { return _styles; }

private:
    struct Pending
    {
        int begin = 0;
        int end = 0;
        int contentEnd = 0; // end without the blanks of a wrap
        bool wrapped = false;
        int emptyStyle = 0;     // style of a line without characters
        int paragraphStyle = 0; // the paragraph's first character gives the alignment
        double width = 0;
    };

    void breakParagraph(int begin, int end, int emptyStyle);
    [[nodiscard]] double measure(int begin, int end) const;
    void place(const Pending& line, double top);

    // The input of the layout under way.
    std::u32string_view _text;
    std::span<const int> _charStyles;
    Box _box;

    std::vector<LayoutStyle> _styles;
    std::vector<double> _advance;        // per code point: pixels, letter spacing included
    std::vector<std::uint32_t> _glyphOf; // per code point; 0 for blanks and controls
    std::vector<Pending> _pending;
    std::vector<LayoutLine> _lines;
    std::vector<LayoutGlyph> _glyphs;
    std::vector<LayoutRule> _underlines;
    double _textWidth = 0;
    double _textHeight = 0;
    double _fieldWidth = 0;
};
} // namespace kit
