// The engine's version number and its text form, "<engine name> <major>.<minor>.<patch>[@<revision>]".
#pragma once
#include <cstdint>
#include <string>

class GxVersion
{
public:
    /// The engine's display name, which starts the text form and the splash caption.
    static constexpr const char* ENGINE_NAME = "Gx";

    GxVersion(std::int32_t versionMajor, std::int32_t versionMinor, std::int32_t versionPatch);

    /// The name, a blank, the three numbers in decimal; then "@" and the first 7 characters of sha, if any.
    [[nodiscard]] std::string toString() const;

    /// The source revision fixed at build time (40 hex digits and a line feed); empty when unknown.
    static std::string sha;

    std::int32_t major = 0;
    std::int32_t minor = 0;
    std::int32_t patch = 0;
};
