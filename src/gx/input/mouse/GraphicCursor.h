// The engine's default mouse cursor: a 24 x 32 arrow whose tip, the hot spot, is the top-left pixel.
#pragma once
#include "kit/BitmapData.h"

#include <cstdint>
#include <string>

class GraphicCursor : public kit::BitmapData
{
public:
    /// The built-in image, whatever size is given (the mouse passes 0 x 0). Throws core::Error naming the
    /// resource when its bytes do not decode.
    explicit GraphicCursor(int width = 0, int height = 0, bool transparent = true, std::uint32_t fillArgb = 0xFFFFFFFF);

    /// The name of the image in the program's built-in resources.
    static inline std::string resourceName = "__ASSET__:bitmap_gx_input_mouse__GxMouse_GraphicCursor";
};
