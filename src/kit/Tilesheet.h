// A texture handle over a bitmap with optional tile rectangles, for Graphics::drawTiles.
#pragma once
#include "kit/Point.h"
#include "kit/Rectangle.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kit
{
class BitmapData;

class Tilesheet
{
public:
    // drawTiles flags: which fields each tile carries, in this order after x, y:
    // id (or rect with TILE_RECT: x, y, w, h), [origin x, y with TILE_ORIGIN and TILE_RECT], [scale],
    // [rotation], [2x2: a, b, c, d], [r, g, b], [alpha].
    static constexpr int TILE_SCALE = 0x0001;
    static constexpr int TILE_ROTATION = 0x0002;
    static constexpr int TILE_RGB = 0x0004;
    static constexpr int TILE_ALPHA = 0x0008;
    static constexpr int TILE_TRANS_2x2 = 0x0010;
    static constexpr int TILE_RECT = 0x0020;
    static constexpr int TILE_ORIGIN = 0x0040;
    static constexpr int TILE_BLEND_NORMAL = 0x00000000;
    static constexpr int TILE_BLEND_ADD = 0x00010000;
    static constexpr int TILE_BLEND_MULTIPLY = 0x00020000;
    static constexpr int TILE_BLEND_SCREEN = 0x00040000;
    static constexpr int TILE_BLEND_SUBTRACT = 0x00080000;

    /// A sheet over image (shared; the sheet draws whatever the bitmap holds at render time).
    explicit Tilesheet(std::shared_ptr<BitmapData> image);
    Tilesheet(const Tilesheet&) = delete;
    Tilesheet& operator=(const Tilesheet&) = delete;

    /// Adds a tile rectangle in pixels with its centre (default: the top-left corner); returns its id.
    int addTileRect(const Rectangle& rect, const Point* centerPoint = nullptr);
    [[nodiscard]] int get_numTiles() const { return static_cast<int>(_rects.size()); }
    /// The rectangle of tile id; an empty rectangle for an unknown id.
    [[nodiscard]] Rectangle getTileRect(int id) const;
    /// The centre of tile id; (0, 0) for an unknown id.
    [[nodiscard]] Point getTileCenter(int id) const;
    [[nodiscard]] const std::shared_ptr<BitmapData>& get_bitmapData() const { return _image; }
    /// A number no other sheet of this process has, even one made in this one's memory after it is freed.
    [[nodiscard]] std::uint64_t serial() const { return _serial; }

private:
    std::shared_ptr<BitmapData> _image;
    std::vector<Rectangle> _rects;
    std::vector<Point> _centers;
    std::uint64_t _serial = 0;
};
} // namespace kit
