/*
 * Renders a text field into a bitmap that the sprite base shows. Setters change the field, the
 * default format or the border values and mark the text with _regen; the rendering waits until
 * regenGraphic is reached by drawing, measuring, computing the frame or stamping on an atlas. One
 * rendering sizes the bitmap, draws the border copies and then the text over them, with _matrix
 * and _formatAdjusted shared between these steps. Without a textField, during early construction
 * and after destroy, nothing is rendered.
 */
#include "gx/text/GxText.h"

#include "gx/GxG.h"
#include "gx/graphics/GxGraphic.h"
#include "gx/graphics/atlas/GxAtlas.h"
#include "gx/graphics/atlas/GxNode.h"
#include "gx/graphics/frames/GxImageFrame.h"
#include "gx/math/GxPoint.h"
#include "gx/system/GxAssets.h"
#include "gx/system/frontEnds/BitmapFrontEnd.h"
#include "gx/text/GxTextAlign.h"
#include "gx/text/GxTextFormat.h"
#include "gx/text/GxTextFormatMarkerPair.h"
#include "gx/text/GxTextFormatRange.h"
#include "gx/util/GxDestroyUtil.h"

#include "core/Number.h"
#include "kit/AssetType.h"
#include "kit/Assets.h"
#include "kit/BitmapData.h"
#include "kit/Font.h"
#include "kit/TextField.h"
#include "kit/TextFieldAutoSize.h"
#include "kit/text/Utf8.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace
{
// Format ranges count code points, not bytes: an accented letter stored in two UTF-8 bytes counts
// as one.
std::int32_t codePointCount(const std::string& text)
{
    return static_cast<std::int32_t>(kit::decodeUtf8(text).size());
}

double alphaOf(std::uint32_t argb)
{
    return static_cast<double>((argb >> 24) & 0xFF) / 255.0;
}
} // namespace

GxText::GxText(double textX, double textY, double fieldWidth, std::optional<std::string> textValue, std::int32_t size,
               bool embeddedFont)
    : GxSprite(textX, textY)
{
    // The field does not exist yet, so set_text only stores; an empty field would measure 0 lines high.
    const bool noText = !textValue || textValue->empty();
    set_text(noText ? std::string() : *textValue);
    const std::string fieldText = noText ? std::string(1, ' ') : *textValue;

    textField = std::make_shared<kit::TextField>();
    textField->set_selectable(false);
    textField->set_multiline(true);
    textField->set_wordWrap(true);

    _defaultFormat = kit::TextFormat{};
    _defaultFormat.size = size;
    _defaultFormat.color = 0xFFFFFF;
    set_font(GxAssets::FONT_DEFAULT);
    _formatAdjusted = kit::TextFormat{};

    textField->set_defaultTextFormat(_defaultFormat);
    textField->set_text(fieldText);
    // A width of 0 or less switches the field to autosizing and undoes the word wrap set above.
    set_fieldWidth(fieldWidth);
    // set_font has switched embedding on, so the caller's choice must come after it.
    textField->set_embedFonts(embeddedFont);
    textField->set_height(10);

    set_allowCollisions(NONE);
    set_moves(false);
    drawFrame();
    shadowOffset = GxPoint::get(1, 1);
}

GxText::~GxText()
{
    // A text dropped without destroy() still gives its point back.
    shadowOffset = GxDestroyUtil::put(shadowOffset);
}

void GxText::destroy()
{
    // With the field gone regenGraphic returns at once, so nothing in the base's destroy can start
    // a rendering.
    textField = nullptr;
    _font.clear();
    _formatAdjusted = kit::TextFormat{};
    _defaultFormat = kit::TextFormat{};
    shadowOffset = GxDestroyUtil::put(shadowOffset);
    _borderPixels.reset();
    _borderColorTransform.reset();
    GxSprite::destroy();
}

void GxText::draw()
{
    regenGraphic();
    GxSprite::draw();
}

double GxText::get_width() const
{
    // Texts live on the heap and are never const objects; reading the size must render pending changes.
    const_cast<GxText*>(this)->regenGraphic();
    return GxSprite::get_width();
}

double GxText::get_height() const
{
    const_cast<GxText*>(this)->regenGraphic();
    return GxSprite::get_height();
}

