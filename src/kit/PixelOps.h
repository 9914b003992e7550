// Kit-internal CPU pixel operations on straight (not premultiplied) ARGB: blending, affine bitmap drawing
// and triangle filling. BitmapData and the CPU side of display-object drawing share them; nothing here calls GL.
#pragma once
#include "kit/BlendMode.h"
#include "kit/ColorTransform.h"
#include "kit/Matrix.h"

#include <cstdint>

namespace kit::detail
{
/// A bitmap being written.
struct PixelTarget
{
    std::uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    bool opaque = false; // alpha stays 0xFF
};

/// A bitmap being read.
struct PixelSource
{
    const std::uint32_t* pixels = nullptr;
    int width = 0, height = 0;
};

/// Pixels whose centres lie in [x0, x1) x [y0, y1).
struct ClipBox
{
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    [[nodiscard]] bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
};

/// src over dst in straight ARGB, rounded to nearest.
[[nodiscard]] std::uint32_t blendOver(std::uint32_t src, std::uint32_t dst);
/// src combined with dst by mode (modes other than NORMAL, ADD, MULTIPLY, SCREEN, SUBTRACT act as NORMAL).
[[nodiscard]] std::uint32_t blendPixel(BlendMode mode, std::uint32_t src, std::uint32_t dst);
/// clamp(channel * multiplier + offset, 0, 255), truncated, for each channel.
[[nodiscard]] std::uint32_t transformColor(std::uint32_t argb, const ColorTransform& ct);
/// The clip rectangle in pixel centres, intersected with the target.
[[nodiscard]] ClipBox clipBoxOf(const PixelTarget& target, double x, double y, double width, double height);
[[nodiscard]] ClipBox fullBox(const PixelTarget& target);

/// Draws the part (sx, sy, sw, sh) of source through srcToTarget (source pixel space to target), sampling at
/// pixel centres: nearest without smoothing, bilinear with it. transform may be nullptr.
void drawImage(const PixelTarget& target, const PixelSource& source, double sx, double sy, double sw, double sh,
               const Matrix& srcToTarget, const ColorTransform* transform, BlendMode mode, const ClipBox& clip,
               bool smoothing);

/// One vertex of a CPU triangle: position in target pixels, texture coordinate in source pixels, and a
/// straight colour multiplier (r, g, b, a in 0..1, unclamped above).
struct RasterVertex
{
    double x = 0, y = 0, u = 0, v = 0;
    double r = 1, g = 1, b = 1, a = 1;
};

/// Fills a triangle, textured from source when it has pixels (repeat wraps the coordinates) or with the
/// vertex colours alone, blended by mode. Pixel centres inside the triangle are covered.
void fillTriangle(const PixelTarget& target, const PixelSource& source, bool repeat, bool smoothing,
                  const RasterVertex& v0, const RasterVertex& v1, const RasterVertex& v2, BlendMode mode,
                  const ClipBox& clip);
} // namespace kit::detail
