// A resizable debugger window's grip: black and white diagonal lines, decoded from its built-in PNG at the image's own
// size, whatever size is asked for.
#pragma once
#include "kit/BitmapData.h"

#include "core/ClassRegistry.h"

#include <cstdint>
#include <optional>
#include <string>

class GraphicWindowHandle : public kit::BitmapData
{
public:
    /// The built-in block the image comes from.
    static inline std::string resourceName = "__ASSET__:bitmap_gx_system_debug__Window_GraphicWindowHandle";

    /// The size and fill are those of the base bitmap until the built-in image replaces them.
    explicit GraphicWindowHandle(int width = 0, int height = 0, std::optional<bool> transparent = std::nullopt,
                                 std::optional<std::uint32_t> fillArgb = std::nullopt);

    /// "gx.system.debug._Window.GraphicWindowHandle", a bitmap class.
    [[nodiscard]] static const core::ClassInfo& CLASS_INFO();
};
