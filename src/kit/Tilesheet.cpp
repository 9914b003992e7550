/*
 * Keeps tile rectangles and centres in two parallel vectors, where a tile's id is its index in
 * both, so the two must grow together. Ids count up from 0.
 */
#include "kit/Tilesheet.h"

#include "kit/BitmapData.h"

#include <atomic>

namespace kit
{
namespace
{
std::uint64_t nextSerial()
{
    // Sheets are also made on the asset loader's thread.
    static std::atomic<std::uint64_t> last{0};
    // fetch_add returns the value before the addition, so the first sheet gets 1. Relaxed order is
    // enough because the number orders no other memory.
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}
} // namespace

Tilesheet::Tilesheet(std::shared_ptr<BitmapData> image) : _image(std::move(image)), _serial(nextSerial()) {}

int Tilesheet::addTileRect(const Rectangle& rect, const Point* centerPoint)
{
    _rects.push_back(rect);
    _centers.push_back(centerPoint ? *centerPoint : Point{});
    return static_cast<int>(_rects.size()) - 1;
}

Rectangle Tilesheet::getTileRect(int id) const
{
    if (id < 0 || id >= get_numTiles())
        return Rectangle{};
    return _rects[static_cast<std::size_t>(id)];
}

Point Tilesheet::getTileCenter(int id) const
{
    if (id < 0 || id >= get_numTiles())
        return Point{};
    return _centers[static_cast<std::size_t>(id)];
}
} // namespace kit
