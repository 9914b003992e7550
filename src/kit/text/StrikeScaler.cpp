#include "kit/text/StrikeScaler.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace kit
{
namespace
{
// The coverage of one pixel of a glyph bitmap FreeType made, 0..255.
int coverageOf(const FT_Bitmap& bitmap, int x, int y)
{
    const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
    switch (bitmap.pixel_mode)
    {
    case FT_PIXEL_MODE_MONO:
        return (row[x >> 3] & (0x80 >> (x & 7))) != 0 ? 255 : 0;
    case FT_PIXEL_MODE_GRAY2:
        return (row[x >> 2] >> (6 - 2 * (x & 3)) & 3) * 85;
    case FT_PIXEL_MODE_GRAY4:
        return (row[x >> 1] >> (4 - 4 * (x & 1)) & 15) * 17;
    default:
    {
        const int grays = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
        return grays == 255 ? row[x] : std::min(255, row[x] * 255 / grays);
    }
    }
}

// Bits a pixel, by mode; 0 for a mode not read.
unsigned bitsOf(unsigned char pixelMode)
{
    switch (pixelMode)
    {
    case FT_PIXEL_MODE_MONO:
        return 1;
    case FT_PIXEL_MODE_GRAY2:
        return 2;
    case FT_PIXEL_MODE_GRAY4:
        return 4;
    case FT_PIXEL_MODE_GRAY:
        return 8;
    default:
        return 0;
    }
}

const char* modeName(unsigned char pixelMode)
{
    switch (pixelMode)
    {
    case FT_PIXEL_MODE_LCD:
        return "LCD";
    case FT_PIXEL_MODE_LCD_V:
        return "vertical LCD";
    case FT_PIXEL_MODE_BGRA:
        return "BGRA colour";
    default:
        return "an unknown";
    }
}

void copy(const FT_Bitmap& bitmap, int left, int top, GlyphBitmap& out)
{
    out.left = left;
    out.top = top;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.coverage.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) +
                         static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(coverageOf(bitmap, x, y));
}

// Every pixel of the strike is a square of ink, which covers each pixel under it by the area they share, as an
// outline of those squares would.
void scaled(const FT_Bitmap& bitmap, int left, int top, double scale, GlyphBitmap& out)
{
    constexpr double EDGE = 1e-9; // an edge that lands on a pixel's border stays on it
    const int width = static_cast<int>(bitmap.width);
    const int height = static_cast<int>(bitmap.rows);
    // x to the right of the pen, y down from the baseline.
    const int x0 = static_cast<int>(std::floor(left * scale + EDGE));
    const int y0 = static_cast<int>(std::floor(-top * scale + EDGE));
    out.left = x0;
    out.top = -y0;
    out.width = static_cast<int>(std::ceil((left + width) * scale - EDGE)) - x0;
    out.height = static_cast<int>(std::ceil((height - top) * scale - EDGE)) - y0;
    // Adds a span of source pixels [from, to) to the cells it covers, scaled, by the length each shares with it.
    const auto spread = [scale](int from, int to, int origin, int cells, auto&& add)
    {
        const double a = from * scale - origin;
        const double b = to * scale - origin;
        for (int cell = std::max(0, static_cast<int>(std::floor(a))); cell < cells && cell < b; ++cell)
            if (const double overlap = std::min(b, cell + 1.0) - std::max(a, double(cell)); overlap > 0)
                add(cell, overlap);
    };
    const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
    const auto columns = static_cast<std::size_t>(out.width);
    std::vector<double> row(columns); // one source row, scaled across
    std::vector<double> sum(static_cast<std::size_t>(out.height) * columns, 0.0);
    for (int y = 0; y < height; ++y)
    {
        std::fill(row.begin(), row.end(), 0.0);
        bool inked = false;
        const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        // A run of pixels alike spreads at once: a large strike costs its runs, not its pixels.
        for (int x = 0; x < width;)
        {
            const int ink = coverageOf(bitmap, x, y);
            int end = x + 1;
            while (end < width)
                if (const unsigned char whole = ink != 0 ? 0xFF : 0x00;
                    mono && end % 8 == 0 && end + 8 <= width && source[end >> 3] == whole)
                    end += 8;
                else if (coverageOf(bitmap, end, y) == ink)
                    ++end;
                else
                    break;
            if (ink != 0)
            {
                inked = true;
                spread(left + x, left + end, x0, out.width,
                       [&](int column, double overlap) { row[static_cast<std::size_t>(column)] += ink * overlap; });
            }
            x = end;
        }
        if (inked)
            spread(y - top, y - top + 1, y0, out.height,
                   [&](int line, double overlap)
                   {
                       double* into = sum.data() + static_cast<std::size_t>(line) * columns;
                       for (std::size_t column = 0; column < columns; ++column)
                           into[column] += row[column] * overlap;
                   });
    }
    out.coverage.resize(sum.size());
    for (std::size_t i = 0; i < sum.size(); ++i)
        out.coverage[i] = static_cast<std::uint8_t>(std::min(255L, std::lround(sum[i])));
}

// Spreads count values each over itself and the reach after it, keeping the most where they overlap: into[j], a
// stride apart, is the most of from[j - reach .. j], for j up to count + reach.
void reachForward(const std::uint8_t* from, int count, std::uint8_t* into, std::size_t intoStride, int reach,
                  std::vector<int>& queue)
{
    // The indices of the window whose values fall from first to last: the first is the window's most.
    const auto value = [from](int i) { return from[static_cast<std::size_t>(i)]; };
    queue.clear();
    std::size_t first = 0;
    for (int j = 0; j < count + reach; ++j)
    {
        if (j < count)
        {
            while (queue.size() > first && value(queue.back()) <= value(j))
                queue.pop_back();
            queue.push_back(j);
        }
        while (first < queue.size() && queue[first] < j - reach)
            ++first;
        into[static_cast<std::size_t>(j) * intoStride] = first < queue.size() ? value(queue[first]) : 0;
    }
}

std::uint8_t& at(GlyphBitmap& glyph, int x, int y)
{
    return glyph
        .coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(glyph.width) + static_cast<std::size_t>(x)];
}
} // namespace

