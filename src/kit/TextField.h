// A display object that shows text in a box: formats over character ranges, word wrap, alignment and a
// 2-pixel gutter, laid out and drawn on the CPU into a bitmap the renderer shows. Layout runs at once
// when a measure is read, so metrics are always current; drawing happens only when something changed.
#pragma once
#include "kit/InteractiveObject.h"
#include "kit/TextFieldAutoSize.h"
#include "kit/TextFormat.h"
#include "kit/TextLineMetrics.h"
#include "kit/text/TextLayout.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kit
{
class BitmapData;

class TextField : public InteractiveObject
{
public:
    /// A 100 x 100 box, empty text, default format: the default font, size 12, black, left aligned.
    TextField();
    ~TextField() override;

    /// The text exactly as it was set (UTF-8).
    [[nodiscard]] const std::string& get_text() const { return _text; }
    /// Replaces the text; the new text takes the default format. Setting the same text changes nothing.
    void set_text(const std::string& value);

    /// A copy of the format new text takes; every attribute but the font is present.
    [[nodiscard]] TextFormat get_defaultTextFormat() const { return _defaultFormat; }
    /// Applies the attributes the format has to the default format; the present text is left as it is.
    void set_defaultTextFormat(const TextFormat& format);
    /// Applies the attributes the format has to the code points [beginIndex, endIndex). -1 as beginIndex
    /// means 0 and -1 as endIndex the end of the text; indices are clamped into the text.
    void setTextFormat(const TextFormat& format, int beginIndex = -1, int endIndex = -1);
    /// The attributes shared by all code points of [beginIndex, endIndex) (same index rules); those that
    /// differ are absent. An empty range gives the format of the code point at beginIndex, or the default
    /// format for an empty text.
    [[nodiscard]] TextFormat getTextFormat(int beginIndex = -1, int endIndex = -1) const;
    /// The default format's colour (0xRRGGBB).
    [[nodiscard]] std::uint32_t get_textColor() const;
    /// Colours the default format and the whole present text.
    void set_textColor(std::uint32_t rgb);

    /// The box width times |scaleX|; with auto size and no word wrap, the text's width plus gutters.
    [[nodiscard]] double get_width() override;
    /// Sets the box width in the field's own pixels (scale is not touched).
    void set_width(double value) override;
    /// The box height times |scaleY|; with auto size, the text's height plus gutters.
    [[nodiscard]] double get_height() override;
    /// Sets the box height in the field's own pixels; with auto size the text's height wins.
    void set_height(double value) override;
    [[nodiscard]] TextFieldAutoSize get_autoSize() const { return _autoSize; }
    void set_autoSize(TextFieldAutoSize value);
    [[nodiscard]] bool get_wordWrap() const { return _wordWrap; }
    void set_wordWrap(bool value);
    /// Whether "\n", "\r" and "\r\n" break lines; without it they are not drawn.
    [[nodiscard]] bool get_multiline() const { return _multiline; }
    void set_multiline(bool value);
    /// Kept for the API: fields are never edited or selected.
    [[nodiscard]] bool get_selectable() const { return _selectable; }
    void set_selectable(bool value) { _selectable = value; }
    /// Kept for the API: registered fonts draw whether it is set or not.
    [[nodiscard]] bool get_embedFonts() const { return _embedFonts; }
    void set_embedFonts(bool value) { _embedFonts = value; }

    /// Width of the widest line: the exact sum of its advances and letter spacing; 0 for an empty text.
    [[nodiscard]] double get_textWidth();
    /// Height of all lines and the leading between them, gutters excluded; 0 for an empty text.
    [[nodiscard]] double get_textHeight();
    /// Lines the text takes at the present width, wrap and formats; 1 for an empty text.
    [[nodiscard]] int get_numLines();
    /// Measures of a line; throws core::Error when lineIndex is not below numLines.
    [[nodiscard]] TextLineMetrics getLineMetrics(int lineIndex);

    /// The text drawn into a bitmap of the box's size (rounded up, held to boundBitmap); nullptr for a box under
    /// one pixel.
    [[nodiscard]] BitmapData* contentBitmap() override;

    /// Most pixels a text's bitmap has each way and in all, a picture's caps: a side of 4096 px and the pixels of a
    /// 4K screen (3840 x 2160, 33 MB), far above the game's largest text. A box asked larger draws its top left.
    static constexpr int MAX_BITMAP_SIDE = 4096;
    static constexpr std::int64_t MAX_BITMAP_PIXELS = std::int64_t{3840} * 2160;
    struct BitmapSize
    {
        int width = 0;
        int height = 0;
    };
    /// A bitmap of width x height pixels (whole part) held to the caps: each side at most MAX_BITMAP_SIDE, then no
    /// more rows than MAX_BITMAP_PIXELS leaves for the width. A side under one pixel, or NaN, is 0.
    [[nodiscard]] static BitmapSize boundBitmap(double width, double height);
    /// The field box, whatever the glyphs cover.
    [[nodiscard]] std::optional<Rectangle> contentBounds() override;

private:
    struct FormatRun
    {
        int begin = 0;
        int end = 0;
        TextFormat format;
    };

    void splitRunAt(int index);
    void mergeRuns();
    void invalidateLayout();
    void updateLayout();
    [[nodiscard]] LayoutStyle styleOf(const TextFormat& format) const;
    [[nodiscard]] std::pair<int, int> clampRange(int beginIndex, int endIndex) const;
    [[nodiscard]] double boxWidth();
    [[nodiscard]] double boxHeight();

    std::string _text;
    std::u32string _codePoints;
    TextFormat _defaultFormat;
    std::vector<FormatRun> _runs; // cover the code points in order; empty for an empty text
    double _width = 100;
    double _height = 100;
    TextFieldAutoSize _autoSize = TextFieldAutoSize::NONE;
    bool _wordWrap = false;
    bool _multiline = false;
    bool _selectable = true;
    bool _embedFonts = false;

    TextLayout _layout;
    std::vector<LayoutStyle> _styles; // one per run, then the default format's
    std::vector<int> _charStyles;
    bool _layoutDirty = true;
    bool _pixelsDirty = true;
    std::uint64_t _fontGeneration = 0; // the font registry's generation the layout used
    std::shared_ptr<BitmapData> _content;
};
} // namespace kit
