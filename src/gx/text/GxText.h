// The engine's text widget: a sprite that owns a platform text field and renders it into a bitmap of its own
// whenever the text or its look changed (lazily: at the next draw or size query, once per change set). Borders
// are copies of the text in a border colour drawn under it; format ranges colour or embolden parts of it.
#pragma once
#include "gx/GxSprite.h"
#include "gx/text/GxTextBorderStyle.h"

#include "kit/ColorTransform.h"
#include "kit/TextFormat.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit
{
class BitmapData;
class TextField;
} // namespace kit
class GxAtlas;
class GxFramesCollection;
class GxGraphic;
class GxPoint;
class GxTextFormat;
class GxTextFormatMarkerPair;
class GxTextFormatRange;

class GxText : public GxSprite
{
public:
    /// How many pixels the bitmap is taller than the field's text height.
    static constexpr std::int32_t VERTICAL_GUTTER = 4;

    /// A text at (x, y). A field width of 0 or less sizes the field to the text (no word wrap); a positive one
    /// fixes the width and wraps. No text or the empty text still gives a bitmap one line high. Renders at once.
    explicit GxText(double textX = 0, double textY = 0, double fieldWidth = 0,
                    std::optional<std::string> text = std::nullopt, std::int32_t size = 8, bool embeddedFont = true);
    ~GxText() override;

    /// Drops the text field, formats and border buffer and returns shadowOffset to its pool; afterwards the
    /// text no longer renders and every setter and format operation does nothing (set_text only stores).
    void destroy() override;
    /// Renders pending changes, then draws like a sprite.
    void draw() override;
    /// Renders pending changes first, so the size is that of the current text.
    [[nodiscard]] double get_width() const override;
    [[nodiscard]] double get_height() const override;
    void drawFrame(bool force = false) override;
    void calcFrame(bool runOnCpp = false) override;
    /// Alpha only, through the colour transform: the colour lives in the text format, never as a tint.
    void updateColorTransform() override;
    /// The glyph colour (its low 24 bits); the alpha byte has no effect.
    std::uint32_t set_color(std::uint32_t value) override;
    /// Also frees the replaced text bitmap when nothing else uses it.
    std::shared_ptr<GxGraphic> set_graphic(std::shared_ptr<GxGraphic> value) override;
    std::shared_ptr<GxFramesCollection> set_frames(std::shared_ptr<GxFramesCollection> value) override;

    // --- properties (every setter returns the value it was given)
    [[nodiscard]] const std::string& get_text() const { return text; }
    /// Requests a rendering only when the field's text really changes.
    const std::string& set_text(const std::string& value);
    /// Font size in points (the whole part of the default format's size).
    [[nodiscard]] std::int32_t get_size() const;
    std::int32_t set_size(std::int32_t value);
    /// The embedded font name set_font last resolved (kept when a system font is set).
    [[nodiscard]] const std::string& get_font() const { return _font; }
    /// An asset id of a font, a registered font name, or null for the default font; returns the name used.
    std::string set_font(const std::optional<std::string>& name);
    /// Whether the field draws with embedded fonts.
    [[nodiscard]] bool get_embedded() const;
    /// The default format's font name.
    [[nodiscard]] std::string get_systemFont() const;
    /// Draws with that font as a system (not embedded) font.
    std::string set_systemFont(const std::string& value);
    [[nodiscard]] bool get_bold() const;
    bool set_bold(bool value);
    [[nodiscard]] bool get_italic() const;
    bool set_italic(bool value);
    [[nodiscard]] bool get_wordWrap() const;
    bool set_wordWrap(bool value);
    /// A GxTextAlign value.
    [[nodiscard]] std::string get_alignment() const;
    std::string set_alignment(const std::string& value);
    /// The field's width; 0 without a text field.
    [[nodiscard]] double get_fieldWidth() const;
    /// 0 or less: the field sizes itself to the text without word wrap; above 0: fixed width, wrapping.
    double set_fieldWidth(double value);
    [[nodiscard]] bool get_autoSize() const;
    bool set_autoSize(bool value);
    [[nodiscard]] GxTextBorderStyle get_borderStyle() const { return borderStyle; }
    GxTextBorderStyle set_borderStyle(GxTextBorderStyle value);
    [[nodiscard]] std::uint32_t get_borderColor() const { return borderColor; }
    /// ARGB; an alpha below 255 fades all border copies as one layer.
    std::uint32_t set_borderColor(std::uint32_t value);
    [[nodiscard]] double get_borderSize() const { return borderSize; }
    /// Border distance in pixels.
    double set_borderSize(double value);
    [[nodiscard]] double get_borderQuality() const { return borderQuality; }
    /// Clamped to [0, 1]; returns the clamped value.
    double set_borderQuality(double value);

