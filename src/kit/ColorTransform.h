// A colour change applied per channel: clamp(value * multiplier + offset, 0, 255).
#pragma once
#include <cstdint>

namespace kit
{
struct ColorTransform
{
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0; ///< in 0..255 units

    ColorTransform() = default;
    ColorTransform(double rm, double gm, double bm, double am, double ro = 0, double go = 0, double bo = 0,
                   double ao = 0)
        : redMultiplier(rm), greenMultiplier(gm), blueMultiplier(bm), alphaMultiplier(am), redOffset(ro),
          greenOffset(go), blueOffset(bo), alphaOffset(ao)
    {
    }

    /// Makes this the transform that applies second after this one (second(this(v))).
    void concat(const ColorTransform& second)
    {
        redOffset = second.redOffset + second.redMultiplier * redOffset;
        greenOffset = second.greenOffset + second.greenMultiplier * greenOffset;
        blueOffset = second.blueOffset + second.blueMultiplier * blueOffset;
        alphaOffset = second.alphaOffset + second.alphaMultiplier * alphaOffset;
        redMultiplier *= second.redMultiplier;
        greenMultiplier *= second.greenMultiplier;
        blueMultiplier *= second.blueMultiplier;
        alphaMultiplier *= second.alphaMultiplier;
    }
    /// The RGB of the offsets as 0xRRGGBB.
    [[nodiscard]] std::uint32_t get_color() const;
    /// Sets the RGB offsets to the colour and the RGB multipliers to 0.
    void set_color(std::uint32_t rgb);

    [[nodiscard]] bool isIdentity() const
    {
        return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 && alphaMultiplier == 1 &&
               redOffset == 0 && greenOffset == 0 && blueOffset == 0 && alphaOffset == 0;
    }
    [[nodiscard]] bool hasOffsets() const
    {
        return redOffset != 0 || greenOffset != 0 || blueOffset != 0 || alphaOffset != 0;
    }
    [[nodiscard]] bool operator==(const ColorTransform&) const = default;
};
} // namespace kit
