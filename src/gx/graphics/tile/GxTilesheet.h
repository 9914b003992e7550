// A kit tilesheet made by the engine, and the holder of the per-pass draw-call counter that the frame loop resets.
#pragma once
#include "kit/Tilesheet.h"

#include <cstdint>
#include <memory>

namespace kit
{
class BitmapData;
}

class GxTilesheet : public kit::Tilesheet
{
public:
    /// The kit tilesheet over bitmap.
    explicit GxTilesheet(std::shared_ptr<kit::BitmapData> bitmap) : kit::Tilesheet(std::move(bitmap)) {}

    /// Draw calls issued by draw batches since the current draw pass began; only counts.
    static inline std::int32_t _DRAWCALLS = 0;
};
