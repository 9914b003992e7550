/*
 * Takes both arguments by value and moves them in, so the format stays shared, not copied.
 */
#include "gx/text/GxTextFormatMarkerPair.h"

#include "gx/text/GxTextFormat.h"

#include <utility>

GxTextFormatMarkerPair::GxTextFormatMarkerPair(std::shared_ptr<GxTextFormat> pairFormat,
                                               std::optional<std::string> pairMarker)
    : format(std::move(pairFormat)), marker(std::move(pairMarker))
{
}
