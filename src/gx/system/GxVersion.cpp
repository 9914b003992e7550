/*
 * Builds the engine's version text; 1, 2 and 3 with the revision "abcdef0123" give "Gx
 * 1.2.3@abcdef0".
 */
#include "gx/system/GxVersion.h"

#ifndef GX_SOURCE_REVISION
#define GX_SOURCE_REVISION ""
#endif

std::string GxVersion::sha = GX_SOURCE_REVISION;

GxVersion::GxVersion(std::int32_t versionMajor, std::int32_t versionMinor, std::int32_t versionPatch)
    : major(versionMajor), minor(versionMinor), patch(versionPatch)
{
}

std::string GxVersion::toString() const
{
    std::string text = std::string(ENGINE_NAME) + ' ' + std::to_string(major) + '.' + std::to_string(minor) + '.' +
                       std::to_string(patch);
    // A revision shorter than seven characters is taken whole, as substr stops at the end.
    if (!sha.empty())
        text += '@' + sha.substr(0, 7);
    return text;
}
