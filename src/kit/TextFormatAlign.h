// The alignments a TextFormat stores, as the strings the legacy API uses.
#pragma once

namespace kit
{
struct TextFormatAlign
{
    static constexpr const char* LEFT = "left";
    static constexpr const char* CENTER = "center";
    static constexpr const char* RIGHT = "right";
    static constexpr const char* JUSTIFY = "justify";
    static constexpr const char* START = "left";
    static constexpr const char* END = "right";
};
} // namespace kit
