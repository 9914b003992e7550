/*
 * Blends and rasterises straight ARGB pixels on the CPU. drawImage and fillTriangle walk the
 * target pixels inside a clip box, map each pixel centre back to a source position, sample there,
 * tint the sample with transformColor and hand it to writePixel, which blends it into the target
 * through blendPixel. Filtering and the special blend modes go through premultiplied doubles,
 * while plain source-over stays in integers. Nothing checks bounds at the moment of writing, so
 * the clip box passed in must lie within the target, as those from clipBoxOf and fullBox do.
 */
#include "kit/PixelOps.h"

#include "kit/KitMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kit::detail
{
namespace
{
inline std::uint32_t chan(std::uint32_t argb, int shift)
{
    return (argb >> shift) & 0xFFu;
}
inline std::uint32_t pack(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return a << 24 | r << 16 | g << 8 | b;
}

// Channels in 0..1 with colour already multiplied by alpha, so a transparent pixel's hidden colour
// adds nothing when samples are mixed.
struct Premul
{
    double r = 0, g = 0, b = 0, a = 0;
};
Premul toPremul(std::uint32_t argb)
{
    const double a = chan(argb, 24) / 255.0;
    return Premul{chan(argb, 16) / 255.0 * a, chan(argb, 8) / 255.0 * a, chan(argb, 0) / 255.0 * a, a};
}
std::uint32_t fromPremul(Premul p)
{
    const double a = std::clamp(p.a, 0.0, 1.0);
    const auto alphaByte = static_cast<std::uint32_t>(std::floor(a * 255.0 + 0.5));
    // An alpha that rounds to zero becomes fully clear black; returning here also keeps the
    // division by a below from meeting zero.
    if (alphaByte == 0)
        return 0;
    const auto c = [&](double v)
    {
        // Colour may exceed alpha after blending: 0.6 at alpha 0.5 gives 1.2, held to 1.
        const double s = std::clamp(v / a, 0.0, 1.0);
        return static_cast<std::uint32_t>(std::floor(s * 255.0 + 0.5));
    };
    return pack(alphaByte, c(p.r), c(p.g), c(p.b));
}

// Clears the nearly-integer noise of turned matrices so nearest sampling hits the intended pixel.
inline double snap(double v)
{
    // For example 2.9999999999 becomes 3, where a plain floor would pick texel 2.
    const double r = std::round(v);
    return std::abs(v - r) < 1e-9 ? r : v;
}

// Positions outside the bitmap read as transparent, not as the nearest edge pixel.
std::uint32_t sampleNearest(const PixelSource& s, double x, double y)
{
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    if (ix < 0 || iy < 0 || ix >= s.width || iy >= s.height)
        return 0;
    return s.pixels[static_cast<std::size_t>(iy) * static_cast<std::size_t>(s.width) + static_cast<std::size_t>(ix)];
}

// Bilinear in premultiplied space, coordinates clamped to [lo, hi) of the part being drawn.
std::uint32_t sampleBilinear(const PixelSource& s, double x, double y, int loX, int loY, int hiX, int hiY)
{
    // Texel centres lie at half coordinates: x = 2.5 gives fx = 2 and tx = 0, texel 2 alone, while
    // x = 3 gives fx = 2.5, an even mix of texels 2 and 3.
    const double fx = x - 0.5, fy = y - 0.5;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const double tx = fx - x0, ty = fy - y0;
    const auto at = [&](int px, int py)
    {
        // Neighbours beyond the drawn part repeat its edge texel, so adjacent pictures in a shared
        // bitmap do not bleed in.
        px = std::clamp(px, loX, hiX - 1);
        py = std::clamp(py, loY, hiY - 1);
        return toPremul(
            s.pixels[static_cast<std::size_t>(py) * static_cast<std::size_t>(s.width) + static_cast<std::size_t>(px)]);
    };
    const Premul p00 = at(x0, y0), p10 = at(x0 + 1, y0), p01 = at(x0, y0 + 1), p11 = at(x0 + 1, y0 + 1);
    const auto mix = [&](double a, double b, double c, double d)
    { return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty; };
    return fromPremul(Premul{mix(p00.r, p10.r, p01.r, p11.r), mix(p00.g, p10.g, p01.g, p11.g),
                             mix(p00.b, p10.b, p01.b, p11.b), mix(p00.a, p10.a, p01.a, p11.a)});
}

// The caller guarantees that x and y lie inside the target; the index is used unchecked.
inline void writePixel(const PixelTarget& t, int x, int y, std::uint32_t src, BlendMode mode)
{
    std::uint32_t& d =
        t.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width) + static_cast<std::size_t>(x)];
    std::uint32_t out = blendPixel(mode, src, d);
    // Blending may have lowered the alpha, so it is forced back to 255 after the blend.
    if (t.opaque)
        out |= 0xFF000000u;
    d = out;
}
} // namespace

