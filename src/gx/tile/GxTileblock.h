// A static, immovable sprite of a fixed size whose one graphic (its own) is filled with tiles chosen at random
// from a tile sheet, with a chosen share of the cells left empty.
#pragma once
#include "gx/GxSprite.h"

#include <cstdint>
#include <memory>

class GxTileFrames;

class GxTileblock : public GxSprite
{
public:
    /// A transparent block of that size with a graphic no other sprite shares; inactive and immovable.
    GxTileblock(std::int32_t blockX, std::int32_t blockY, std::int32_t blockWidth, std::int32_t blockHeight);

    /// Cuts the graphic into tiles (0: derived from the image) and fills the block; a missing graphic changes
    /// nothing.
    GxTileblock& loadTiles(const GxImageSource& tileGraphic, std::int32_t tileWidth = 0, std::int32_t tileHeight = 0,
                           std::int32_t empties = 0);
    /// Fills the block from ready tiles: each cell gets a random tile with chance frames / (frames + empties).
    /// The block grows to whole tiles.
    GxTileblock& loadFrames(const std::shared_ptr<GxTileFrames>& tileFrames, std::int32_t empties = 0);
    /// Stamps tile index (modulo the tile count) over the cell; nothing before tiles were loaded.
    void setTile(std::int32_t tileX, std::int32_t tileY, std::int32_t index);
    /// Once: the tile sprite, then the sprite part.
    void destroy() override;

    /// Holds the tile frames; owned.
    std::shared_ptr<GxSprite> tileSprite;
};
