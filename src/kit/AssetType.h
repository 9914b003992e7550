// The kinds of asset the asset libraries know, with their names as the asset manifest writes them.
#pragma once
#include <optional>
#include <string_view>

namespace kit
{
enum class AssetType
{
    BINARY,
    FONT,
    IMAGE,
    MOVIE_CLIP,
    MUSIC,
    SOUND,
    TEMPLATE,
    TEXT
};

/// "BINARY", "FONT", ... as in the manifest.
[[nodiscard]] const char* assetTypeName(AssetType type);
/// The type of that exact name; std::nullopt for any other text.
[[nodiscard]] std::optional<AssetType> assetTypeFromName(std::string_view name);
} // namespace kit
