/*
 * Translates between asset types and their names by a linear search through one table that serves
 * both directions.
 */
#include "kit/AssetType.h"

#include <array>
#include <utility>

namespace kit
{
namespace
{
// A new enumerator needs a row here and a larger array size; without its row it is named "BINARY"
// and its own name is not recognised.
constexpr std::array<std::pair<AssetType, const char*>, 8> NAMES{{
    {AssetType::BINARY, "BINARY"},
    {AssetType::FONT, "FONT"},
    {AssetType::IMAGE, "IMAGE"},
    {AssetType::MOVIE_CLIP, "MOVIE_CLIP"},
    {AssetType::MUSIC, "MUSIC"},
    {AssetType::SOUND, "SOUND"},
    {AssetType::TEMPLATE, "TEMPLATE"},
    {AssetType::TEXT, "TEXT"},
}};
} // namespace

const char* assetTypeName(AssetType type)
{
    for (const auto& [value, name] : NAMES)
        if (value == type)
            return name;
    return "BINARY";
}

std::optional<AssetType> assetTypeFromName(std::string_view name)
{
    for (const auto& [value, text] : NAMES)
        if (name == text)
            return value;
    return std::nullopt;
}
} // namespace kit