// Integer source-over that divides the weighted colours by the combined coverage, since the result
// is straight too. Half-transparent red 0x80FF0000 over opaque black has sa = 128 and outA255 =
// 65025, giving alpha 255 and red 8323200 / 65025 = 128, so 0xFF800000.
std::uint32_t blendOver(std::uint32_t src, std::uint32_t dst)
{
    const std::uint32_t sa = chan(src, 24);
    if (sa == 255)
        return src;
    // Besides saving work, this leaves sa at least 1 below, so outA255 is at least 255 and can be
    // divided by.
    if (sa == 0)
        return dst;
    const std::uint32_t da = chan(dst, 24);
    // Alpha times 255, kept exact so each channel divides by the true coverage.
    const std::uint32_t outA255 = sa * 255 + da * (255 - sa);
    const std::uint32_t outA = (outA255 + 127) / 255;
    const auto c = [&](int shift)
    {
        const std::uint64_t num = static_cast<std::uint64_t>(chan(src, shift)) * sa * 255 +
                                  static_cast<std::uint64_t>(chan(dst, shift)) * da * (255 - sa);
        // Adding half the divisor rounds to nearest; doubling both sides keeps that half exact in
        // integers.
        return static_cast<std::uint32_t>((2 * num + outA255) / (2 * static_cast<std::uint64_t>(outA255)));
    };
    return pack(outA, c(16), c(8), c(0));
}

// The first switch sends modes without a formula of their own to blendOver; the second handles the
// remaining four on premultiplied values.
std::uint32_t blendPixel(BlendMode mode, std::uint32_t src, std::uint32_t dst)
{
    switch (mode)
    {
    case BlendMode::ADD:
    case BlendMode::MULTIPLY:
    case BlendMode::SCREEN:
    case BlendMode::SUBTRACT:
        break;
    default:
        return blendOver(src, dst);
    }
    // A clear source changes nothing in these modes. Returning dst keeps its exact bits, where the
    // trip through premultiplied form would erase the colour of a pixel with alpha 0.
    if (chan(src, 24) == 0)
        return dst;
    const Premul s = toPremul(src), d = toPremul(dst);
    Premul o;
    switch (mode)
    {
    case BlendMode::ADD:
        o = Premul{std::min(1.0, s.r + d.r), std::min(1.0, s.g + d.g), std::min(1.0, s.b + d.b),
                   std::min(1.0, s.a + d.a)};
        break;
    case BlendMode::MULTIPLY:
        // The source's uncovered share lets dst through: black at alpha 0.5 leaves d.r * 0.5, half
        // the brightness. Coverage stays that of dst.
        o = Premul{s.r * d.r + d.r * (1 - s.a), s.g * d.g + d.g * (1 - s.a), s.b * d.b + d.b * (1 - s.a), d.a};
        break;
    case BlendMode::SCREEN:
        // Same as 1 - (1 - s)(1 - d): 0.5 over 0.5 gives 0.75, so the result never passes 1.
        o = Premul{s.r + d.r * (1 - s.r), s.g + d.g * (1 - s.g), s.b + d.b * (1 - s.b), s.a + d.a * (1 - s.a)};
        break;
    default: // SUBTRACT: the colour is taken away, the coverage stays
        o = Premul{std::max(0.0, d.r - s.r), std::max(0.0, d.g - s.g), std::max(0.0, d.b - s.b), d.a};
        break;
    }
    return fromPremul(o);
}

// Works on straight channels with offsets in byte units: 200 with multiplier 0.5 and offset 10
// becomes 110. Alpha goes through the same formula independently of the colours.
std::uint32_t transformColor(std::uint32_t argb, const ColorTransform& ct)
{
    const auto c = [](std::uint32_t v, double m, double o)
    { return static_cast<std::uint32_t>(clampByte(static_cast<double>(v) * m + o)); };
    return pack(c(chan(argb, 24), ct.alphaMultiplier, ct.alphaOffset),
                c(chan(argb, 16), ct.redMultiplier, ct.redOffset), c(chan(argb, 8), ct.greenMultiplier, ct.greenOffset),
                c(chan(argb, 0), ct.blueMultiplier, ct.blueOffset));
}

ClipBox clipBoxOf(const PixelTarget& target, double x, double y, double width, double height)
{
    // The far edges are converted from x + width and y + height, not from a rounded size, so
    // rectangles that share an edge value share the pixel boundary.
    ClipBox b{pixelEdge(x), pixelEdge(y), pixelEdge(x + width), pixelEdge(y + height)};
    b.x0 = std::max(b.x0, 0);
    b.y0 = std::max(b.y0, 0);
    b.x1 = std::min(b.x1, target.width);
    b.y1 = std::min(b.y1, target.height);
    // A rectangle beyond the target comes out inverted, such as x0 = 120 and x1 = 100, which
    // isEmpty reports as empty.
    return b;
}

