// What a frame holds: pixels, or only a size. The values are fixed (EMPTY is 2, not 1).
#pragma once
#include <cstdint>

enum class GxFrameKind : std::int32_t
{
    /// A frame with pixels.
    NORMAL = 0,
    /// A frame with a source size and no pixels; it paints and draws nothing.
    EMPTY = 2
};
