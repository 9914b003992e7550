// The interaction window's title icon: a white pencil, decoded from its built-in PNG at the image's own size, whatever
// size is asked for.
#pragma once
#include "kit/BitmapData.h"

#include "core/ClassRegistry.h"

#include <cstdint>
#include <optional>
#include <string>

class GraphicInteractive : public kit::BitmapData
{
public:
    /// The built-in block the image comes from.
    static inline std::string resourceName = "__ASSET__:bitmap_gx_system_debug_GraphicInteractive";

    /// The size and fill are those of the base bitmap until the built-in image replaces them.
    explicit GraphicInteractive(int width = 0, int height = 0, std::optional<bool> transparent = std::nullopt,
                                std::optional<std::uint32_t> fillArgb = std::nullopt);

    /// "gx.system.debug.GraphicInteractive", a bitmap class.
    [[nodiscard]] static const core::ClassInfo& CLASS_INFO();
};