void GxText::drawFrame(bool force)
{
    // A forced call is remembered in _regen, and the base is told _regen rather than force, so a
    // pending text change forces it too.
    _regen = _regen || force;
    GxSprite::drawFrame(_regen);
}

void GxText::calcFrame(bool runOnCpp)
{
    // Under tile rendering nothing is computed unless runOnCpp is set.
    if (!textField || (GxG::renderTile && !runOnCpp))
        return;
    regenGraphic();
    GxSprite::calcFrame(runOnCpp);
}

// Only alpha goes through the transform. The text colour is already drawn into the bitmap by way
// of the format, so multiplying by it here would tint the text twice.
void GxText::updateColorTransform()
{
    colorTransform.alphaMultiplier = alpha;
    useColorTransform = alpha != 1;
    dirty = true;
}

std::uint32_t GxText::set_color(std::uint32_t value)
{
    if (!textField)
        return value;
    // The format holds no alpha: 0xFFFF0000 is compared and stored as 0xFF0000. When that is
    // already the default colour, nothing is stored or rendered.
    const std::uint32_t rgb = value & 0xFFFFFF;
    if (_defaultFormat.color && *_defaultFormat.color == rgb)
        return value;
    _defaultFormat.color = rgb;
    color = value;
    updateDefaultFormat();
    return value;
}

std::shared_ptr<GxGraphic> GxText::set_graphic(std::shared_ptr<GxGraphic> value)
{
    // Held across the base call, which replaces graphic, so that the old one can be offered for
    // removal afterwards. A text that changes size makes a new graphic each time, and the old ones
    // would otherwise pile up.
    const std::shared_ptr<GxGraphic> previous = graphic;
    GxSprite::set_graphic(value);
    if (GxG::bitmap)
        GxG::bitmap->removeIfNoUse(previous);
    return value;
}

std::shared_ptr<GxFramesCollection> GxText::set_frames(std::shared_ptr<GxFramesCollection> value)
{
    GxSprite::set_frames(value);
    _regen = false;
    return value;
}

// ---------------------------------------------------------------- properties

const std::string& GxText::set_text(const std::string& value)
{
    // text and the field may differ: a text constructed empty has one space in its field. That is
    // why the comparison below asks the field and not text.
    text = value;
    // The field keeps its text exactly as given, so comparing first spares a copy per call.
    if (textField && textField->get_text() != value)
    {
        textField->set_text(value);
        _regen = true;
    }
    return text;
}

std::int32_t GxText::get_size() const
{
    return core::toInt32(_defaultFormat.size.value_or(0));
}

std::int32_t GxText::set_size(std::int32_t value)
{
    if (!textField)
        return value;
    _defaultFormat.size = value;
    updateDefaultFormat();
    return value;
}

// No name means the default font. A name that is a font asset is replaced by that font's own
// fontName, and another name is used as given. The result is the name settled on, which may differ
// from the argument.
std::string GxText::set_font(const std::optional<std::string>& name)
{
    if (!textField)
        return name.value_or(GxAssets::FONT_DEFAULT);
    textField->set_embedFonts(true);
    if (!name)
        _defaultFormat.font = GxAssets::FONT_DEFAULT;
    else if (kit::Assets::exists(*name, kit::AssetType::FONT))
    {
        const std::shared_ptr<kit::Font> found = kit::Assets::getFont(*name);
        _defaultFormat.font = found ? found->fontName : *name;
    }
    else
        _defaultFormat.font = *name;
    updateDefaultFormat();
    _font = _defaultFormat.font.value_or("");
    return _font;
}

bool GxText::get_embedded() const
{
    return textField && textField->get_embedFonts();
}

std::string GxText::get_systemFont() const
{
    return _defaultFormat.font.value_or("");
}

std::string GxText::set_systemFont(const std::string& value)
{
    if (!textField)
        return value;
    // set_font switches embedding on and this switches it off. Both write the same format entry,
    // so the later call decides the font and the mode.
    textField->set_embedFonts(false);
    _defaultFormat.font = value;
    updateDefaultFormat();
    return value;
}

bool GxText::get_bold() const
{
    return _defaultFormat.bold.value_or(false);
}

