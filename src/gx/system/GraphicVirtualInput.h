// The virtual game pad's atlas image, decoded from the embedded PNG whatever size is asked for.
#pragma once
#include "kit/BitmapData.h"

#include "core/ClassRegistry.h"

#include <cstdint>
#include <optional>
#include <string>

class GraphicVirtualInput : public kit::BitmapData
{
public:
    /// The embedded block the image comes from.
    static inline std::string resourceName = "__ASSET__:bitmap_gx_system_GraphicVirtualInput";

    /// The size and fill are those of the base bitmap until the embedded image replaces them.
    GraphicVirtualInput(int width, int height, std::optional<bool> transparent = std::nullopt,
                        std::optional<std::uint32_t> fillArgb = std::nullopt);

    /// "gx.system.GraphicVirtualInput", a bitmap class.
    [[nodiscard]] static const core::ClassInfo& CLASS_INFO();
};
