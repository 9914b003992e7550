/*
 * Stores each optional attribute as given, absent ones included, while an absent border colour
 * becomes 0.
 */
#include "gx/text/GxTextFormat.h"

GxTextFormat::GxTextFormat(std::optional<std::uint32_t> fontColor, std::optional<bool> bold, std::optional<bool> italic,
                           std::optional<std::uint32_t> borderColorValue)
    : borderColor(borderColorValue.value_or(0))
{
    format.color = fontColor;
    format.bold = bold;
    format.italic = italic;
}