    // --- formats
    /// Font (an asset id or font name; null: the default font, or with embedded false the current one),
    /// size, colour, alignment (null keeps it) and border style and colour (size 1, quality 1) in one call.
    GxText& setFormat(const std::optional<std::string>& fontName = std::nullopt, std::int32_t fontSize = 8,
                      std::uint32_t fontColor = 0xFFFFFFFF, const std::optional<std::string>& align = std::nullopt,
                      std::optional<GxTextBorderStyle> border = std::nullopt, std::uint32_t borderArgb = 0,
                      bool embedded = true);
    GxText& setBorderStyle(GxTextBorderStyle style, std::uint32_t argb = 0, double distance = 1, double quality = 1);
    /// An extra format over the characters [start, end); -1 means the start or the end of the text. A null
    /// format adds nothing.
    GxText& addFormat(std::shared_ptr<GxTextFormat> format, std::int32_t start = -1, std::int32_t end = -1);
    /// Removes every range of that format; with start and end, only those touching [start, end].
    GxText& removeFormat(const std::shared_ptr<GxTextFormat>& format, std::optional<std::int32_t> start = std::nullopt,
                         std::optional<std::int32_t> end = std::nullopt);
    GxText& clearFormats();
    /// Sets the text to input without the rules' markers and formats what lay between marker pairs. An
    /// unpaired last marker leaves its range open to the end. An empty rule list changes nothing.
    GxText& applyMarkup(const std::string& input, const std::vector<GxTextFormatMarkerPair>& rules);

    // --- rendering
    /// Renders the text into the sprite's bitmap when something changed since the last rendering.
    void regenGraphic();
    /// Draws the text field into bitmap through _matrix.
    virtual void drawTextFieldTo(kit::BitmapData& bitmap);
    /// Renders, then puts the bitmap into the atlas and shows it from there; false when the atlas has no room.
    bool stampOnAtlas(GxAtlas& atlas);
    /// The field's default format: font, size, colour, bold, italic, underline, url, target and alignment only.
    [[nodiscard]] kit::TextFormat dtfCopy() const;
    /// The field's default format = _defaultFormat, over the whole text too; requests a rendering.
    void updateDefaultFormat();

    [[nodiscard]] std::optional<double> getNumericProperty(std::string_view name) override;
    bool setNumericProperty(std::string_view name, double value) override;
    [[nodiscard]] const core::ClassInfo* classInfo() const override { return &CLASS_INFO(); }
    [[nodiscard]] static const core::ClassInfo& CLASS_INFO();

    /// The text as the program set it (the field holds a blank instead of the empty text at first).
    std::string text;
    /// Write through set_borderStyle (or setBorderStyle).
    GxTextBorderStyle borderStyle = GxTextBorderStyle::NONE;
    /// ARGB; write through set_borderColor.
    std::uint32_t borderColor = 0;
    /// Write through set_borderSize.
    double borderSize = 1;
    /// In [0, 1]; write through set_borderQuality.
    double borderQuality = 1;
    /// Owned; lays the text out; null after destroy.
    std::shared_ptr<kit::TextField> textField;
    /// Owned, pooled: the shadow's final offset in border sizes; (1, 1) leaves the text at the origin.
    GxPoint* shadowOffset = nullptr;

    kit::TextFormat _defaultFormat;
    kit::TextFormat _formatAdjusted;
    /// Sorted by range start.
    std::vector<std::shared_ptr<GxTextFormatRange>> _formatRanges;
    std::string _font;
    /// The bitmap is out of date.
    bool _regen = true;
    /// Owned; the border copies of a translucent border colour, faded and merged once per rendering.
    std::unique_ptr<kit::BitmapData> _borderPixels;
    std::optional<kit::ColorTransform> _borderColorTransform;
    bool _hasBorderAlpha = false;

protected:
    /// Copies font, bold, italic, size and colour (and the alignment when asked); absent ones stay absent.
    static void copyTextFormat(const kit::TextFormat& from, kit::TextFormat& to, bool withAlign = true);
    /// The default format and every range onto the field; with useBorderColor in the border colours.
    void applyFormats(kit::TextFormat& adjusted, bool useBorderColor = false);
    /// The border copies, before the text itself.
    void applyBorderStyle();
    /// Fades the border buffer by the border colour's alpha and merges it into the bitmap.
    void applyBorderTransparency();
    /// Moves _matrix by (dx, dy) and draws one border copy there.
    void copyTextWithOffset(double dx, double dy);

private:
    /// Border passes run only for a style other than NONE; only then a translucent colour needs the buffer.
    [[nodiscard]] bool usesBorderBuffer() const;
    /// Sets a default-format flag and requests a rendering when it changes.
    bool setFormatFlag(std::optional<bool>& flag, bool value);
};
