// One markup rule: text between two occurrences of the marker gets the format.
#pragma once
#include <memory>
#include <optional>
#include <string>

class GxTextFormat;

class GxTextFormatMarkerPair
{
public:
    GxTextFormatMarkerPair(std::shared_ptr<GxTextFormat> pairFormat, std::optional<std::string> pairMarker);

    /// A rule without a format, or with an absent or empty marker, marks nothing.
    std::shared_ptr<GxTextFormat> format;
    std::optional<std::string> marker;
};