ClipBox fullBox(const PixelTarget& target)
{
    return ClipBox{0, 0, target.width, target.height};
}

// Runs backwards from target to source: it bounds the transformed part, then looks up a source
// position for each pixel in that box, so scaling or turning leaves no holes.
void drawImage(const PixelTarget& target, const PixelSource& source, double sx, double sy, double sw, double sh,
               const Matrix& srcToTarget, const ColorTransform* transform, BlendMode mode, const ClipBox& clip,
               bool smoothing)
{
    // Written as !(sw > 0) so that a NaN size is refused as well.
    if (!source.pixels || !target.pixels || clip.isEmpty() || !(sw > 0) || !(sh > 0))
        return;
    // The source part, clipped to the source bitmap.
    const double partX0 = std::max(sx, 0.0), partY0 = std::max(sy, 0.0);
    // Trimming the part does not shift the picture, because the matrix maps source coordinates: sx
    // = -2 with sw = 5 leaves texels 0 to 3 where they were.
    const double partX1 = std::min(sx + sw, static_cast<double>(source.width));
    const double partY1 = std::min(sy + sh, static_cast<double>(source.height));
    if (partX1 <= partX0 || partY1 <= partY0)
        return;
    Matrix inv = srcToTarget;
    if (!inv.invert())
        return;
    // Target box covering the transformed part.
    // Infinite starts: corners that are all NaN leave them so, and the finiteness check below refuses them.
    constexpr double INF = std::numeric_limits<double>::infinity();
    double minX = INF, minY = INF, maxX = -INF, maxY = -INF;
    // All four corners are needed, as a turn or flip can make a different one the extreme.
    const double cx[4] = {partX0, partX1, partX0, partX1}, cy[4] = {partY0, partY0, partY1, partY1};
    for (int i = 0; i < 4; ++i)
    {
        const double px = srcToTarget.transformX(cx[i], cy[i]), py = srcToTarget.transformY(cx[i], cy[i]);
        minX = std::min(minX, px);
        maxX = std::max(maxX, px);
        minY = std::min(minY, py);
        maxY = std::max(maxY, py);
    }
    if (!std::isfinite(minX) || !std::isfinite(minY) || !std::isfinite(maxX) || !std::isfinite(maxY))
        return;
    // Clamped into the clip while still doubles, so far-off boxes never overflow the conversion.
    const auto within = [](double v, int lo, int hi)
    { return static_cast<int>(std::clamp(v, static_cast<double>(lo), static_cast<double>(hi))); };
    // Rounded outwards so no candidate pixel is missed; the test on u and v makes the final
    // choice. The clamp needs lo <= hi, which the earlier isEmpty check ensures.
    const int x0 = within(std::floor(minX), clip.x0, clip.x1);
    const int y0 = within(std::floor(minY), clip.y0, clip.y1);
    const int x1 = within(std::ceil(maxX), clip.x0, clip.x1);
    const int y1 = within(std::ceil(maxY), clip.y0, clip.y1);
    if (!smoothing && srcToTarget.a == 1 && srcToTarget.b == 0 && srcToTarget.c == 0 && srcToTarget.d == 1 &&
        srcToTarget.tx == std::floor(srcToTarget.tx) && srcToTarget.ty == std::floor(srcToTarget.ty) &&
        std::abs(srcToTarget.tx) < 1e9 && std::abs(srcToTarget.ty) < 1e9)
    {
        // A whole-pixel move (text, copies) maps every target pixel to one source pixel: the same samples as
        // below without inverting and snapping per pixel.
        const double dx = srcToTarget.tx, dy = srcToTarget.ty;
        // Target pixels whose centres fall inside the source part: u = x + 0.5 - dx in [partX0, partX1).
        const int fromX = std::max(x0, static_cast<int>(std::ceil(partX0 - 0.5 + dx)));
        // With a part from 0 to 3 and dx = 5, the range runs from ceil(4.5) = 5 to ceil(7.5) = 8,
        // so pixels 5, 6 and 7 read texels 0, 1 and 2.
        const int toX = std::min(x1, static_cast<int>(std::ceil(partX1 - 0.5 + dx)));
        const int fromY = std::max(y0, static_cast<int>(std::ceil(partY0 - 0.5 + dy)));
        const int toY = std::min(y1, static_cast<int>(std::ceil(partY1 - 0.5 + dy)));
        const int shiftX = static_cast<int>(dx), shiftY = static_cast<int>(dy);
        for (int y = fromY; y < toY; ++y)
        {
            // The part was trimmed to the source, so y - shiftY is a valid row and never negative
            // when cast to an unsigned size.
            const std::uint32_t* row = source.pixels + static_cast<std::size_t>(y - shiftY) *
                                                           static_cast<std::size_t>(source.width);
            for (int x = fromX; x < toX; ++x)
            {
                std::uint32_t c = row[x - shiftX];
                if (transform)
                    c = transformColor(c, *transform);
                writePixel(target, x, y, c, mode);
            }
        }
        return;
    }
    // Whole texels touched by a fractional part, as limits for bilinear neighbours: an end at 2.5
    // still allows texel 2.
    const int loX = static_cast<int>(std::floor(partX0)), loY = static_cast<int>(std::floor(partY0));
    const int hiX = static_cast<int>(std::ceil(partX1)), hiY = static_cast<int>(std::ceil(partY1));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            const double px = x + 0.5, py = y + 0.5;
            const double u = snap(inv.transformX(px, py)), v = snap(inv.transformY(px, py));
            // The far edges are excluded, so parts meeting at an edge do not both draw a pixel
            // whose centre maps onto it.
            if (u < partX0 || v < partY0 || u >= partX1 || v >= partY1)
                continue;
            std::uint32_t c =
                smoothing ? sampleBilinear(source, u, v, loX, loY, hiX, hiY) : sampleNearest(source, u, v);
            if (transform)
                c = transformColor(c, *transform);
            writePixel(target, x, y, c, mode);
        }
}

