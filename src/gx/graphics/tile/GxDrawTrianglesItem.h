// A batch of textured triangles over one cached image, with optional per-vertex colours, drawn as one kit
// bitmap fill. Meshes outside the camera, or malformed ones, are dropped before anything is copied.
#pragma once
#include "gx/graphics/tile/GxDrawBaseItem.h"

#include <cstdint>
#include <span>
#include <vector>

class GxPoint;
class GxRect;

class GxDrawTrianglesItem : public GxDrawTypedItem<GxDrawTrianglesItem>
{
public:
    GxDrawTrianglesItem();
    ~GxDrawTrianglesItem() override;

    /// Grows bounds to include (x, y); returns it.
    static GxRect& inflateBounds(GxRect& bounds, double x, double y);

    using GxDrawBaseItem::render;
    /// Appends a mesh moved by position ((0, 0) when null) when its box overlaps cameraBounds ((0, 0, game
    /// size) when null). A mesh whose vertex list is odd, whose texture coordinates are not one pair per vertex,
    /// or whose indices name a vertex it lacks is dropped. Weak position and cameraBounds go back to their pool.
    void addTriangles(std::span<const double> vertices, std::span<const std::int32_t> indices,
                      std::span<const double> uvtData, std::span<const std::int32_t> colors = {},
                      GxPoint* position = nullptr, GxRect* cameraBounds = nullptr);
    /// Appends frame as two triangles through matrix; coloured batches take the colour of the multipliers.
    void addQuad(const GxFrame& frame, const kit::Matrix& matrix, const kit::ColorTransform* transform) override;
    /// One bitmap-filled triangle drawing, counted in GxTilesheet::_DRAWCALLS; nothing without triangles.
    void render(kit::Graphics& canvasGraphics, bool cameraAntialiasing) override;
    /// Base reset; the arrays are emptied keeping their storage.
    void reset() override;
    void dispose() override;
    [[nodiscard]] std::int32_t get_numVertices() const override;
    [[nodiscard]] std::int32_t get_numTriangles() const override;

    std::vector<double> vertices;
    std::vector<std::int32_t> indices;
    std::vector<double> uvtData;
    std::vector<std::int32_t> colors;
    std::int32_t verticesPosition = 0;
    std::int32_t indicesPosition = 0;
    std::int32_t colorsPosition = 0;
    /// The box of the latest mesh; owned, pooled.
    GxRect* bounds = nullptr;

    /// Scratch position and camera rectangle of addTriangles; they live for the whole run.
    static GxPoint& point();
    static GxRect& rect();
};
