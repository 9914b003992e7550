// One extra format of a text over the characters [start, end) (code points; -1 as end means to the end).
#pragma once
#include "gx/util/helpers/GxRange.h"

#include <cstdint>
#include <memory>

class GxTextFormat;

class GxTextFormatRange
{
public:
    GxTextFormatRange(std::shared_ptr<GxTextFormat> rangeFormat, std::int32_t start, std::int32_t end);

    GxRange<std::int32_t> range;
    /// Shared with the caller and with other ranges.
    std::shared_ptr<GxTextFormat> format;
};
