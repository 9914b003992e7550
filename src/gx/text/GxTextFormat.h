// The look of a character range of a text: colour, bold and italic over the text's own format, and the
// colour the range takes in the border copies. Ranges share a format by pointer, so editing one edits all.
#pragma once
#include "kit/TextFormat.h"

#include <cstdint>
#include <optional>

class GxTextFormat
{
public:
    /// Absent arguments leave that attribute of the text unchanged; no border colour means transparent.
    explicit GxTextFormat(std::optional<std::uint32_t> fontColor = std::nullopt,
                          std::optional<bool> bold = std::nullopt, std::optional<bool> italic = std::nullopt,
                          std::optional<std::uint32_t> borderColorValue = std::nullopt);

    /// ARGB; only its RGB reaches the border copies of this range.
    std::uint32_t borderColor = 0;
    /// Only colour, bold and italic are ever present.
    kit::TextFormat format;
};
