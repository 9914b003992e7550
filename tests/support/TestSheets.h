// Tile sheets the kit's drawing suites share.
#pragma once
#include "kit/BitmapData.h"
#include "kit/Rectangle.h"
#include "kit/Tilesheet.h"

#include <memory>

namespace kit::test
{
/// Tiles given as a source rectangle, a 2 x 2 matrix and an alpha.
inline constexpr int RECT_2X2_ALPHA = Tilesheet::TILE_RECT | Tilesheet::TILE_TRANS_2x2 | Tilesheet::TILE_ALPHA;

/// A 4 x 4 sheet: red, green / blue, white quadrants of 2 x 2.
inline std::shared_ptr<Tilesheet> quadrantSheet()
{
    auto image = std::make_shared<BitmapData>(4, 4, true, 0);
    image->fillRect(Rectangle{0, 0, 2, 2}, 0xFFFF0000);
    image->fillRect(Rectangle{2, 0, 2, 2}, 0xFF00FF00);
    image->fillRect(Rectangle{0, 2, 2, 2}, 0xFF0000FF);
    image->fillRect(Rectangle{2, 2, 2, 2}, 0xFFFFFFFF);
    return std::make_shared<Tilesheet>(image);
}
} // namespace kit::test
