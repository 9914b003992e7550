// The bitmap log's icon: a white brush stroke, decoded from its built-in PNG at the image's own size, whatever size is
// asked for.
#pragma once
#include "kit/BitmapData.h"

#include "core/ClassRegistry.h"

#include <cstdint>
#include <optional>
#include <string>

class GraphicBitmapLog : public kit::BitmapData
{
public:
    /// The built-in block the image comes from.
    static inline std::string resourceName = "__ASSET__:bitmap_gx_system_debug_GraphicBitmapLog";

    /// The size and fill are those of the base bitmap until the built-in image replaces them.
    explicit GraphicBitmapLog(int width = 0, int height = 0, std::optional<bool> transparent = std::nullopt,
                              std::optional<std::uint32_t> fillArgb = std::nullopt);

    /// "gx.system.debug.GraphicBitmapLog", a bitmap class.
    [[nodiscard]] static const core::ClassInfo& CLASS_INFO();
};
