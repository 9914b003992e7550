#include "kit/Tilesheet.h"

#include "kit/BitmapData.h"

namespace kit
{
Tilesheet::Tilesheet(std::shared_ptr<BitmapData> image) : _image(std::move(image)) {}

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
