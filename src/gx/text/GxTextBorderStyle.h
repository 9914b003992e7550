// The borders a text can draw around its glyphs. The index of a value is its declaration order.
#pragma once
#include <optional>
#include <string_view>

enum class GxTextBorderStyle
{
    /// No border.
    NONE,
    /// Copies running down and to the right of the glyphs.
    SHADOW,
    /// Rings of eight copies around the glyphs.
    OUTLINE,
    /// Rings of four diagonal copies: cheaper, a little rougher.
    OUTLINE_FAST
};

/// The style of that constructor name ("NONE", "SHADOW", "OUTLINE", "OUTLINE_FAST"), or nullopt.
[[nodiscard]] inline std::optional<GxTextBorderStyle> textBorderStyleByName(std::string_view name)
{
    constexpr struct
    {
        std::string_view name;
        GxTextBorderStyle style;
    } STYLES[] = {{"NONE", GxTextBorderStyle::NONE},
                  {"SHADOW", GxTextBorderStyle::SHADOW},
                  {"OUTLINE", GxTextBorderStyle::OUTLINE},
                  {"OUTLINE_FAST", GxTextBorderStyle::OUTLINE_FAST}};
    for (const auto& entry : STYLES)
        if (entry.name == name)
            return entry.style;
    return std::nullopt;
}

/// The constant's position in declaration order.
[[nodiscard]] inline int toIndex(GxTextBorderStyle value)
{
    return static_cast<int>(value);
}
