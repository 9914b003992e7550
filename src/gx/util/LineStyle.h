// The stroke of a shape drawn into a sprite. Every field is optional; the drawing functions write the
// defaults they use back into the record, so a caller can reuse it.
#pragma once
#include "kit/Graphics.h"

#include <cstdint>
#include <optional>

struct LineStyle
{
    /// ARGB; its RGB and its alpha reach the platform separately.
    std::optional<std::uint32_t> color;
    /// Pixels.
    std::optional<double> thickness;
    std::optional<bool> pixelHinting;
    std::optional<double> miterLimit;
    std::optional<kit::LineScaleMode> scaleMode;
    std::optional<kit::CapsStyle> capsStyle;
    std::optional<kit::JointStyle> jointStyle;
};
