/*
 * Filters alignment strings through one helper for both directions, so only the four known values
 * come out.
 */
#include "gx/text/GxTextAlign.h"

namespace
{
std::string knownOrLeft(const std::string& align)
{
    // The match is case-sensitive: "Center" falls through to LEFT, as "left" itself does.
    if (align == GxTextAlign::CENTER || align == GxTextAlign::RIGHT || align == GxTextAlign::JUSTIFY)
        return align;
    return GxTextAlign::LEFT;
}
} // namespace

std::string GxTextAlign::fromPlatform(const std::optional<std::string>& align)
{
    return align ? knownOrLeft(*align) : LEFT;
}

std::string GxTextAlign::toPlatform(const std::string& align)
{
    return knownOrLeft(align);
}