bool GxText::set_bold(bool value)
{
    return setFormatFlag(_defaultFormat.bold, value);
}

bool GxText::get_italic() const
{
    return _defaultFormat.italic.value_or(false);
}

bool GxText::set_italic(bool value)
{
    return setFormatFlag(_defaultFormat.italic, value);
}

// flag refers into _defaultFormat, so it has to be written before updateDefaultFormat hands that
// format to the field.
bool GxText::setFormatFlag(std::optional<bool>& flag, bool value)
{
    if (!textField)
        return value;
    // An absent flag differs from both values.
    if (!flag || *flag != value)
    {
        flag = value;
        updateDefaultFormat();
    }
    return value;
}

bool GxText::get_wordWrap() const
{
    return textField && textField->get_wordWrap();
}

bool GxText::set_wordWrap(bool value)
{
    if (textField && textField->get_wordWrap() != value)
    {
        textField->set_wordWrap(value);
        _regen = true;
    }
    return value;
}

std::string GxText::get_alignment() const
{
    return GxTextAlign::fromPlatform(_defaultFormat.align);
}

std::string GxText::set_alignment(const std::string& value)
{
    if (!textField)
        return value;
    _defaultFormat.align = GxTextAlign::toPlatform(value);
    updateDefaultFormat();
    return value;
}

double GxText::get_fieldWidth() const
{
    return textField ? textField->get_width() : 0;
}

// A width of 200 gives a fixed field of 200 pixels with wrapped lines; 0 or less gives a field
// that grows with its unwrapped lines.
double GxText::set_fieldWidth(double value)
{
    if (!textField)
        return value;
    if (value <= 0)
    {
        if (textField->get_wordWrap())
        {
            textField->set_wordWrap(false);
            _regen = true;
        }
        textField->set_autoSize(kit::TextFieldAutoSize::LEFT);
        _regen = true;
    }
    else
    {
        textField->set_autoSize(kit::TextFieldAutoSize::NONE);
        _regen = true;
        if (!textField->get_wordWrap())
        {
            textField->set_wordWrap(true);
            _regen = true;
        }
        textField->set_width(value);
    }
    _regen = true;
    return value;
}

bool GxText::get_autoSize() const
{
    return textField && textField->get_autoSize() != kit::TextFieldAutoSize::NONE;
}

bool GxText::set_autoSize(bool value)
{
    if (textField)
    {
        textField->set_autoSize(value ? kit::TextFieldAutoSize::LEFT : kit::TextFieldAutoSize::NONE);
        _regen = true;
    }
    return value;
}

GxTextBorderStyle GxText::set_borderStyle(GxTextBorderStyle value)
{
    if (!textField)
        return value;
    if (value != borderStyle)
        _regen = true;
    borderStyle = value;
    return value;
}

std::uint32_t GxText::set_borderColor(std::uint32_t value)
{
    if (!textField)
        return value;
    // Without a border the colour is not visible, so it is only stored; choosing a style later
    // asks for the rendering itself.
    if (value != borderColor && borderStyle != GxTextBorderStyle::NONE)
        _regen = true;
    // 0xFF000000 is an opaque black border. 0x80000000 goes through the second buffer, and so does
    // a plain 0x000000, whose alpha of 0 makes the border invisible.
    _hasBorderAlpha = ((value >> 24) & 0xFF) < 0xFF;
    borderColor = value;
    return value;
}

double GxText::set_borderSize(double value)
{
    if (!textField)
        return value;
    if (value != borderSize && borderStyle != GxTextBorderStyle::NONE)
        _regen = true;
    borderSize = value;
    return value;
}

double GxText::set_borderQuality(double value)
{
    if (!textField)
        return value;
    const double clamped = value < 0 ? 0 : (value > 1 ? 1 : value);
    if (clamped != borderQuality && borderStyle != GxTextBorderStyle::NONE)
        _regen = true;
    borderQuality = clamped;
    return clamped;
}

// ---------------------------------------------------------------- formats

