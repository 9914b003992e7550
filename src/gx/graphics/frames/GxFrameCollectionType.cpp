/*
 * Builds the one kind that carries a text and turns a kind's index into its printed name, "?" when
 * out of range.
 */
#include "gx/graphics/frames/GxFrameCollectionType.h"

GxFrameCollectionType GxFrameCollectionType::USER(std::string text)
{
    return GxFrameCollectionType(4, std::move(text));
}

std::string GxFrameCollectionType::toString() const
{
    static const char* const NAMES[] = {"IMAGE", "TILES", "ATLAS", "FONT", "USER", "FILTER"};
    if (_index < 0 || _index > 5)
        return "?";
    if (_index == 4)
        return "USER(" + _text + ")";
    return NAMES[_index];
}
