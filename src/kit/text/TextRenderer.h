// Draws a text layout into 32-bit ARGB pixels (not premultiplied) on the CPU: glyph coverage blended
// "over" in each style's colour. Kit-internal; nothing here calls GL.
#pragma once
#include <cstdint>

namespace kit
{
class TextLayout;

/// Pixels someone else owns: row-major ARGB, stride in pixels.
struct PixelView
{
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

/// Where a layout lands in the pixels: its field's origin and the field box that clips it.
struct TextPlacement
{
    double x = 0; // field origin in pixel coordinates
    double y = 0;
    double clipWidth = 0; // the field's box from its origin; nothing is drawn outside it
    double clipHeight = 0;
};

/// Blends every glyph and underline of the layout into the pixels. Glyph origins snap to whole
/// pixels (floor(x + 0.5)), so the same layout always gives the same pixels.
void drawTextLayout(const TextLayout& layout, const PixelView& target, const TextPlacement& placement);

/// One pixel blended "over": colour 0xRRGGBB at coverage 0..255 onto ARGB, exact in integers.
[[nodiscard]] std::uint32_t blendOver(std::uint32_t dst, std::uint32_t rgb, std::uint32_t coverage);
} // namespace kit
