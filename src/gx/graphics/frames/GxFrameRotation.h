// The quarter turn, in degrees, that brings a frame's stored pixels upright; also the extra turn asked of the
// matrix and painting operations. A turn by +90 is clockwise on screen (y points down).
#pragma once
#include <cstdint>

enum class GxFrameRotation : std::int32_t
{
    ROTATION_0 = 0,
    ROTATION_90 = 90,
    ROTATION_MINUS_90 = -90
};
