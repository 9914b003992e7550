// A font known to the kit: an embedded face imported from bytes, or a path font naming a file that is
// opened only when text draws with it. Registration makes a font's name usable in text formats.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace core
{
class ClassInfo;
}

namespace kit
{
enum class FontStyle
{
    BOLD,
    BOLD_ITALIC,
    ITALIC,
    REGULAR,
};

enum class FontType
{
    DEVICE,
    EMBEDDED,
    EMBEDDED_CFF,
};

class Font
{
public:
    /// A font with no name yet: a font class sets its fields, or imports embedded bytes, itself.
    Font() = default;
    /// A path font: fontName and fontPath are the file name, the style REGULAR and the type EMBEDDED
    /// unless given. An empty file name makes the same empty font as the default constructor.
    explicit Font(const std::string& fileName, std::optional<FontStyle> style = {}, std::optional<FontType> type = {});
    virtual ~Font() = default;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// The class object of Font, the parent every font class names.
    [[nodiscard]] static const core::ClassInfo& fontClass();

    /// Makes an instance of a font class (nothing when the class does not derive from Font), hands
    /// its embedded bytes to the registry under its fontName and appends it to the registered list.
    /// Registering a class twice appends two instances and leaves the registry as it was.
    static void registerFont(const core::ClassInfo& fontClass);
    /// The same for a font already made.
    static void registerFont(std::shared_ptr<Font> font);
    /// The registered fonts in registration order (the kit has no device fonts to add).
    [[nodiscard]] static std::vector<std::shared_ptr<Font>> enumerateFonts(bool enumerateDeviceFonts = false);
    /// Relative font paths (fontPath, or a path used as a font name) resolve against this folder;
    /// empty, the default, means the working directory.
    static void setFileRoot(const std::string& folder);

    /// The embedded face's bytes; null for a path font.
    [[nodiscard]] const std::shared_ptr<const std::vector<std::uint8_t>>& embeddedBytes() const { return _bytes; }

    std::string fontName;                // the name text formats use
    std::optional<FontStyle> fontStyle;  // null when the font class does not say
    std::optional<FontType> fontType;    // null when the font class does not say
    std::optional<std::string> fontPath; // the file of a path font; null for an embedded one

protected:
    /// Imports an embedded face: keeps the bytes, sets fontName to the face's full name and fontStyle
    /// from its bold and italic flags. Throws core::Error "<sourceName>: <fault>" for bytes that are
    /// no font, leaving the font unchanged.
    void importFace(std::vector<std::uint8_t> bytes, const std::string& sourceName);

private:
    std::shared_ptr<const std::vector<std::uint8_t>> _bytes;
};
} // namespace kit
