/*
 * Collects triangles in growing arrays of positions, texture coordinates, indices and optional
 * colours, then draws them as one bitmap fill. addTriangles takes whole meshes and culls them
 * against the camera, while addQuad turns a frame into two triangles without culling. Both shift
 * their indices by the vertices already present, so the arrays must stay in step: one coordinate
 * pair per vertex and, in a coloured batch, one colour. That is why colored must not change
 * between the first append and render.
 */
#include "gx/graphics/tile/GxDrawTrianglesItem.h"

#include "gx/GxG.h"
#include "gx/graphics/GxGraphic.h"
#include "gx/graphics/frames/GxFrame.h"
#include "gx/graphics/tile/GxTilesheet.h"
#include "gx/math/GxPoint.h"
#include "gx/math/GxRect.h"

#include "kit/ColorTransform.h"
#include "kit/Graphics.h"
#include "kit/Matrix.h"

#include <algorithm>
#include <cmath>

namespace
{
// Rounds a multiplier to a byte: 0.5 gives floor(128) = 128, and 2 is held at 255. The negated
// test also sends NaN to 0, before the cast could meet it.
std::uint32_t channelOf(double multiplier)
{
    const double value = std::floor(multiplier * 255 + 0.5);
    if (!(value > 0))
        return 0;
    return value >= 255 ? 255u : static_cast<std::uint32_t>(value);
}
} // namespace

// The box is taken from the pool once and kept through reset and dispose; only the destructor
// gives it back.
GxDrawTrianglesItem::GxDrawTrianglesItem() : bounds(GxRect::get())
{
    type = GxDrawItemType::TRIANGLES;
}

GxDrawTrianglesItem::~GxDrawTrianglesItem()
{
    if (bounds != nullptr)
        bounds->put();
}

// One instance serves every batch, so its content holds only until the next use.
GxPoint& GxDrawTrianglesItem::point()
{
    static GxPoint* scratch = GxPoint::get();
    return *scratch;
}

GxRect& GxDrawTrianglesItem::rect()
{
    static GxRect* scratch = GxRect::get();
    return *scratch;
}

// Moving the left or top edge widens the box by the same amount, so the opposite edge stays put. A
// box at (10, 10) of size 0 given the point (4, 15) becomes x 4, y 10, width 6, height 5.
GxRect& GxDrawTrianglesItem::inflateBounds(GxRect& box, double x, double y)
{
    if (x < box.x)
    {
        box.width += box.x - x;
        box.x = x;
    }
    if (y < box.y)
    {
        box.height += box.y - y;
        box.y = y;
    }
    if (x > box.x + box.width)
        box.width = x - box.x;
    if (y > box.y + box.height)
        box.height = y - box.y;
    return box;
}

void GxDrawTrianglesItem::addTriangles(std::span<const double> meshVertices, std::span<const std::int32_t> meshIndices,
                                       std::span<const double> meshUvt, std::span<const std::int32_t> meshColors,
                                       GxPoint* position, GxRect* cameraBounds)
{
    const GxPoint& at = position != nullptr ? *position : *point().set(0, 0);
    if (cameraBounds == nullptr)
        cameraBounds = rect().set(0, 0, GxG::width, GxG::height);
    const std::size_t vertexFloats = meshVertices.size();
    const std::size_t vertexCount = vertexFloats / 2;
    // The kit would read past a malformed mesh, and later meshes of the batch would be misaligned.
    bool wellFormed = vertexFloats % 2 == 0 && meshUvt.size() == vertexFloats;
    // Stops at the first index out of range. A short colour list does not count as malformed; it
    // is padded below.
    for (std::size_t k = 0; wellFormed && k < meshIndices.size(); ++k)
        wellFormed = meshIndices[k] >= 0 && static_cast<std::size_t>(meshIndices[k]) < vertexCount;
    if (wellFormed && vertexCount > 0)
    {
        // Both must be read before the loop appends: the first is the rollback point, the second
        // the shift for this mesh's indices.
        const std::size_t oldLength = vertices.size();
        const std::int32_t previousVertices = get_numVertices();
        for (std::size_t i = 0; i < vertexFloats; i += 2)
        {
            const double x = at.x + meshVertices[i];
            const double y = at.y + meshVertices[i + 1];
            vertices.push_back(x);
            vertices.push_back(y);
            // The first vertex restarts the box, so nothing of the previous mesh's box remains.
            if (i == 0)
                bounds->set(x, y, 0, 0);
            else
                inflateBounds(*bounds, x, y);
        }
        // The comparisons are strict: a mesh that only touches the camera's edge, such as one
        // ending at x 0 of a camera starting at 0, is dropped.
        const bool visible =
            bounds->x + bounds->width > cameraBounds->x && bounds->x < cameraBounds->x + cameraBounds->width &&
            bounds->y + bounds->height > cameraBounds->y && bounds->y < cameraBounds->y + cameraBounds->height;
        if (visible)
        {
            uvtData.insert(uvtData.end(), meshUvt.begin(), meshUvt.end());
            // With 4 vertices already in the batch, index 2 of the mesh becomes 6.
            for (const std::int32_t index : meshIndices)
                indices.push_back(index + previousVertices);
            if (colored)
            {
                // Exactly one colour per vertex keeps later meshes aligned: missing ones become 0,
                // surplus ones are ignored.
                for (std::size_t k = 0; k < vertexCount; ++k)
                    colors.push_back(k < meshColors.size() ? meshColors[k] : 0);
                colorsPosition += static_cast<std::int32_t>(vertexCount);
            }
            verticesPosition += static_cast<std::int32_t>(vertexFloats);
            indicesPosition += static_cast<std::int32_t>(meshIndices.size());
        }
        else
        {
            // Only the positions were appended before the test, so cutting them back undoes the
            // whole mesh.
            vertices.resize(oldLength);
        }
    }
    // Reached for dropped meshes too, and only after the last read of either argument, since a
    // returned object may be reused.
    if (position != nullptr)
        position->putWeak();
    cameraBounds->putWeak();
}