GxText& GxText::setFormat(const std::optional<std::string>& fontName, std::int32_t fontSize, std::uint32_t fontColor,
                          const std::optional<std::string>& align, std::optional<GxTextBorderStyle> border,
                          std::uint32_t borderArgb, bool embedded)
{
    if (!textField)
        return *this;
    // Leaving out the border removes an earlier one, and the call to setBorderStyle below puts
    // size and quality back to 1.
    const GxTextBorderStyle style = border.value_or(GxTextBorderStyle::NONE);
    if (embedded)
        set_font(fontName);
    else if (fontName)
        set_systemFont(*fontName);
    set_size(fontSize);
    set_color(fontColor);
    if (align)
        set_alignment(*align);
    setBorderStyle(style, borderArgb, 1, 1);
    updateDefaultFormat();
    return *this;
}

GxText& GxText::setBorderStyle(GxTextBorderStyle style, std::uint32_t argb, double distance, double quality)
{
    set_borderStyle(style);
    set_borderColor(argb);
    set_borderSize(distance);
    set_borderQuality(quality);
    return *this;
}

GxText& GxText::addFormat(std::shared_ptr<GxTextFormat> format, std::int32_t start, std::int32_t end)
{
    // Rendering reads every range's format, so a range without one is never kept.
    if (!textField || !format)
        return *this;
    _formatRanges.push_back(std::make_shared<GxTextFormatRange>(std::move(format), start, end));
    // applyFormats stops at the first range that starts past the text, which needs ascending
    // starts. The stable sort keeps ranges with equal starts in the order they were added, so the
    // later one wins where they overlap.
    std::stable_sort(_formatRanges.begin(), _formatRanges.end(),
                     [](const auto& left, const auto& right) { return left->range.start < right->range.start; });
    _regen = true;
    return *this;
}

GxText& GxText::removeFormat(const std::shared_ptr<GxTextFormat>& format, std::optional<std::int32_t> start,
                             std::optional<std::int32_t> end)
{
    if (!textField)
        return *this;
    // Only both bounds together narrow the removal; with one missing, every range of this format
    // goes. Bounds are inclusive: a span of 5 to 8 removes a range of 2 to 5 but leaves one of 9
    // to 12. Formats are matched by pointer, not by content.
    const bool spanGiven = start && end;
    std::erase_if(_formatRanges,
                  [&](const std::shared_ptr<GxTextFormatRange>& entry)
                  {
                      if (entry->format != format)
                          return false;
                      return !spanGiven || (entry->range.end >= *start && entry->range.start <= *end);
                  });
    _regen = true;
    return *this;
}

GxText& GxText::clearFormats()
{
    if (!textField)
        return *this;
    _formatRanges.clear();
    updateDefaultFormat();
    return *this;
}

// Takes the markers out of input and formats what stood between each pair. With the marker "*",
// "a*bc*d" claims positions 1 and 4 and leaves "abcd". The opening position 1 has no removed
// character before it and stays 1, the closing position 4 has one and becomes 3, so the range 1 to
// 3 covers "bc".
GxText& GxText::applyMarkup(const std::string& input, const std::vector<GxTextFormatMarkerPair>& rules)
{
    if (!textField || rules.empty())
        return *this;
    clearFormats();

    // Every input character belongs to at most one marker: occurrences are found left to right without
    // overlap, and a later rule cannot claim characters an earlier one took. The removed characters are
    // exactly the counted markers, so positions map through one prefix count and never go negative.
    const std::u32string source = kit::decodeUtf8(input);
    std::vector<bool> claimed(source.size(), false);
    struct Found
    {
        std::size_t start;
        std::optional<std::size_t> end;
        std::shared_ptr<GxTextFormat> format;
    };
    std::vector<Found> found;
    for (const GxTextFormatMarkerPair& rule : rules)
    {
        // An empty marker would match everywhere and remove nothing.
        if (!rule.marker || rule.marker->empty())
            continue;
        const std::u32string marker = kit::decodeUtf8(*rule.marker);
        bool open = false;
        std::size_t p = 0;
        while (p + marker.size() <= source.size())
        {
            const bool free = std::none_of(claimed.begin() + static_cast<std::ptrdiff_t>(p),
                                           claimed.begin() + static_cast<std::ptrdiff_t>(p + marker.size()),
                                           [](bool taken) { return taken; });
            if (!free || source.compare(p, marker.size(), marker) != 0)
            {
                ++p;
                continue;
            }
            std::fill_n(claimed.begin() + static_cast<std::ptrdiff_t>(p), marker.size(), true);
            // A rule without a format still loses its markers but marks nothing.
            if (rule.format)
            {
                // back() is this rule's own opener: open starts false for each rule and becomes
                // true only after a push here.
                if (open)
                    found.back().end = p;
                else
                    found.push_back({p, std::nullopt, rule.format});
                open = !open;
            }
            p += marker.size();
        }
    }

    // Entry i counts the claimed characters before position i; the extra entry takes the write at
    // i + 1 for the last character.
    std::vector<std::int32_t> removedBefore(source.size() + 1, 0);
    std::u32string stripped;
    stripped.reserve(source.size());
    for (std::size_t i = 0; i < source.size(); ++i)
    {
        removedBefore[i + 1] = removedBefore[i] + (claimed[i] ? 1 : 0);
        if (!claimed[i])
            stripped.push_back(source[i]);
    }
    auto mapped = [&](std::size_t position) { return static_cast<std::int32_t>(position) - removedBefore[position]; };

    set_text(kit::encodeUtf8(stripped));
    for (const Found& entry : found)
        addFormat(entry.format, mapped(entry.start), entry.end ? mapped(*entry.end) : -1);
    return *this;
}

