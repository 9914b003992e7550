// The three window sizes, as the plain integers stored in Reg::resolution and in the master save.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace vava
{
class EResolution
{
public:
    EResolution() = default;

    static constexpr std::int32_t QHD = 0;
    static constexpr std::int32_t HD = 1;
    static constexpr std::int32_t FullHD = 2;

    static constexpr std::int32_t QHD_WIDTH = 960;
    static constexpr std::int32_t QHD_HEIGHT = 540;
    static constexpr std::int32_t HD_WIDTH = 1280;
    static constexpr std::int32_t HD_HEIGHT = 720;
    static constexpr std::int32_t FULL_HD_WIDTH = 1920;
    static constexpr std::int32_t FULL_HD_HEIGHT = 1080;

    /// The values in the order the settings screen steps through them.
    static constexpr std::array<std::int32_t, 3> Resolutions = {QHD, HD, FullHD};
    static inline const std::string X = "x";

    /// [width, height] of a value 0..2; nothing for any other value.
    [[nodiscard]] static std::optional<std::array<std::int32_t, 2>> dimsByResolution(std::int32_t resolution);
    /// "  960x540", " 1280x720" or "1920x1080" (nine characters each); nothing for any other value.
    [[nodiscard]] static std::optional<std::string> getResolutionText(std::int32_t resolution);
    /// A value from outside (a damaged save) brought into 0..2.
    [[nodiscard]] static std::int32_t clamp(std::int32_t resolution);
};
} // namespace vava
