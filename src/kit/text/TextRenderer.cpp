/*
 * Draws a finished layout by blending each glyph's coverage in its style's colour, then filling
 * the underlines over the glyphs. Positions are moved by the placement and snapped to whole
 * pixels, and both kinds of drawing are cut to one clip rectangle inside the target. Pixels change
 * only through blendOver, which keeps the target's alpha unpremultiplied.
 */
#include "kit/text/TextRenderer.h"

#include "kit/text/FontFace.h"
#include "kit/text/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace kit
{
namespace
{
// Halves go up on both sides of zero, 2.5 to 3 and -2.5 to -2, so moving a layout by whole pixels
// does not change its rounding.
int snap(double value)
{
    return static_cast<int>(std::floor(value + 0.5));
}

struct Clip
{
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

void fillRect(const PixelView& target, const Clip& clip, int x0, int y0, int x1, int y1, std::uint32_t rgb)
{
    x0 = std::max(x0, clip.x0);
    y0 = std::max(y0, clip.y0);
    x1 = std::min(x1, clip.x1);
    y1 = std::min(y1, clip.y1);
    for (int y = y0; y < y1; ++y)
    {
        std::uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.stride;
        for (int x = x0; x < x1; ++x)
            row[x] = blendOver(row[x], rgb, 255);
    }
}
} // namespace

std::uint32_t blendOver(std::uint32_t dst, std::uint32_t rgb, std::uint32_t coverage)
{
    rgb &= 0xFFFFFF;
    if (coverage == 0)
        return dst;
    const std::uint32_t dstAlpha = dst >> 24;
    // Both cases equal what the formula below would give, without the division. Coverage above 255
    // must stop here, because 255 - coverage would wrap round.
    if (coverage >= 255 || dstAlpha == 0)
        return std::min(coverage, 255u) << 24 | rgb;
    // Unpremultiplied "over", in units of 1/(255*255) so every step stays an exact integer.
    const std::uint32_t rest = dstAlpha * (255 - coverage);
    // Cannot be 0, as coverage is at least 1 here. Black at coverage 128 on opaque white gives
    // rest 32385 and a sum of 65025, so alpha stays 255 and each channel becomes 127.
    const std::uint32_t alpha255 = coverage * 255 + rest;
    std::uint32_t out = ((alpha255 + 127) / 255) << 24;
    for (int shift = 0; shift <= 16; shift += 8)
    {
        const std::uint32_t source = rgb >> shift & 0xFF;
        const std::uint32_t under = dst >> shift & 0xFF;
        const std::uint32_t channel = (source * coverage * 255 + under * rest + alpha255 / 2) / alpha255;
        out |= channel << shift;
    }
    return out;
}

void drawTextLayout(const TextLayout& layout, const PixelView& target, const TextPlacement& placement)
{
    if (target.pixels == nullptr)
        return;
    Clip clip;
    // Rounding inwards keeps only pixels wholly inside the field: x 10.4 with width 20 gives
    // columns 11 to 29, as the end is exclusive.
    clip.x0 = std::max(0, static_cast<int>(std::ceil(placement.x)));
    clip.y0 = std::max(0, static_cast<int>(std::ceil(placement.y)));
    clip.x1 = std::min(target.width, static_cast<int>(std::floor(placement.x + placement.clipWidth)));
    clip.y1 = std::min(target.height, static_cast<int>(std::floor(placement.y + placement.clipHeight)));
    if (clip.x0 >= clip.x1 || clip.y0 >= clip.y1)
        return;

    const auto& styles = layout.styles();
    for (const LayoutGlyph& glyph : layout.glyphs())
    {
        const LayoutStyle& style = styles[static_cast<std::size_t>(glyph.style)];
        if (!style.face)
            continue;
        // Weight and slant are imitated only when the face does not already have them, or they
        // would be applied twice.
        const bool emboldened = style.bold && !style.face->isBold();
        const bool slanted = style.italic && !style.face->isItalic();
        const GlyphBitmap& bitmap = style.face->rasterise(glyph.glyph, style.size, emboldened, slanted);
        if (bitmap.width == 0 || bitmap.height == 0)
            continue;
        const int left = snap(placement.x + glyph.x) + bitmap.left;
        // The bitmap's top counts upwards from the baseline while rows count downwards: baseline
        // 40 and top 9 start at row 31.
        const int top = snap(placement.y + glyph.baseline) - bitmap.top;
        const int x0 = std::max(left, clip.x0), x1 = std::min(left + bitmap.width, clip.x1);
        const int y0 = std::max(top, clip.y0), y1 = std::min(top + bitmap.height, clip.y1);
        for (int y = y0; y < y1; ++y)
        {
            std::uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.stride;
            // Measured from the unclipped top, so rows cut off above are skipped in the bitmap
            // too.
            const std::uint8_t* coverage = bitmap.coverage.data() + static_cast<std::ptrdiff_t>(y - top) * bitmap.width;
            for (int x = x0; x < x1; ++x)
                if (const std::uint8_t c = coverage[x - left]; c != 0)
                    row[x] = blendOver(row[x], style.color, c);
        }
    }

    for (const LayoutRule& rule : layout.underlines())
    {
        const LayoutStyle& style = styles[static_cast<std::size_t>(rule.style)];
        double offset = style.size * 0.1;
        double thickness = style.size / 20;
        if (style.face)
        {
            offset = style.face->underlineOffsetUnits() * style.size / style.face->unitsPerEm();
            thickness = style.face->underlineThicknessUnits() * style.size / style.face->unitsPerEm();
        }
        const int y0 = snap(placement.y + rule.baseline + offset);
        // Thickness is rounded apart from the position, so it does not vary between lines, and is
        // at least one pixel: size 8 without a face gives 0.4, which would round to nothing.
        const int y1 = y0 + std::max(1, snap(thickness));
        fillRect(target, clip, snap(placement.x + rule.x0), y0, snap(placement.x + rule.x1), y1, style.color);
    }
}
} // namespace kit
