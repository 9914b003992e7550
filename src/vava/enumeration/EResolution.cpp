/*
 * Maps a resolution number to its pixel size, to a padded label and into the valid range. The
 * label is built on the size lookup, so an unknown number yields nothing from both, while clamp()
 * always gives a usable one.
 */
#include "vava/enumeration/EResolution.h"

#include <algorithm>

namespace vava
{
std::optional<std::array<std::int32_t, 2>> EResolution::dimsByResolution(std::int32_t resolution)
{
    switch (resolution)
    {
    case QHD:
        return std::array<std::int32_t, 2>{QHD_WIDTH, QHD_HEIGHT};
    case HD:
        return std::array<std::int32_t, 2>{HD_WIDTH, HD_HEIGHT};
    case FullHD:
        return std::array<std::int32_t, 2>{FULL_HD_WIDTH, FULL_HD_HEIGHT};
    default:
        return std::nullopt;
    }
}

std::optional<std::string> EResolution::getResolutionText(std::int32_t resolution)
{
    const auto dims = dimsByResolution(resolution);
    if (!dims)
        return std::nullopt;
    std::string text = std::to_string((*dims)[0]) + X + std::to_string((*dims)[1]);
    // Leading blanks bring every text to nine characters.
    if (text.size() < 9)
        text.insert(0, 9 - text.size(), ' ');
    return text;
}

std::int32_t EResolution::clamp(std::int32_t resolution)
{
    // Relies on QHD being the lowest value and FullHD the highest: -1 becomes 0 and 7 becomes 2.
    return std::clamp(resolution, QHD, FullHD);
}
} // namespace vava
