// A batch of textured quads for one kit drawQuads call. Each quad is written once, in the renderer's vertex
// form: four corners of (x, y, u, v, r, g, b, a), the tint premultiplied. A coloured batch differs from a plain
// one only as a batch: its quads carry their red, green and blue multipliers.
#pragma once
#include "gx/graphics/tile/GxDrawBaseItem.h"

#include <cstdint>
#include <vector>

class GxDrawTilesItem : public GxDrawTypedItem<GxDrawTilesItem>
{
public:
    /// Floats per quad in drawData.
    static constexpr std::int32_t QUAD_FLOATS = 32;

    GxDrawTilesItem();

    using GxDrawBaseItem::render;
    /// Appends one quad of frame's rectangle through matrix, tinted by the transform's alpha multiplier and, in
    /// a coloured batch, its colour multipliers (none: 1). Texture coordinates come from the graphic's size.
    void addQuad(const GxFrame& frame, const kit::Matrix& matrix, const kit::ColorTransform* transform) override;
    /// One kit drawQuads call with the floats in use, counted in GxTilesheet::_DRAWCALLS; nothing when empty.
    void render(kit::Graphics& canvasGraphics, bool cameraAntialiasing) override;
    /// Base reset, position 0 and no shader; drawData keeps its storage (and stale values past position).
    void reset() override;
    void dispose() override;
    [[nodiscard]] std::int32_t get_numTiles() const { return position / QUAD_FLOATS; }
    [[nodiscard]] std::int32_t get_numVertices() const override { return 4 * get_numTiles(); }
    [[nodiscard]] std::int32_t get_numTriangles() const override { return 2 * get_numTiles(); }

    /// The vertices; only the first position floats belong to this frame.
    std::vector<float> drawData;
    std::int32_t position = 0;
    /// The shader the quads were asked with; compared by identity, never drawn with.
    const void* shader = nullptr;

private:
    /// The graphic the texture scale was taken from, and 1 / its bitmap's width and height.
    const GxGraphic* _scaledFor = nullptr;
    double _inverseWidth = 0;
    double _inverseHeight = 0;
};