// ---------------------------------------------------------------- rendering

void GxText::updateDefaultFormat()
{
    if (!textField)
        return;
    // The default format serves text set later; setTextFormat restyles the text already in the
    // field.
    textField->set_defaultTextFormat(_defaultFormat);
    textField->setTextFormat(_defaultFormat);
    _regen = true;
}

// The one test that decides whether the buffer exists, whether copies are drawn into it and
// whether it is merged, so these steps cannot disagree.
bool GxText::usesBorderBuffer() const
{
    return _hasBorderAlpha && borderStyle != GxTextBorderStyle::NONE;
}

void GxText::regenGraphic()
{
    if (!textField || !_regen)
        return;

    const std::int32_t oldWidth = graphic ? graphic->width : 0;
    // A first rendering of an empty text takes this as its height, so its bitmap is
    // VERTICAL_GUTTER high.
    const std::int32_t oldHeight = graphic ? graphic->height : VERTICAL_GUTTER;
    const double newWidth = textField->get_width();
    const double textHeight = textField->get_textHeight();
    // An empty text keeps the height it had.
    const double newHeight = textHeight == 0 ? oldHeight : textHeight + VERTICAL_GUTTER;
    // Whole pixels decide: a fractional measure must not allocate a new bitmap at every rendering. A text asked
    // larger than a screen shows gets the field's bound, as its field's own bitmap does.
    const kit::TextField::BitmapSize bounded = kit::TextField::boundBitmap(newWidth, newHeight);
    const std::int32_t bitmapWidth = bounded.width;
    const std::int32_t bitmapHeight = bounded.height;

    if (!graphic || oldWidth != bitmapWidth || oldHeight != bitmapHeight)
    {
        set_height(newHeight);
        const std::string key = GxG::bitmap ? GxG::bitmap->getUniqueKey(std::string("text")) : std::string("text");
        makeGraphic(bitmapWidth, bitmapHeight, 0, false, key);
        frameHeight = core::toInt32(height);
        textField->set_height(height * 1.2);
        // Kept for later renderings at the same size, which clear this area instead of allocating
        // a new bitmap.
        _flashRect = kit::Rectangle{0, 0, std::min(newWidth, static_cast<double>(bitmapWidth)),
                                    std::min(newHeight, static_cast<double>(bitmapHeight))};
    }
    else if (graphic->bitmap)
        graphic->bitmap->fillRect(_flashRect, 0);

    if (!graphic || !graphic->bitmap)
    {
        // Clearing the flag keeps each size read from trying again until something changes.
        _regen = false;
        return;
    }

    // Only a translucent border needs the second buffer; without a border none is kept.
    if (usesBorderBuffer())
    {
        const kit::BitmapData& target = *graphic->bitmap;
        if (!_borderPixels || _borderPixels->get_width() != target.get_width() ||
            _borderPixels->get_height() != target.get_height())
            _borderPixels = std::make_unique<kit::BitmapData>(target.get_width(), target.get_height(), true, 0);
        else
            _borderPixels->fillRect(_borderPixels->get_rect(), 0);
    }
    else
        _borderPixels.reset();

    if (!textField->get_text().empty())
    {
        // The order matters: border copies first, then the merge of the translucent buffer, then
        // the text on top. The border pass leaves border colours in the field, so applyFormats
        // runs again to restore the text colours. _matrix must start at identity because the
        // border steps add to it.
        copyTextFormat(_defaultFormat, _formatAdjusted, true);
        _matrix.identity();
        applyBorderStyle();
        applyBorderTransparency();
        applyFormats(_formatAdjusted, false);
        drawTextFieldTo(*graphic->bitmap);
    }
    // Cleared before set_frame, so that a call leading from there back into regenGraphic returns
    // at once.
    _regen = false;
    set_frame(frame);
}

