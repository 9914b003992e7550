// How a shape is rendered into a sprite's bitmap. Every field is optional; smoothing is written back.
#pragma once
#include "kit/BlendMode.h"
#include "kit/ColorTransform.h"
#include "kit/Matrix.h"
#include "kit/Rectangle.h"

#include <optional>

struct DrawStyle
{
    /// Shape space to bitmap space; identity when missing.
    std::optional<kit::Matrix> matrix;
    std::optional<kit::ColorTransform> colorTransform;
    std::optional<kit::BlendMode> blendMode;
    /// In bitmap coordinates; the whole bitmap when missing.
    std::optional<kit::Rectangle> clipRect;
    std::optional<bool> smoothing;
};
