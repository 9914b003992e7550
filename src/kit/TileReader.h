// Kit-internal: reads the tile records of Graphics::drawTiles data, shared by the renderer, the CPU
// rasteriser and bounds. A tile maps its local point (u, v) in [0, w] x [0, h] to (tx + a*u + c*v, ty + b*u + d*v).
#pragma once
#include "kit/BlendMode.h"
#include "kit/Tilesheet.h"

#include <cmath>

namespace kit::detail
{
struct TileQuad
{
    double rx = 0, ry = 0, rw = 0, rh = 0; // source rectangle in pixels of the sheet
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    double red = 1, green = 1, blue = 1, alpha = 1;
};

struct TileLayout
{
    explicit TileLayout(int flags)
        : rect((flags & Tilesheet::TILE_RECT) != 0), origin(rect && (flags & Tilesheet::TILE_ORIGIN) != 0),
          trans((flags & Tilesheet::TILE_TRANS_2x2) != 0), scale(!trans && (flags & Tilesheet::TILE_SCALE) != 0),
          rotation(!trans && (flags & Tilesheet::TILE_ROTATION) != 0), rgb((flags & Tilesheet::TILE_RGB) != 0),
          alpha((flags & Tilesheet::TILE_ALPHA) != 0)
    {
        stride = 2 + (rect ? 4 : 1) + (origin ? 2 : 0) + (scale ? 1 : 0) + (rotation ? 1 : 0) + (trans ? 4 : 0) +
                 (rgb ? 3 : 0) + (alpha ? 1 : 0);
    }
    bool rect, origin, trans, scale, rotation, rgb, alpha;
    int stride = 3;
};

/// The blend a drawTiles or drawTriangles flag word asks for, or fallback when it names none.
inline BlendMode tileBlend(int flags, BlendMode fallback)
{
    if (flags & Tilesheet::TILE_BLEND_ADD)
        return BlendMode::ADD;
    if (flags & Tilesheet::TILE_BLEND_MULTIPLY)
        return BlendMode::MULTIPLY;
    if (flags & Tilesheet::TILE_BLEND_SCREEN)
        return BlendMode::SCREEN;
    if (flags & Tilesheet::TILE_BLEND_SUBTRACT)
        return BlendMode::SUBTRACT;
    return fallback;
}

/// Reads one tile at p (layout.stride values); false when it names no tile of the sheet.
inline bool readTile(const TileLayout& layout, const Tilesheet& sheet, const double* p, TileQuad& q)
{
    const double x = p[0], y = p[1];
    p += 2;
    double ox = 0, oy = 0;
    if (layout.rect)
    {
        q.rx = p[0];
        q.ry = p[1];
        q.rw = p[2];
        q.rh = p[3];
        p += 4;
        if (layout.origin)
        {
            ox = p[0];
            oy = p[1];
            p += 2;
        }
    }
    else
    {
        const double idValue = p[0];
        p += 1;
        if (!(idValue >= 0 && idValue < sheet.get_numTiles()))
            return false;
        const int id = static_cast<int>(idValue);
        const Rectangle r = sheet.getTileRect(id);
        const Point centre = sheet.getTileCenter(id);
        q.rx = r.x;
        q.ry = r.y;
        q.rw = r.width;
        q.rh = r.height;
        ox = centre.x;
        oy = centre.y;
    }
    double s = 1, cs = 1, sn = 0;
    if (layout.scale)
        s = *p++;
    if (layout.rotation)
    {
        const double r = *p++;
        cs = std::cos(r);
        sn = std::sin(r);
    }
    if (layout.trans)
    {
        q.a = p[0];
        q.b = p[1];
        q.c = p[2];
        q.d = p[3];
        p += 4;
    }
    else
    {
        q.a = cs * s;
        q.b = sn * s;
        q.c = -sn * s;
        q.d = cs * s;
    }
    q.tx = x - (q.a * ox + q.c * oy);
    q.ty = y - (q.b * ox + q.d * oy);
    if (layout.rgb)
    {
        q.red = p[0];
        q.green = p[1];
        q.blue = p[2];
        p += 3;
    }
    else
        q.red = q.green = q.blue = 1;
    q.alpha = layout.alpha ? p[0] : 1;
    return q.rw > 0 && q.rh > 0;
}
} // namespace kit::detail