// Tests each pixel centre in the clipped bounding box by its three vertex weights, which then also
// interpolate texture coordinates and tint.
void fillTriangle(const PixelTarget& target, const PixelSource& source, bool repeat, bool smoothing,
                  const RasterVertex& v0, const RasterVertex& v1, const RasterVertex& v2, BlendMode mode,
                  const ClipBox& clip)
{
    // Twice the signed area. Zero means a degenerate triangle; dividing by the sign as well makes
    // the weights positive inside for either winding.
    const double area = (v1.x - v0.x) * (v2.y - v0.y) - (v2.x - v0.x) * (v1.y - v0.y);
    if (area == 0 || !std::isfinite(area) || clip.isEmpty())
        return;
    const int x0 = std::max(clip.x0, static_cast<int>(std::floor(std::min({v0.x, v1.x, v2.x}))));
    const int y0 = std::max(clip.y0, static_cast<int>(std::floor(std::min({v0.y, v1.y, v2.y}))));
    const int x1 = std::min(clip.x1, static_cast<int>(std::ceil(std::max({v0.x, v1.x, v2.x}))));
    const int y1 = std::min(clip.y1, static_cast<int>(std::ceil(std::max({v0.y, v1.y, v2.y}))));
    const bool textured = source.pixels && source.width > 0 && source.height > 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            const double px = x + 0.5, py = y + 0.5;
            // Each weight is the share of the area opposite its vertex. For (0,0), (4,0), (0,4)
            // the area is 16, and the centre (0.5, 0.5) gets 0.75, 0.125 and 0.125.
            const double w0 = ((v1.x - px) * (v2.y - py) - (v2.x - px) * (v1.y - py)) / area;
            const double w1 = ((v2.x - px) * (v0.y - py) - (v0.x - px) * (v2.y - py)) / area;
            const double w2 = 1 - w0 - w1;
            if (w0 < 0 || w1 < 0 || w2 < 0)
                continue;
            const auto lerp = [&](double a, double b, double c) { return a * w0 + b * w1 + c * w2; };
            // White leaves the interpolated vertex colour unchanged when there is no texture.
            std::uint32_t texel = 0xFFFFFFFFu;
            if (textured)
            {
                double u = lerp(v0.u, v1.u, v2.u), v = lerp(v0.v, v1.v, v2.v);
                if (repeat)
                {
                    // fmod keeps the sign, hence the correction below: with width 8, u = -3 stays
                    // -3 and then becomes 5.
                    u = std::fmod(u, source.width);
                    v = std::fmod(v, source.height);
                    if (u < 0)
                        u += source.width;
                    if (v < 0)
                        v += source.height;
                }
                // Nearest sampling returns clear at u equal to the width, so the coordinate is
                // held just inside: 8 in a width of 8 reads texel 7. Bilinear sampling clamps for
                // itself.
                texel = smoothing ? sampleBilinear(source, u, v, 0, 0, source.width, source.height)
                                  : sampleNearest(source, std::min(u, source.width - 1e-9),
                                                  std::min(v, source.height - 1e-9));
            }
            const ColorTransform tint(lerp(v0.r, v1.r, v2.r), lerp(v0.g, v1.g, v2.g), lerp(v0.b, v1.b, v2.b),
                                      lerp(v0.a, v1.a, v2.a));
            writePixel(target, x, y, transformColor(texel, tint), mode);
        }
}
} // namespace kit::detail
