/*
 * Walks a display object tree depth first and blends it into a pixel target on the CPU. drawNode
 * draws an object's bitmap, then its graphics, then its children, so later ones land on top.
 * Matrix, colour transform, blend mode and clip are passed down by value or const reference, and
 * siblings do not affect one another. drawGraphicsOf goes through the graphics plan in order:
 * shapes are rasterized into a shared scratch buffer and composited, while tiles, quads and
 * triangles are drawn straight into the target.
 */
#include "kit/DisplayRaster.h"

#include "kit/BitmapData.h"
#include "kit/DisplayObjectContainer.h"
#include "kit/Graphics.h"
#include "kit/GraphicsPlan.h"
#include "kit/GraphicsRaster.h"
#include "kit/KitMath.h"
#include "kit/TileReader.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kit
{
namespace detail
{
namespace
{
// Boxes that do not overlap give an inverted result (0..10 with 20..30 gives 20..10), so test
// isEmpty before taking a width or height from it.
ClipBox intersect(const ClipBox& a, const ClipBox& b)
{
    return ClipBox{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// Device box of a local rectangle through m (its bounding box when turned).
ClipBox boxOf(const PixelTarget& t, const Matrix& m, double x, double y, double w, double h)
{
    const DeviceBox b = transformedBox(m, x, y, x + w, y + h);
    return clipBoxOf(t, b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
}

// Divides the alpha back out, rounding to nearest through the added a / 2. For 0x80400000, red is
// (64 * 255 + 64) / 128 = 128, giving 0x80800000. The cap at 255 keeps a channel larger than its
// alpha from spilling into its neighbour.
std::uint32_t unpremultiply(std::uint32_t p)
{
    const std::uint32_t a = p >> 24;
    if (a == 0)
        return 0;
    const auto c = [&](int shift) { return std::min(255u, ((((p >> shift) & 0xFFu) * 255) + a / 2) / a); };
    return a << 24 | c(16) << 16 | c(8) << 8 | c(0);
}

struct CpuDrawer
{
    const PixelTarget& target;
    bool smoothing;
    // Reused from shape to shape to save allocations. Sharing it across the recursion works
    // because a shape is composited before the next one is rasterized.
    std::vector<std::uint32_t> scratch;

    // Blends a w by h block of premultiplied pixels with its top left corner at bx, by. The
    // target's size is not checked here, so the part of the block inside clip must also lie inside
    // the target.
    void composite(const std::uint32_t* premul, int bx, int by, int w, int h, const ColorTransform& ct, BlendMode mode,
                   const ClipBox& clip)
    {
        const bool identity = ct.isIdentity();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const std::uint32_t p =
                    premul[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
                const int tx = bx + x, ty = by + y;
                // An empty pixel is skipped before the colour transform, so an alpha offset cannot
                // fill the area around a shape.
                if (p == 0 || tx < clip.x0 || ty < clip.y0 || tx >= clip.x1 || ty >= clip.y1)
                    continue;
                std::uint32_t c = unpremultiply(p);
                if (!identity)
                    c = transformColor(c, ct);
                std::uint32_t& d = target.pixels[static_cast<std::size_t>(ty) * static_cast<std::size_t>(target.width) +
                                                 static_cast<std::size_t>(tx)];
                std::uint32_t out = blendPixel(mode, c, d);
                // Whatever alpha the blend mode produced, an opaque target keeps 255.
                if (target.opaque)
                    out |= 0xFF000000u;
                d = out;
            }
    }

    // Takes matrix, colour transform, mode and clip already combined for this object. Visibility,
    // scrollRect and blend mode are read by the parent's loop below, so those of the root object
    // have no effect.
    void drawNode(DisplayObject& o, const Matrix& m, const ColorTransform& ct, BlendMode mode, const ClipBox& clip)
    {
        if (clip.isEmpty())
            return;
        if (BitmapData* b = o.contentBitmap(); b && !b->pixels().empty())
        {
            const PixelSource src{b->pixels().data(), b->get_width(), b->get_height()};
            drawImage(target, src, 0, 0, b->get_width(), b->get_height(), m, ct.isIdentity() ? nullptr : &ct, mode,
                      clip, smoothing || o.contentSmoothing());
        }
        if (Graphics* g = o.graphicsOrNull())
            drawGraphicsOf(*g, m, ct, mode, clip);
        if (auto* container = dynamic_cast<DisplayObjectContainer*>(&o))
            for (std::size_t i = 0; i < container->children().size(); ++i)
            {
                // The copied pointer keeps the child alive until its whole subtree is drawn.
                const std::shared_ptr<DisplayObject> child = container->children()[i];
                if (!child->get_visible())
                    continue;
                ColorTransform childCt = child->effectiveColorTransform();
                childCt.concat(ct);
                // With neither a positive multiplier nor a positive offset, no source alpha can
                // come out above zero, so the subtree is skipped.
                if (childCt.alphaMultiplier <= 0 && childCt.alphaOffset <= 0)
                    continue;
                const Matrix cm = concat(child->contentMatrix(), m);
                ClipBox childClip = clip;
                // The scrollRect is in the child's own coordinates, hence the mapping through cm
                // rather than m. Intersecting means a descendant can narrow the clip but not widen
                // it.
                if (const auto& sr = child->get_scrollRect())
                    childClip = intersect(clip, boxOf(target, cm, sr->x, sr->y, sr->width, sr->height));
                // NORMAL means inherit: below a parent drawn with another mode, a NORMAL child
                // takes that mode too.
                const BlendMode childMode = child->get_blendMode() != BlendMode::NORMAL ? child->get_blendMode() : mode;
                drawNode(*child, cm, childCt, childMode, childClip);
            }
    }

    void drawGraphicsOf(Graphics& g, const Matrix& m, const ColorTransform& ct, BlendMode mode, const ClipBox& clip);
};
} // namespace

void drawDisplayObject(const PixelTarget& target, DisplayObject& source, const Matrix& matrix,
                       const ColorTransform& transform, BlendMode mode, const ClipBox& clip, bool smoothing)
{
    CpuDrawer drawer{target, smoothing, {}};
    drawer.drawNode(source, matrix, transform, mode, clip);
}
// Draws the plan items in order, each kind reading its own fields of the command at item.begin. A
// break out of a case, as for empty bounds or a missing bitmap, skips just that item.
void CpuDrawer::drawGraphicsOf(Graphics& g, const Matrix& m, const ColorTransform& ct, BlendMode mode,
                               const ClipBox& clip)
{
    using A = GraphicsAccess;
    GraphicsPlan& plan = A::plan(g);
    const auto& cmds = A::commands(g);
    const auto& values = A::values(g);
    const auto& ints = A::ints(g);
    for (const PlanItem& item : plan.items)
    {
        switch (item.kind)
        {
        case PlanItem::Kind::SolidRect:
        case PlanItem::Kind::Vector:
        {
            double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            if (!GraphicsRaster::itemBounds(g, item, m, x0, y0, x1, y1))
                break;
            const ClipBox box = intersect(clip, clipBoxOf(target, x0, y0, x1 - x0, y1 - y0));
            if (box.isEmpty())
                break;
            const int w = box.x1 - box.x0, h = box.y1 - box.y0;
            // Resizing keeps old pixels and composite reads the full w by h block, so rasterize
            // has to set every pixel of it.
            scratch.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
            Matrix local = m;
            // Moves the box's corner to pixel 0, 0 of the scratch buffer. With box.x0 = 40, device
            // x 42 is drawn in column 2, and composite adds the 40 back.
            local.translate(-box.x0, -box.y0);
            GraphicsRaster::rasterize(g, item, local, scratch.data(), w, h);
            composite(scratch.data(), box.x0, box.y0, w, h, ct, mode, clip);
            break;
        }
        case PlanItem::Kind::Tiles:
        {
            const auto& c = cmds[item.begin];
            const Tilesheet& sheet = *A::sheets(g)[static_cast<std::size_t>(c.ref)];
            const BitmapData* image = sheet.get_bitmapData().get();
            if (!image || image->pixels().empty())
                break;
            const PixelSource src{image->pixels().data(), image->get_width(), image->get_height()};
            const TileLayout layout(c.flags);
            const BlendMode tileMode = tileBlend(c.flags, mode);
            // A tile command has no colour of its own; bit 0 of rgb carries its smoothing flag.
            const bool smooth = smoothing || (c.rgb & 1) != 0;
            TileQuad q;
            for (std::uint32_t i = 0; i < c.count; i += static_cast<std::uint32_t>(layout.stride))
            {
                if (!readTile(layout, sheet, &values[c.first + i], q))
                    continue;
                Matrix tm;
                tm.a = q.a;
                tm.b = q.b;
                tm.c = q.c;
                tm.d = q.d;
                tm.tx = q.tx;
                tm.ty = q.ty;
                // Maps bitmap coordinates to the device: first the source rectangle's corner goes
                // to the origin, then the tile's matrix applies, then the object's. With rx = 32,
                // a = 1, c = 0 and tx = 100, bitmap x 40 becomes 8, then 108 before m. The order
                // of the concat calls matters.
                Matrix srcToTarget;
                srcToTarget.tx = -q.rx;
                srcToTarget.ty = -q.ry;
                srcToTarget.concat(tm);
                srcToTarget.concat(m);
                ColorTransform tint(q.red, q.green, q.blue, q.alpha);
                tint.concat(ct);
                drawImage(target, src, q.rx, q.ry, q.rw, q.rh, srcToTarget, tint.isIdentity() ? nullptr : &tint,
                          tileMode, clip, smooth);
            }
            break;
        }
        case PlanItem::Kind::Quads:
        {
            // Each quad as the parallelogram of its first three corners, tinted as its first.
            const auto& c = cmds[item.begin];
            const BitmapData* image = A::bitmaps(g)[static_cast<std::size_t>(c.ref)].get();
            if (!image || image->pixels().empty())
                break;
            const PixelSource src{image->pixels().data(), image->get_width(), image->get_height()};
            const BlendMode quadMode = tileBlend(c.flags, mode);
            const bool smooth = smoothing || (c.rgb & 1) != 0;
            // Eight floats per corner: x, y, u, v, then red, green, blue and alpha. The second
            // corner starts at f[8] and the third at f[16].
            const float* f = A::floats(g).data() + c.first;
            for (std::uint32_t i = 0; i < c.count; i += Graphics::QUAD_FLOATS, f += Graphics::QUAD_FLOATS)
            {
                const double width = src.width, height = src.height;
                const double sx = f[2] * width, sy = f[3] * height;
                // The second corner supplies the u extent and the third the v extent. Either is
                // negative for a mirrored quad.
                const double sw = f[10] * width - sx, sh = f[19] * height - sy;
                const double alpha = f[7];
                // Guards the divisions below by sw, sh and alpha; written as a negated test, it
                // also drops a NaN alpha.
                if (sw == 0 || sh == 0 || !(alpha > 0))
                    continue;
                Matrix srcToTarget;
                srcToTarget.tx = -sx;
                srcToTarget.ty = -sy;
                Matrix quad;
                // Device-side edge per bitmap pixel. For a 256 wide bitmap with u from 0.25 to
                // 0.5, sx and sw are 64; corners at x 10 and 138 give a = 128 / 64 = 2, so bitmap
                // x 96 lands at 32 * 2 + 10 = 74 on an upright quad.
                quad.a = (f[8] - f[0]) / sw;
                quad.b = (f[9] - f[1]) / sw;
                quad.c = (f[16] - f[0]) / sh;
                quad.d = (f[17] - f[1]) / sh;
                quad.tx = f[0];
                quad.ty = f[1];
                srcToTarget.concat(quad);
                srcToTarget.concat(m);
                // The corner colours are stored multiplied by alpha: red 0.25 at alpha 0.5 is a
                // multiplier of 0.5.
                ColorTransform tint(f[4] / alpha, f[5] / alpha, f[6] / alpha, alpha);
                tint.concat(ct);
                // The rectangle must have a positive size, so a mirrored one is normalized here;
                // the flip survives in the sign of the matrix.
                drawImage(target, src, std::min(sx, sx + sw), std::min(sy, sy + sh), std::abs(sw), std::abs(sh),
                          srcToTarget, tint.isIdentity() ? nullptr : &tint, quadMode, clip, smooth);
            }
            break;
        }
        case PlanItem::Kind::Triangles:
        {
            const auto& c = cmds[item.begin];
            const BitmapData* image = c.ref >= 0 ? A::bitmaps(g)[static_cast<std::size_t>(c.ref)].get() : nullptr;
            PixelSource src;
            bool repeat = true, smooth = smoothing;
            if (c.ref >= 0)
            {
                // The bitmap fill in force when the triangles were drawn.
                for (std::uint32_t k = item.begin; k-- > 0;)
                    if (cmds[k].op == A::Op::BeginBitmapFill && cmds[k].ref == c.ref)
                    {
                        repeat = (cmds[k].flags & 1) != 0;
                        smooth = smooth || (cmds[k].flags & 2) != 0;
                        break;
                    }
                if (!image || image->pixels().empty())
                    break;
                src = PixelSource{image->pixels().data(), image->get_width(), image->get_height()};
            }
            const BlendMode triMode = tileBlend(c.flags, mode);
            // For triangles, rgb holds the culling mode; the fill colour is in v[1] and its alpha
            // in v[0].
            const auto culling = static_cast<TriangleCulling>(c.rgb);
            const auto fillRgb = static_cast<std::uint32_t>(c.v[1]);
            const double fillAlpha = c.ref >= 0 ? 1.0 : clamp01(c.v[0]);
            // Builds one corner in device space, since fillTriangle takes no matrix. Texture
            // coordinates are fractions of the bitmap: u = 0.5 on a 64 wide one is pixel 32.
            const auto vertex = [&](int k)
            {
                const auto i = static_cast<std::size_t>(k);
                RasterVertex v;
                const double lx = values[c.first + i * 2], ly = values[c.first + i * 2 + 1];
                v.x = m.transformX(lx, ly);
                v.y = m.transformY(lx, ly);
                if (c.count3 > 0)
                {
                    v.u = values[c.first3 + i * 2] * src.width;
                    v.v = values[c.first3 + i * 2 + 1] * src.height;
                }
                const detail::VertexTint vertexTint = detail::triangleVertexTint(
                    c.ref < 0, fillRgb, fillAlpha, c.count4 > 0,
                    c.count4 > 0 ? static_cast<std::uint32_t>(ints[c.first4 + i]) : 0u);
                const double r = vertexTint.r, gr = vertexTint.g, b = vertexTint.b, a = vertexTint.a;
                v.r = r * ct.redMultiplier;
                v.g = gr * ct.greenMultiplier;
                v.b = b * ct.blueMultiplier;
                v.a = a * ct.alphaMultiplier;
                return v;
            };
            // Leftover indices that do not make a full triangle are ignored: 7 indices draw two
            // triangles.
            for (std::uint32_t t = 0; t + 2 < c.count2; t += 3)
            {
                const RasterVertex v0 = vertex(ints[c.first2 + t]), v1 = vertex(ints[c.first2 + t + 1]),
                                   v2 = vertex(ints[c.first2 + t + 2]);
                // Twice the signed area, where the sign gives the winding: (0,0), (10,0), (0,10)
                // yields 100 and is dropped under POSITIVE. It is measured after the transform, so
                // a mirroring matrix swaps which side is culled.
                const double area = (v1.x - v0.x) * (v2.y - v0.y) - (v2.x - v0.x) * (v1.y - v0.y);
                if ((culling == TriangleCulling::POSITIVE && area > 0) ||
                    (culling == TriangleCulling::NEGATIVE && area < 0))
                    continue;
                fillTriangle(target, src, repeat, smooth, v0, v1, v2, triMode, clip);
            }
            break;
        }
        }
    }
}
} // namespace detail
} // namespace kit
