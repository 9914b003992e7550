// The look of a stretch of text. Every attribute may be absent: applying a format changes only the
// attributes it has, and reading a format back leaves absent what differs within the range.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace kit
{
class TextFormat
{
public:
    /// Every attribute absent.
    TextFormat() = default;
    /// The legacy argument order; absent arguments stay absent. color is 0xRRGGBB.
    explicit TextFormat(std::optional<std::string> font, std::optional<double> size = {},
                        std::optional<std::uint32_t> color = {}, std::optional<bool> bold = {},
                        std::optional<bool> italic = {}, std::optional<bool> underline = {},
                        std::optional<std::string> url = {}, std::optional<std::string> target = {},
                        std::optional<std::string> align = {}, std::optional<double> leading = {});

    /// Copies every attribute that other has onto this format.
    void merge(const TextFormat& other);
    /// Keeps only the attributes whose values equal other's (the rest become absent).
    void intersect(const TextFormat& other);
    [[nodiscard]] bool operator==(const TextFormat& other) const = default;

    std::optional<std::string> font;    // a registered font name or a font file path
    std::optional<double> size;         // em size in pixels
    std::optional<std::uint32_t> color; // 0xRRGGBB; higher bits are ignored
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<std::string> url;      // kept, never acted on
    std::optional<std::string> target;   // kept, never acted on
    std::optional<std::string> align;    // a TextFormatAlign value; anything else reads as "left"
    std::optional<double> leading;       // extra pixels between this line and the next
    std::optional<double> letterSpacing; // extra pixels after every character
};
} // namespace kit
