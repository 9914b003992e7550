// A batch of textured quads for one kit drawTiles call. Each quad is 11 floats (tx, ty, rect x, y, w, h,
// a, b, c, d, alpha) or, in a coloured batch, 14 (red, green and blue multipliers before alpha).
#pragma once
#include "gx/graphics/tile/GxDrawBaseItem.h"

#include <cstdint>
#include <vector>

class GxDrawTilesItem : public GxDrawTypedItem<GxDrawTilesItem>
{
public:
    /// The kit flags every tile batch draws with: TILE_RECT | TILE_TRANS_2x2 | TILE_ALPHA.
    static constexpr std::int32_t BASE_FLAGS = 0x38;

    GxDrawTilesItem();

    using GxDrawBaseItem::render;
    /// Appends one quad. A coloured batch always writes three multipliers (1 without a transform), so every
    /// quad has the batch's length.
    void addQuad(const GxFrame& frame, const kit::Matrix& matrix, const kit::ColorTransform* transform) override;
    /// Writes value at position and moves on, growing drawData when it is full.
    void setNext(double value);
    /// One kit drawTiles call with the floats in use, counted in GxTilesheet::_DRAWCALLS; nothing when empty.
    void render(kit::Graphics& canvasGraphics, bool cameraAntialiasing) override;
    /// Base reset, position 0 and no shader; drawData keeps its storage (and stale values past position).
    void reset() override;
    void dispose() override;
    /// The kit flags of this batch.
    [[nodiscard]] std::int32_t get_flags() const;
    [[nodiscard]] std::int32_t get_numTiles() const;
    [[nodiscard]] std::int32_t get_numVertices() const override { return 4 * get_numTiles(); }
    [[nodiscard]] std::int32_t get_numTriangles() const override { return 2 * get_numTiles(); }

    /// The tile data; only the first position floats belong to this frame.
    std::vector<double> drawData;
    std::int32_t position = 0;
    /// The shader the quads were asked with; compared by identity, never drawn with.
    const void* shader = nullptr;
};