void GxDrawTrianglesItem::addQuad(const GxFrame& frame, const kit::Matrix& matrix, const kit::ColorTransform* transform)
{
    const std::int32_t n = get_numVertices();
    const double w = frame.frame != nullptr ? frame.frame->width : 0;
    const double h = frame.frame != nullptr ? frame.frame->height : 0;
    // Texture coordinates from the pixel rectangle and the image's current size, so a grown atlas stays right.
    double u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    // The batch's own image decides the scale, with the frame's parent as the fallback; without a
    // usable size the coordinates stay 0.
    const std::shared_ptr<GxGraphic> image = graphics ? graphics : frame.get_parent();
    if (frame.frame != nullptr && image && image->width > 0 && image->height > 0)
    {
        u0 = frame.frame->x / image->width;
        v0 = frame.frame->y / image->height;
        u1 = (frame.frame->x + w) / image->width;
        v1 = (frame.frame->y + h) / image->height;
    }
    // The corners run round the rectangle from the top left, unlike the row order of the tiles
    // batch, and the index pattern below relies on it.
    const double corners[4][4] = {{0, 0, u0, v0}, {w, 0, u1, v0}, {w, h, u1, v1}, {0, h, u0, v1}};
    for (const auto& corner : corners)
    {
        vertices.push_back(matrix.transformX(corner[0], corner[1]));
        vertices.push_back(matrix.transformY(corner[0], corner[1]));
        uvtData.push_back(corner[2]);
        uvtData.push_back(corner[3]);
    }
    // Two triangles sharing the diagonal from corner 0 to corner 2: with n = 4 the indices are 4,
    // 5, 6 and 6, 7, 4.
    for (const std::int32_t k : {0, 1, 2, 2, 3, 0})
        indices.push_back(n + k);
    if (colored)
    {
        // Opaque white leaves the image untinted when there is no transform. Alpha 0.5 with full
        // colours packs to 0x80FFFFFF.
        std::uint32_t argb = 0xFFFFFFFFu;
        if (transform != nullptr)
            argb = channelOf(transform->alphaMultiplier) << 24 | channelOf(transform->redMultiplier) << 16 |
                   channelOf(transform->greenMultiplier) << 8 | channelOf(transform->blueMultiplier);
        for (int k = 0; k < 4; ++k)
            colors.push_back(static_cast<std::int32_t>(argb));
        colorsPosition += 4;
    }
    verticesPosition += 8;
    indicesPosition += 6;
}

void GxDrawTrianglesItem::render(kit::Graphics& canvasGraphics, bool cameraAntialiasing)
{
    if (!GxG::renderTile || get_numTriangles() <= 0 || !graphics || !graphics->bitmap)
        return;
    const bool smooth = cameraAntialiasing || antialiasing;
    canvasGraphics.beginBitmapFill(graphics->bitmap, nullptr, true, smooth);
    // The sizes of the arrays decide what is drawn, not the position counters. A plain batch
    // passes an empty colour span.
    canvasGraphics.drawTriangles(vertices, indices, uvtData, kit::TriangleCulling::NONE,
                                 colored ? std::span<const int>(colors) : std::span<const int>(), blending);
    canvasGraphics.endFill();
    ++GxTilesheet::_DRAWCALLS;
}

void GxDrawTrianglesItem::reset()
{
    GxDrawTypedItem::reset();
    vertices.clear();
    indices.clear();
    uvtData.clear();
    colors.clear();
    verticesPosition = 0;
    indicesPosition = 0;
    colorsPosition = 0;
}

void GxDrawTrianglesItem::dispose()
{
    GxDrawTypedItem::dispose();
    vertices.clear();
    indices.clear();
    uvtData.clear();
    colors.clear();
}

std::int32_t GxDrawTrianglesItem::get_numVertices() const
{
    return static_cast<std::int32_t>(vertices.size() / 2);
}

std::int32_t GxDrawTrianglesItem::get_numTriangles() const
{
    // Whole triangles only: 8 indices count as 2.
    return static_cast<std::int32_t>(indices.size() / 3);
}
