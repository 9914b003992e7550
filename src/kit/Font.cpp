/*
 * Builds font objects and passes them to the shared FontLibrary, which holds the registered list
 * and the file root. A font gets its identity either from a file name in the constructor or from
 * bytes through importFace. That must happen before registerFont, which reads the name and bytes
 * as they stand then.
 */
#include "kit/Font.h"

#include "kit/text/FontFace.h"
#include "kit/text/FontLibrary.h"

#include "core/ClassRegistry.h"

namespace kit
{
Font::Font(const std::string& fileName, std::optional<FontStyle> style, std::optional<FontType> type)
{
    if (fileName.empty())
        return;
    fontName = fileName;
    fontPath = fileName;
    fontStyle = style.value_or(FontStyle::REGULAR);
    fontType = type.value_or(FontType::EMBEDDED);
}

const core::ClassInfo& Font::fontClass()
{
    static const core::ClassInfo info = core::makeClassInfo<Font>("kit.Font", nullptr);
    return info;
}

void Font::registerFont(const core::ClassInfo& fontClass)
{
    if (!fontClass.isSubclassOf(Font::fontClass()))
        return;
    registerFont(fontClass.createAs<Font>());
}

void Font::registerFont(std::shared_ptr<Font> font)
{
    if (!font)
        return;
    auto& library = FontLibrary::instance();
    // Path fonts hold no bytes, so they are only listed.
    if (font->_bytes)
        library.registerBytes(font->fontName, font->_bytes);
    // Moved last, since the name and bytes above are read through this pointer.
    library.addRegistered(std::move(font));
}

std::vector<std::shared_ptr<Font>> Font::enumerateFonts(bool /*enumerateDeviceFonts*/)
{
    return FontLibrary::instance().registered();
}

void Font::setFileRoot(const std::string& folder)
{
    FontLibrary::instance().setFileRoot(folder);
}

void Font::importFace(std::vector<std::uint8_t> bytes, const std::string& sourceName)
{
    auto shared = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    // Parsed before any field is set, because a throw here must leave the font as it was.
    const auto face = FontFace::fromBytes(shared, sourceName);
    fontName = face->fullName();
    if (face->isBold() && face->isItalic())
        fontStyle = FontStyle::BOLD_ITALIC;
    else if (face->isBold())
        fontStyle = FontStyle::BOLD;
    else if (face->isItalic())
        fontStyle = FontStyle::ITALIC;
    else
        fontStyle = FontStyle::REGULAR;
    _bytes = std::move(shared);
}
} // namespace kit