void GxText::drawTextFieldTo(kit::BitmapData& bitmap)
{
    bitmap.draw(*textField, &_matrix);
}

// Renders first, so the atlas receives current pixels. Without a bitmap or a node the result is
// false and the text keeps its own graphic.
bool GxText::stampOnAtlas(GxAtlas& atlas)
{
    regenGraphic();
    if (!graphic || !graphic->bitmap)
        return false;
    const std::shared_ptr<GxNode> node = atlas.addNode(graphic->bitmap, graphic->key);
    if (!node)
        return false;
    set_frames(node->getImageFrame());
    return true;
}

kit::TextFormat GxText::dtfCopy() const
{
    kit::TextFormat copy;
    if (!textField)
        return copy;
    const kit::TextFormat source = textField->get_defaultTextFormat();
    copy.font = source.font;
    copy.size = source.size;
    copy.color = source.color;
    copy.bold = source.bold;
    copy.italic = source.italic;
    copy.underline = source.underline;
    copy.url = source.url;
    copy.target = source.target;
    copy.align = source.align;
    return copy;
}

// Without withAlign the target's alignment stays, so a range's format cannot replace the alignment
// taken from the default format.
void GxText::copyTextFormat(const kit::TextFormat& from, kit::TextFormat& to, bool withAlign)
{
    to.font = from.font;
    to.bold = from.bold;
    to.italic = from.italic;
    to.size = from.size;
    to.color = from.color;
    if (withAlign)
        to.align = from.align;
}

void GxText::applyFormats(kit::TextFormat& adjusted, bool useBorderColor)
{
    // The default goes over the whole text first, which wipes the colours of an earlier pass; the
    // ranges then override it.
    copyTextFormat(_defaultFormat, adjusted, false);
    adjusted.color = useBorderColor ? std::optional<std::uint32_t>(borderColor & 0xFFFFFF) : _defaultFormat.color;
    textField->setTextFormat(adjusted);

    const std::int32_t length = codePointCount(textField->get_text());
    for (const std::shared_ptr<GxTextFormatRange>& entry : _formatRanges)
    {
        // Sorted by start: every later range starts past the text too.
        if (entry->range.start >= length)
            break;
        const GxTextFormat& format = *entry->format;
        copyTextFormat(format.format, adjusted, false);
        adjusted.color =
            useBorderColor ? std::optional<std::uint32_t>(format.borderColor & 0xFFFFFF) : format.format.color;
        // A range of 3 to 20 on a text of 10 characters is applied as 3 to 10. The stored range
        // stays uncut and reaches further again when the text grows.
        textField->setTextFormat(adjusted, entry->range.start, std::min(entry->range.end, length));
    }
}

