/*
 * Fills one bitmap with randomly picked tiles, so a whole block draws as a single sprite.
 * loadTiles cuts an image into frames and passes them to loadFrames, which grows the block to
 * whole tiles, clears it and stamps the cells that are not left empty. loadFrames and setTile both
 * draw through the one tileSprite, so setTile does nothing until frames have been loaded.
 */
#include "gx/tile/GxTileblock.h"

#include "gx/GxG.h"
#include "gx/animation/GxAnimationController.h"
#include "gx/graphics/GxGraphic.h"
#include "gx/graphics/frames/GxTileFrames.h"
#include "gx/math/GxPoint.h"
#include "gx/math/GxRandom.h"
#include "gx/system/frontEnds/BitmapFrontEnd.h"

#include "core/Number.h"

#include "kit/BitmapData.h"

#include <algorithm>
#include <cmath>

GxTileblock::GxTileblock(std::int32_t blockX, std::int32_t blockY, std::int32_t blockWidth, std::int32_t blockHeight)
    : GxSprite(blockX, blockY)
{
    // loadFrames erases and stamps straight into this bitmap, so a shared one would change other
    // sprites too.
    makeGraphic(blockWidth, blockHeight, 0, true);
    set_active(false);
    set_immovable(true);
    set_moves(false);
}

GxTileblock& GxTileblock::loadTiles(const GxImageSource& tileGraphic, std::int32_t tileWidth, std::int32_t tileHeight,
                                    std::int32_t empties)
{
    if (tileGraphic.isNull() || !GxG::bitmap)
        return *this;
    const std::shared_ptr<GxGraphic> sheet = GxG::bitmap->add(tileGraphic);
    if (!sheet)
        return *this;
    // A 128x32 sheet with no tile size gives 32x32 tiles; a given width of 8 alone gives 8x8.
    if (tileWidth == 0)
        tileWidth = std::min(sheet->width, sheet->height);
    if (tileHeight == 0)
        tileHeight = std::min(sheet->height, tileWidth);
    return loadFrames(GxTileFrames::fromGraphic(sheet, GxPoint::get(tileWidth, tileHeight)), empties);
}

GxTileblock& GxTileblock::loadFrames(const std::shared_ptr<GxTileFrames>& tileFrames, std::int32_t empties)
{
    if (!tileFrames)
        return *this;
    if (!tileSprite)
        tileSprite = std::make_shared<GxSprite>(0, 0);
    tileSprite->set_frames(tileFrames);
    const std::int32_t tileW = core::toInt32(tileSprite->get_width());
    const std::int32_t tileH = core::toInt32(tileSprite->get_height());
    // Tiles without a size cannot cover the block (and would divide by zero).
    if (tileW <= 0 || tileH <= 0)
        return *this;
    const double choices = tileSprite->numFrames + empties;

    bool regen = false;
    if (std::fmod(get_width(), tileSprite->get_width()) != 0)
    {
        // Width 100 with 16-pixel tiles becomes 16 * trunc(7.25) = 112. The remainder test keeps
        // an exact 96 from growing to 112 as well.
        set_width(tileW * std::trunc(get_width() / tileW + 1));
        regen = true;
    }
    if (std::fmod(get_height(), tileSprite->get_height()) != 0)
    {
        set_height(tileH * std::trunc(get_height() / tileH + 1));
        regen = true;
    }
    if (regen)
        makeGraphic(core::toInt32(get_width()), core::toInt32(get_height()), 0, true);
    else if (const std::shared_ptr<kit::BitmapData> bitmap = get_pixels())
    {
        // The size still fits, so the bitmap is reused; without clearing, tiles of an earlier load
        // would show in the empty cells.
        bitmap->fillRect(bitmap->get_rect(), 0);
        dirty = true;
    }

    const std::int32_t columns = core::toInt32(get_width() / tileW);
    const std::int32_t rows = core::toInt32(get_height() / tileH);
    for (std::int32_t row = 0; row < rows; ++row)
        for (std::int32_t column = 0; column < columns; ++column)
        {
            // With 8 frames and 2 empties, choices is 10, so draws up to 0.2 leave the cell
            // transparent.
            if (GxG::random->float_() * choices <= empties)
                continue;
            if (tileSprite->animation)
                tileSprite->animation->randomFrame();
            tileSprite->drawFrame();
            stamp(*tileSprite, column * tileW, row * tileH);
        }
    dirty = true;
    return *this;
}

void GxTileblock::setTile(std::int32_t tileX, std::int32_t tileY, std::int32_t index)
{
    if (!tileSprite)
        return;
    if (tileSprite->animation)
        tileSprite->animation->set_frameIndex(index);
    stamp(*tileSprite, tileX * core::toInt32(tileSprite->get_width()), tileY * core::toInt32(tileSprite->get_height()));
    dirty = true;
}

void GxTileblock::destroy()
{
    if (_destroyed)
        return;
    // Torn down explicitly, since other code may still share this public pointer.
    if (tileSprite)
        tileSprite->destroy();
    tileSprite = nullptr;
    GxSprite::destroy();
}
