// One-call writers and exact neutrality tests for the kit's ColorTransform. Static functions only; it keeps
// no state and is never instantiated.
#pragma once
#include <cstdint>

namespace kit
{
struct ColorTransform;
}

class GxColorTransformUtil
{
public:
    GxColorTransformUtil() = delete;

    /// Writes the four multipliers unclamped; returns the transform it was given.
    static kit::ColorTransform& setMultipliers(kit::ColorTransform& transform, double red, double green, double blue,
                                               double alpha);
    /// Writes the four offsets unclamped; returns the transform it was given.
    static kit::ColorTransform& setOffsets(kit::ColorTransform& transform, std::int32_t red, std::int32_t green,
                                           std::int32_t blue, std::int32_t alpha);
    /// A red, green or blue multiplier other than exactly 1 (NaN counts as other).
    [[nodiscard]] static bool hasRGBMultipliers(const kit::ColorTransform& transform);
    /// As hasRGBMultipliers, alpha included.
    [[nodiscard]] static bool hasRGBAMultipliers(const kit::ColorTransform& transform);
    /// A red, green or blue offset other than exactly 0 (NaN counts as other).
    [[nodiscard]] static bool hasRGBOffsets(const kit::ColorTransform& transform);
    /// As hasRGBOffsets, alpha included.
    [[nodiscard]] static bool hasRGBAOffsets(const kit::ColorTransform& transform);
};
