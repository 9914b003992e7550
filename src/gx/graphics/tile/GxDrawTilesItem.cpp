#include "gx/graphics/tile/GxDrawTilesItem.h"

#include "gx/GxG.h"
#include "gx/graphics/GxGraphic.h"
#include "gx/graphics/frames/GxFrame.h"
#include "gx/graphics/tile/GxTilesheet.h"
#include "gx/math/GxRect.h"

#include "kit/ColorTransform.h"
#include "kit/Graphics.h"
#include "kit/Matrix.h"

#include <span>

GxDrawTilesItem::GxDrawTilesItem()
{
    type = GxDrawItemType::TILES;
}

void GxDrawTilesItem::setNext(double value)
{
    const auto index = static_cast<std::size_t>(position);
    if (index < drawData.size())
        drawData[index] = value;
    else
        drawData.push_back(value);
    ++position;
}

void GxDrawTilesItem::addQuad(const GxFrame& frame, const kit::Matrix& matrix, const kit::ColorTransform* transform)
{
    setNext(matrix.tx);
    setNext(matrix.ty);
    setNext(frame.frame != nullptr ? frame.frame->x : 0);
    setNext(frame.frame != nullptr ? frame.frame->y : 0);
    setNext(frame.frame != nullptr ? frame.frame->width : 0);
    setNext(frame.frame != nullptr ? frame.frame->height : 0);
    setNext(matrix.a);
    setNext(matrix.b);
    setNext(matrix.c);
    setNext(matrix.d);
    if (colored)
    {
        setNext(transform != nullptr ? transform->redMultiplier : 1.0);
        setNext(transform != nullptr ? transform->greenMultiplier : 1.0);
        setNext(transform != nullptr ? transform->blueMultiplier : 1.0);
    }
    setNext(transform != nullptr ? transform->alphaMultiplier : 1.0);
}

std::int32_t GxDrawTilesItem::get_flags() const
{
    return BASE_FLAGS | (colored ? kit::Tilesheet::TILE_RGB : 0) | blending;
}

void GxDrawTilesItem::render(kit::Graphics& canvasGraphics, bool cameraAntialiasing)
{
    if (!GxG::renderTile || position <= 0 || !graphics)
        return;
    const bool smooth = cameraAntialiasing || antialiasing;
    const std::shared_ptr<kit::Tilesheet>& sheet = graphics->get_tilesheet();
    if (!sheet)
        return;
    // The count, not the array: floats past position are stale ones of an earlier frame.
    canvasGraphics.drawTiles(sheet, std::span<const double>(drawData.data(), static_cast<std::size_t>(position)),
                             smooth, get_flags(), position);
    ++GxTilesheet::_DRAWCALLS;
}

void GxDrawTilesItem::reset()
{
    GxDrawTypedItem::reset();
    position = 0;
    shader = nullptr;
}

void GxDrawTilesItem::dispose()
{
    GxDrawTypedItem::dispose();
    drawData.clear();
    drawData.shrink_to_fit();
    position = 0;
    shader = nullptr;
}

std::int32_t GxDrawTilesItem::get_numTiles() const
{
    return position / (colored ? 14 : 11);
}
