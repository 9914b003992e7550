// The two kinds of draw batch.
#pragma once

enum class GxDrawItemType
{
    TILES,
    TRIANGLES
};