std::string StrikeScaler::faultOf(const FT_Bitmap& bitmap)
{
    const unsigned bits = bitsOf(bitmap.pixel_mode);
    if (bits == 0)
        return std::string("a bitmap of ") + modeName(bitmap.pixel_mode) + " pixels, which are not read";
    if (bitmap.width == 0 || bitmap.rows == 0)
        return {};
    const auto rowBytes = static_cast<unsigned>(std::abs(bitmap.pitch));
    if (bitmap.buffer == nullptr || rowBytes < (bitmap.width * bits + 7) / 8)
        return "a bitmap without its pixels";
    return {};
}

void StrikeScaler::read(const FT_Bitmap& bitmap, int left, int top, double scale, GlyphBitmap& out)
{
    if (scale == 1.0)
        copy(bitmap, left, top, out);
    else
        scaled(bitmap, left, top, scale, out);
}

void StrikeScaler::embolden(double sizePx, GlyphBitmap& glyph)
{
    if (glyph.width == 0 || glyph.height == 0)
        return;
    // A whole pixel at least: the 24th of a small size would round to nothing.
    const int grow = std::max(1, static_cast<int>(std::lround(sizePx / 24)));
    GlyphBitmap out;
    out.left = glyph.left;
    out.top = glyph.top + grow;
    out.width = glyph.width + grow;
    out.height = glyph.height + grow;
    out.coverage.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
    // Each pixel of ink reaches grow pixels right and up, and the most ink over those it reaches is kept: along
    // the rows, then down the columns, each in one pass.
    const auto columns = static_cast<std::size_t>(out.width);
    std::vector<int> queue;
    for (int y = 0; y < glyph.height; ++y)
        reachForward(&at(glyph, 0, y), glyph.width,
                     &out.coverage[(static_cast<std::size_t>(y) + static_cast<std::size_t>(grow)) * columns], 1, grow,
                     queue);
    std::vector<std::uint8_t> column(static_cast<std::size_t>(glyph.height));
    for (std::size_t x = 0; x < columns; ++x)
    {
        for (int y = 0; y < glyph.height; ++y)
            column[static_cast<std::size_t>(y)] =
                out.coverage[(static_cast<std::size_t>(y) + static_cast<std::size_t>(grow)) * columns + x];
        reachForward(column.data(), glyph.height, &out.coverage[x], columns, grow, queue);
    }
    glyph = std::move(out);
}

void StrikeScaler::slant(GlyphBitmap& glyph)
{
    if (glyph.width == 0 || glyph.height == 0)
        return;
    constexpr double LEAN = 0.2; // x += 0.2 y, as the outlines are sheared
    // Each row's middle, above the baseline, moves it; its ink is shared between the two columns it lands across.
    const auto shift = [&glyph](int y) { return LEAN * (glyph.top - y - 0.5); };
    const int least = static_cast<int>(std::floor(shift(glyph.height - 1)));
    const int most = static_cast<int>(std::floor(shift(0)));
    GlyphBitmap out;
    out.left = glyph.left + least;
    out.top = glyph.top;
    out.width = glyph.width + most - least + 1;
    out.height = glyph.height;
    out.coverage.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
    std::vector<double> row(static_cast<std::size_t>(out.width));
    for (int y = 0; y < glyph.height; ++y)
    {
        const double by = shift(y) - least;
        const int whole = static_cast<int>(std::floor(by));
        const double part = by - whole;
        std::fill(row.begin(), row.end(), 0.0);
        for (int x = 0; x < glyph.width; ++x)
        {
            const double ink = at(glyph, x, y);
            row[static_cast<std::size_t>(x + whole)] += ink * (1 - part);
            row[static_cast<std::size_t>(x + whole + 1)] += ink * part;
        }
        for (int x = 0; x < out.width; ++x)
            at(out, x, y) = static_cast<std::uint8_t>(std::min(255L, std::lround(row[static_cast<std::size_t>(x)])));
    }
    glyph = std::move(out);
}
} // namespace kit
