// How the engine renders: through tile batches (always, in this build) or by blitting into camera buffers.
#pragma once

enum class GxRenderMethod
{
    DRAW_TILES,
    BLITTING
};
