/*
 * Converts between a transform's RGB offsets and one packed colour.
 */
#include "kit/ColorTransform.h"

#include "core/Number.h"

namespace kit
{
std::uint32_t ColorTransform::get_color() const
{
    // Masking wraps instead of clamping: an offset of 256 gives 0.
    const auto channel = [](double v) { return static_cast<std::uint32_t>(core::toInt32(v)) & 0xFFu; };
    return channel(redOffset) << 16 | channel(greenOffset) << 8 | channel(blueOffset);
}

void ColorTransform::set_color(std::uint32_t rgb)
{
    redOffset = static_cast<double>((rgb >> 16) & 0xFF);
    greenOffset = static_cast<double>((rgb >> 8) & 0xFF);
    blueOffset = static_cast<double>(rgb & 0xFF);
    // With multipliers of 0 the input no longer matters; alpha keeps its own values.
    redMultiplier = greenMultiplier = blueMultiplier = 0;
}
} // namespace kit