void GxText::applyBorderStyle()
{
    if (borderStyle == GxTextBorderStyle::NONE)
        return;
    // Size 4 at quality 1 gives 4 steps of 1 pixel, at quality 0.5 it gives 2 steps of 2. At least
    // one step is made, so quality 0 still draws a border and the division below never meets 0.
    std::int32_t iterations = core::toInt32(borderSize * borderQuality);
    if (iterations < 1)
        iterations = 1;
    const double delta = borderSize / iterations;

    applyFormats(_formatAdjusted, true);
    switch (borderStyle)
    {
    case GxTextBorderStyle::NONE:
        break;
    case GxTextBorderStyle::SHADOW:
        // The steps add up to borderSize on both axes: size 3 in 3 steps draws at 1, 2 and 3. With
        // a shadowOffset of 1, 1 the shift back by 3 then returns the text to the origin.
        for (std::int32_t k = 1; k <= iterations; ++k)
            copyTextWithOffset(delta, delta);
        // Where the text itself is drawn next.
        if (shadowOffset != nullptr)
            _matrix.translate(-shadowOffset->x * borderSize, -shadowOffset->y * borderSize);
        break;
    case GxTextBorderStyle::OUTLINE:
        for (std::int32_t k = 1; k <= iterations; ++k)
        {
            // Each copy moves on from the one before. For d = 1 they land on (-1,-1), (0,-1),
            // (1,-1), (1,0), (1,1), (0,1), (-1,1) and (-1,0), and the last translate returns to
            // (0,0) for the next ring.
            const double d = k * delta;
            copyTextWithOffset(-d, -d);
            copyTextWithOffset(d, 0);
            copyTextWithOffset(d, 0);
            copyTextWithOffset(0, d);
            copyTextWithOffset(0, d);
            copyTextWithOffset(-d, 0);
            copyTextWithOffset(-d, 0);
            copyTextWithOffset(0, -d);
            _matrix.translate(d, 0);
        }
        break;
    case GxTextBorderStyle::OUTLINE_FAST:
        for (std::int32_t k = 1; k <= iterations; ++k)
        {
            // Corners only, half the draws of OUTLINE: for d = 1 (-1,-1), (1,-1), (1,1) and
            // (-1,1), then back to (0,0).
            const double d = k * delta;
            copyTextWithOffset(-d, -d);
            copyTextWithOffset(d * 2, 0);
            copyTextWithOffset(0, d * 2);
            copyTextWithOffset(-d * 2, 0);
            _matrix.translate(d, -d);
        }
        break;
    }
}

// The copies reach the buffer in a colour without alpha, and the border's alpha is applied once to
// the whole buffer. Were each copy drawn translucent, the places where copies overlap would come
// out denser.
void GxText::applyBorderTransparency()
{
    if (!usesBorderBuffer() || !_borderPixels)
        return;
    if (!_borderColorTransform)
        _borderColorTransform = kit::ColorTransform{};
    _borderColorTransform->alphaMultiplier = alphaOf(borderColor);
    _borderPixels->colorTransform(_borderPixels->get_rect(), *_borderColorTransform);
    graphic->bitmap->draw(*_borderPixels);
}

void GxText::copyTextWithOffset(double dx, double dy)
{
    kit::BitmapData* target = usesBorderBuffer() ? _borderPixels.get() : graphic->bitmap.get();
    // The shift stays in _matrix for the next copy and happens without a target too, so the
    // callers' steps still add up.
    _matrix.translate(dx, dy);
    if (target != nullptr)
        drawTextFieldTo(*target);
}

// ---------------------------------------------------------------- by name

std::optional<double> GxText::getNumericProperty(std::string_view name)
{
    if (name == "size")
        return get_size();
    if (name == "fieldWidth")
        return get_fieldWidth();
    if (name == "borderSize")
        return borderSize;
    if (name == "borderQuality")
        return borderQuality;
    if (name == "borderColor")
        return borderColor;
    return GxSprite::getNumericProperty(name);
}

// Going through the setters keeps the clamping and the request for a rendering. A colour passes
// through a 64-bit integer so that -1 wraps to 0xFFFFFFFF; converting a negative double straight
// to an unsigned type is undefined.
bool GxText::setNumericProperty(std::string_view name, double value)
{
    if (name == "size")
        set_size(core::toInt32(value));
    else if (name == "fieldWidth")
        set_fieldWidth(value);
    else if (name == "borderSize")
        set_borderSize(value);
    else if (name == "borderQuality")
        set_borderQuality(value);
    else if (name == "borderColor")
        set_borderColor(static_cast<std::uint32_t>(static_cast<std::int64_t>(value)));
    else
        return GxSprite::setNumericProperty(name, value);
    return true;
}

const core::ClassInfo& GxText::CLASS_INFO()
{
    // Built on the first call and linked to the GxSprite entry as its parent.
    static const core::ClassInfo info = core::makeClassInfo<GxText>("gx.text.GxText", &GxSprite::CLASS_INFO());
    return info;
}
