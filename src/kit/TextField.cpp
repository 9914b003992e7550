/*
 * Turns a string and formats over ranges into a laid-out, drawn text box, doing the work as late
 * as it can. Setters edit the code points, the format runs or the box and raise dirty flags;
 * reading a measure first runs the layout if it is stale, and pixels are drawn when the bitmap is
 * asked for. The runs stay in order, without gaps, and together cover the whole text, which the
 * layout step relies on to give each code point a style. Indices count code points, not bytes of
 * the UTF-8 string.
 */
#include "kit/TextField.h"

#include "kit/BitmapData.h"
#include "kit/TextFormatAlign.h"
#include "kit/text/FontLibrary.h"
#include "kit/text/TextRenderer.h"
#include "kit/text/Utf8.h"

#include "core/Error.h"

#include <algorithm>
#include <cmath>

namespace kit
{
namespace
{
// What a field's characters look like before any format is applied.
TextFormat baseFormat()
{
    // The font stays absent, so styleOf takes the library's default face. The other attributes are
    // filled in here, and since merge never clears one, the default format keeps them.
    TextFormat format(std::nullopt, 12.0, 0x000000u, false, false, false, std::string(), std::string(),
                      std::string(TextFormatAlign::LEFT), 0.0);
    format.letterSpacing = 0.0;
    return format;
}

LayoutAlign alignOf(const std::optional<std::string>& align)
{
    if (!align)
        return LayoutAlign::Left;
    if (*align == TextFormatAlign::CENTER)
        return LayoutAlign::Center;
    if (*align == TextFormatAlign::RIGHT)
        return LayoutAlign::Right;
    if (*align == TextFormatAlign::JUSTIFY)
        return LayoutAlign::Justify;
    return LayoutAlign::Left;
}

double finiteOr(double value, double fallback)
{
    // NaN and infinity both take the fallback, so neither gets into a box side or a style.
    return std::isfinite(value) ? value : fallback;
}
} // namespace

TextField::TextField() : _defaultFormat(baseFormat()) {}

TextField::~TextField() = default;

void TextField::set_text(const std::string& value)
{
    // Returning here also keeps formats set on ranges, which a real change drops along with the
    // runs.
    if (value == _text)
        return;
    _text = value;
    _codePoints = decodeUtf8(_text);
    _runs.clear();
    if (!_codePoints.empty())
        _runs.push_back({0, static_cast<int>(_codePoints.size()), _defaultFormat});
    invalidateLayout();
}

void TextField::set_defaultTextFormat(const TextFormat& format)
{
    // Runs hold their own copies of the format, so the present text does not change.
    _defaultFormat.merge(format);
    // An empty text measures its one line in the default format.
    if (_codePoints.empty())
        invalidateLayout();
}

std::pair<int, int> TextField::clampRange(int beginIndex, int endIndex) const
{
    const int length = static_cast<int>(_codePoints.size());
    // A negative begin means 0 but a negative end means the length: with 5 code points, (-1, -1)
    // gives [0, 5) and (3, 9) gives [3, 5). begin may still lie at or past end, which callers test
    // for.
    const int begin = beginIndex < 0 ? 0 : std::min(beginIndex, length);
    const int end = endIndex < 0 ? length : std::min(endIndex, length);
    return {begin, end};
}

void TextField::splitRunAt(int index)
{
    for (std::size_t i = 0; i < _runs.size(); ++i)
    {
        FormatRun& run = _runs[i];
        // An index on a run's border, or at either end of the text, needs no split.
        if (run.begin < index && index < run.end)
        {
            FormatRun tail{index, run.end, run.format};
            // run refers into the vector and the insert may move its storage, so the run is
            // shortened first and not touched afterwards.
            run.end = index;
            _runs.insert(_runs.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(tail));
            return;
        }
    }
}

void TextField::mergeRuns()
{
    // Compacts in place: out is the last run kept, i the one looked at. Equal neighbours extend
    // the kept run, so [0, 2) and [2, 5) with one format become [0, 5).
    std::size_t out = 0;
    for (std::size_t i = 1; i < _runs.size(); ++i)
    {
        if (_runs[i].format == _runs[out].format)
            _runs[out].end = _runs[i].end;
        // A self-move would empty the run's strings (its font among them).
        else if (++out != i)
            _runs[out] = std::move(_runs[i]);
    }
    // out is 0 for no runs as well, so without this test an empty text would gain a run.
    if (!_runs.empty())
        _runs.resize(out + 1);
}

void TextField::setTextFormat(const TextFormat& format, int beginIndex, int endIndex)
{
    const auto [begin, end] = clampRange(beginIndex, endIndex);
    if (begin >= end)
        return;
    // After both splits each run lies wholly inside or wholly outside the range. One run [0, 10)
    // and the range [3, 6) give [0, 3), [3, 6) and [6, 10), and only the middle one takes the
    // format.
    splitRunAt(begin);
    splitRunAt(end);
    for (FormatRun& run : _runs)
        if (run.begin >= begin && run.end <= end)
            run.format.merge(format);
    mergeRuns();
    invalidateLayout();
}

TextFormat TextField::getTextFormat(int beginIndex, int endIndex) const
{
    auto [begin, end] = clampRange(beginIndex, endIndex);
    if (_runs.empty())
        return _defaultFormat;
    if (begin >= end)
    {
        // An empty range moves onto one code point, at the end of the text the last one: (3, 3) in
        // a text of 3 reads [2, 3).
        begin = std::min(begin, static_cast<int>(_codePoints.size()) - 1);
        end = begin + 1;
    }
    std::optional<TextFormat> shared;
    for (const FormatRun& run : _runs)
    {
        if (run.end <= begin || run.begin >= end)
            continue;
        if (shared)
            shared->intersect(run.format);
        else
            shared = run.format;
    }
    return shared.value_or(_defaultFormat);
}

std::uint32_t TextField::get_textColor() const
{
    return _defaultFormat.color.value_or(0);
}

void TextField::set_textColor(std::uint32_t rgb)
{
    _defaultFormat.color = rgb & 0xFFFFFF;
    for (FormatRun& run : _runs)
        run.format.color = rgb & 0xFFFFFF;
    // Runs that differed only in colour are equal now.
    mergeRuns();
    // The layout styles hold copies of the colour, so they must be rebuilt even though the text is
    // the same.
    invalidateLayout();
}

double TextField::get_width()
{
    return boxWidth() * std::fabs(get_scaleX());
}

void TextField::set_width(double value)
{
    value = std::max(0.0, finiteOr(value, 0.0));
    if (value == _width)
        return;
    _width = value;
    invalidateLayout();
}

double TextField::get_height()
{
    return boxHeight() * std::fabs(get_scaleY());
}

void TextField::set_height(double value)
{
    value = std::max(0.0, finiteOr(value, 0.0));
    if (value == _height)
        return;
    _height = value;
    // The height is not passed to the layout, so only the pixels go stale.
    _pixelsDirty = true;
}

void TextField::set_autoSize(TextFieldAutoSize value)
{
    if (value == _autoSize)
        return;
    _autoSize = value;
    invalidateLayout();
}

void TextField::set_wordWrap(bool value)
{
    if (value == _wordWrap)
        return;
    _wordWrap = value;
    invalidateLayout();
}

void TextField::set_multiline(bool value)
{
    if (value == _multiline)
        return;
    _multiline = value;
    invalidateLayout();
}

double TextField::get_textWidth()
{
    updateLayout();
    return _layout.textWidth();
}

double TextField::get_textHeight()
{
    updateLayout();
    return _layout.textHeight();
}

int TextField::get_numLines()
{
    updateLayout();
    return static_cast<int>(_layout.lines().size());
}

TextLineMetrics TextField::getLineMetrics(int lineIndex)
{
    updateLayout();
    const auto& lines = _layout.lines();
    if (lineIndex < 0 || static_cast<std::size_t>(lineIndex) >= lines.size())
        throw core::Error("TextField.getLineMetrics: line " + std::to_string(lineIndex) + " is out of range (" +
                          std::to_string(lines.size()) + " lines)");
    const LayoutLine& line = lines[static_cast<std::size_t>(lineIndex)];
    return {line.x, line.width, line.ascent + line.descent + line.leading, line.ascent, line.descent, line.leading};
}

double TextField::boxWidth()
{
    updateLayout();
    return _layout.fieldWidth();
}

double TextField::boxHeight()
{
    if (_autoSize == TextFieldAutoSize::NONE)
        return _height;
    updateLayout();
    return _layout.textHeight() + 2 * TextLayout::GUTTER;
}

void TextField::invalidateLayout()
{
    _layoutDirty = true;
    _pixelsDirty = true;
}

LayoutStyle TextField::styleOf(const TextFormat& format) const
{
    auto& library = FontLibrary::instance();
    LayoutStyle style;
    style.face = format.font ? library.resolve(*format.font) : library.defaultFace();
    style.size = std::max(0.0, finiteOr(format.size.value_or(12), 0.0));
    style.color = format.color.value_or(0) & 0xFFFFFF;
    style.bold = format.bold.value_or(false);
    style.italic = format.italic.value_or(false);
    style.underline = format.underline.value_or(false);
    style.letterSpacing = finiteOr(format.letterSpacing.value_or(0), 0.0);
    style.leading = finiteOr(format.leading.value_or(0), 0.0);
    style.align = alignOf(format.align);
    return style;
}

void TextField::updateLayout()
{
    // A new font generation makes the layout stale without any setter of this field having run.
    const std::uint64_t generation = FontLibrary::instance().generation();
    if (!_layoutDirty && generation == _fontGeneration)
        return;
    _fontGeneration = generation;
    _styles.clear();
    _charStyles.assign(_codePoints.size(), 0);
    for (const FormatRun& run : _runs)
    {
        const int index = static_cast<int>(_styles.size());
        _styles.push_back(styleOf(run.format));
        std::fill(_charStyles.begin() + run.begin, _charStyles.begin() + run.end, index);
    }
    // The default style comes after the runs' styles, so an empty text, which has no run, still
    // has a style to be measured in.
    const int emptyStyle = static_cast<int>(_styles.size());
    _styles.push_back(styleOf(_defaultFormat));

    TextLayout::Box box;
    box.width = _width;
    box.wordWrap = _wordWrap;
    box.multiline = _multiline;
    box.autoWidth = _autoSize != TextFieldAutoSize::NONE;
    _layout.layout(_codePoints, _styles, _charStyles, emptyStyle, box);
    _layoutDirty = false;
    _pixelsDirty = true;
}

BitmapData* TextField::contentBitmap()
{
    // Measured before the dirty flag is tested, because this may run the layout, which raises that
    // flag.
    const double width = boxWidth();
    const double height = boxHeight();
    // A bitmap with a zero side is kept as well, so an empty box answers nullptr again without new
    // work.
    if (!_pixelsDirty && _content)
        return _content->get_width() > 0 && _content->get_height() > 0 ? _content.get() : nullptr;
    const BitmapSize size = boundBitmap(std::ceil(width), std::ceil(height));
    const int pixelWidth = size.width;
    const int pixelHeight = size.height;
    if (!_content || _content->get_width() != pixelWidth || _content->get_height() != pixelHeight)
        _content = std::make_shared<BitmapData>(pixelWidth, pixelHeight, true, 0u);
    else
        _content->fillRect(_content->get_rect(), 0);
    _pixelsDirty = false;
    if (pixelWidth <= 0 || pixelHeight <= 0)
        return nullptr;
    const std::span<std::uint32_t> pixels = _content->editPixels();
    const PixelView view{pixels.data(), pixelWidth, pixelHeight, pixelWidth};
    // The area drawn is the box, not the rounded bitmap: a width of 100.5 gets 101 pixels but a
    // placement 100.5 wide. Past the caps, the bitmap's size limits it.
    drawTextLayout(_layout, view,
                   TextPlacement{0, 0, std::min(width, static_cast<double>(pixelWidth)),
                                 std::min(height, static_cast<double>(pixelHeight))});
    return _content.get();
}

TextField::BitmapSize TextField::boundBitmap(double width, double height)
{
    // The cap comes before the cast, since converting a double beyond int's range is undefined.
    // NaN fails the comparison and gives 0.
    const auto side = [](double pixels)
    { return pixels >= 1 ? static_cast<int>(std::min(pixels, double{MAX_BITMAP_SIDE})) : 0; };
    BitmapSize size{side(width), side(height)};
    // The width is kept and the rows give way: 4096 x 4096 becomes 4096 x 2025, as 8294400 / 4096
    // = 2025. The test also keeps a zero width out of the division.
    if (size.width > 0)
        size.height = static_cast<int>(std::min<std::int64_t>(size.height, MAX_BITMAP_PIXELS / size.width));
    return size;
}

std::optional<Rectangle> TextField::contentBounds()
{
    return Rectangle{0, 0, boxWidth(), boxHeight()};
}
} // namespace kit
