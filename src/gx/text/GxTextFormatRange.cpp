/*
 * Passes the bounds to the range as given and shares the format.
 */
#include "gx/text/GxTextFormatRange.h"

#include "gx/text/GxTextFormat.h"

#include <utility>

GxTextFormatRange::GxTextFormatRange(std::shared_ptr<GxTextFormat> rangeFormat, std::int32_t start, std::int32_t end)
    : range(start, end), format(std::move(rangeFormat))
{
}
