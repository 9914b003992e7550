/*
 * Packs textured quads into one flat float array and hands it to the kit in a single call. addQuad
 * reads graphics and colored as it writes each quad, so both must be set before the first one.
 * position marks the end of the valid floats: addQuad advances it, render draws up to it and reset
 * rewinds it while the storage stays for the next use.
 */
#include "gx/graphics/tile/GxDrawTilesItem.h"

#include "gx/GxG.h"
#include "gx/graphics/GxGraphic.h"
#include "gx/graphics/frames/GxFrame.h"
#include "gx/graphics/tile/GxTilesheet.h"
#include "gx/math/GxRect.h"

#include "kit/BitmapData.h"
#include "kit/ColorTransform.h"
#include "kit/Graphics.h"
#include "kit/Matrix.h"

#include <algorithm>
#include <span>

static_assert(GxDrawTilesItem::QUAD_FLOATS == kit::Graphics::QUAD_FLOATS);

GxDrawTilesItem::GxDrawTilesItem()
{
    type = GxDrawItemType::TILES;
}

void GxDrawTilesItem::addQuad(const GxFrame& frame, const kit::Matrix& matrix, const kit::ColorTransform* transform)
{
    // The reciprocals are taken once per graphic, so later quads of the batch only multiply.
    if (graphics.get() != _scaledFor)
    {
        // Texture coordinates as the renderer took them from the tile sheet's bitmap.
        const kit::BitmapData* image = nullptr;
        if (graphics)
            if (const auto& sheet = graphics->get_tilesheet())
                image = sheet->get_bitmapData().get();
        _inverseWidth = image != nullptr ? 1.0 / image->get_width() : 0;
        _inverseHeight = image != nullptr ? 1.0 / image->get_height() : 0;
        _scaledFor = graphics.get();
    }
    const auto at = static_cast<std::size_t>(position);
    // At least doubling keeps repeated appends cheap: a full array of 64 floats grows to 128, an
    // empty one to 32.
    if (at + QUAD_FLOATS > drawData.size())
        drawData.resize(std::max(drawData.size() * 2, at + QUAD_FLOATS));
    position += QUAD_FLOATS;

    const GxRect* rect = frame.frame;
    const double rx = rect != nullptr ? rect->x : 0, ry = rect != nullptr ? rect->y : 0;
    const double rw = rect != nullptr ? rect->width : 0, rh = rect != nullptr ? rect->height : 0;
    // Pixels become fractions of the bitmap: x 32 and width 32 in a bitmap 256 wide give u0 0.125
    // and u1 0.25.
    const auto u0 = static_cast<float>(rx * _inverseWidth), v0 = static_cast<float>(ry * _inverseHeight);
    const auto u1 = static_cast<float>((rx + rw) * _inverseWidth), v1 = static_cast<float>((ry + rh) * _inverseHeight);

    // The premultiplied tint: alpha held to 0..1, negative multipliers as 0.
    double red = 1, green = 1, blue = 1, alphaValue = 1;
    if (transform != nullptr)
    {
        alphaValue = transform->alphaMultiplier;
        if (colored)
        {
            red = transform->redMultiplier;
            green = transform->greenMultiplier;
            blue = transform->blueMultiplier;
        }
    }
    // Red 0.5 at alpha 0.5 is stored as 0.25. Colour multipliers above 1 are not capped.
    const double a = std::clamp(alphaValue, 0.0, 1.0);
    const auto r = static_cast<float>(std::max(0.0, red) * a), g = static_cast<float>(std::max(0.0, green) * a),
               b = static_cast<float>(std::max(0.0, blue) * a), af = static_cast<float>(a);

    // The frame's two edges as the matrix turns them; the far corner is their sum plus the
    // translation, which saves transforming each corner in full.
    const double ax = matrix.a * rw, bx = matrix.b * rw, cy = matrix.c * rh, dy = matrix.d * rh;
    float* p = drawData.data() + at;
    const auto corner = [&](float* v, double x, double y, float u, float t) {
        v[0] = static_cast<float>(x);
        v[1] = static_cast<float>(y);
        v[2] = u;
        v[3] = t;
        v[4] = r;
        v[5] = g;
        v[6] = b;
        v[7] = af;
    };
    // Corners go row by row: top left, top right, bottom left, bottom right in frame space.
    corner(p, matrix.tx, matrix.ty, u0, v0);
    corner(p + 8, ax + matrix.tx, bx + matrix.ty, u1, v0);
    corner(p + 16, cy + matrix.tx, dy + matrix.ty, u0, v1);
    corner(p + 24, ax + cy + matrix.tx, bx + dy + matrix.ty, u1, v1);
}

void GxDrawTilesItem::render(kit::Graphics& canvasGraphics, bool cameraAntialiasing)
{
    if (!GxG::renderTile || position <= 0 || !graphics)
        return;
    const bool smooth = cameraAntialiasing || antialiasing;
    const std::shared_ptr<kit::Tilesheet>& sheet = graphics->get_tilesheet();
    if (!sheet)
        return;
    // The count, not the array: floats past position are stale ones of an earlier frame.
    canvasGraphics.drawQuads(sheet->get_bitmapData(),
                             std::span<const float>(drawData.data(), static_cast<std::size_t>(position)), smooth,
                             blending);
    ++GxTilesheet::_DRAWCALLS;
}

void GxDrawTilesItem::reset()
{
    GxDrawTypedItem::reset();
    position = 0;
    shader = nullptr;
    // The batch no longer holds the graphic, and a later one could get the same address; clearing
    // the key forces a fresh scale.
    _scaledFor = nullptr;
}

void GxDrawTilesItem::dispose()
{
    GxDrawTypedItem::dispose();
    drawData.clear();
    drawData.shrink_to_fit();
    position = 0;
    shader = nullptr;
    _scaledFor = nullptr;
}
