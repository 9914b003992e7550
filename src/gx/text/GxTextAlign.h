// Text alignment as the four strings a platform text format stores. Static only.
#pragma once
#include <optional>
#include <string>

class GxTextAlign
{
public:
    GxTextAlign() = delete;

    static inline const std::string LEFT = "left";
    static inline const std::string CENTER = "center";
    static inline const std::string RIGHT = "right";
    static inline const std::string JUSTIFY = "justify";

    /// The alignment of a platform format's value; anything but the four strings (absent too) is LEFT.
    [[nodiscard]] static std::string fromPlatform(const std::optional<std::string>& align);
    /// The platform value of an alignment; anything but the four strings is "left".
    [[nodiscard]] static std::string toPlatform(const std::string& align);
};
