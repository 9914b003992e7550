// How a tile map load turns plain solid and empty tiles into edge-aware tile numbers.
#pragma once

enum class GxTilemapAutoTiling
{
    /// Tile values stay as loaded.
    OFF,
    /// Every non-zero tile becomes 1 plus the weights of its closed sides (1 up, 2 right, 4 down, 8 left).
    AUTO,
    /// As AUTO; a tile closed on all four sides takes a corner value when a diagonal neighbour is open.
    ALT
};
