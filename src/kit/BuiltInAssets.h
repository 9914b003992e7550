// The catalogue's asset classes: the game's 17 path fonts (each names a font file and a font name) and the
// engine's six built-in assets, whose bytes are embedded in the program. Each is a class object: a registry
// entry named like the asset class ("__ASSET__gx_sounds_beep_ogg") with a factory.
#pragma once
#include "kit/AssetType.h"

#include "core/ClassRegistry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit
{
class BitmapData;
class Font;
class Sound;
enum class FontStyle;
enum class FontType;

class BuiltInAssets
{
public:
    BuiltInAssets() = delete;

    /// One built-in id of the catalogue.
    struct Entry
    {
        std::string id;
        AssetType type;
        const core::ClassInfo* assetClass;
    };

    /// The class objects of the platform's bitmaps and sounds: every class whose instances are bitmaps
    /// (sounds) derives from it, and its factory makes an instance of that base class as its own type.
    [[nodiscard]] static const core::ClassInfo& bitmapDataClass();
    [[nodiscard]] static const core::ClassInfo& soundClass();

    /// The 17 path fonts and then the pixel and debugger fonts, in the order the catalogue registers them.
    [[nodiscard]] static const std::vector<const core::ClassInfo*>& fontClasses();
    /// Registers every font class with Font (as the catalogue does at start), once: calling it again registers
    /// nothing until the font registry is reset.
    static void registerFonts();
    /// The six built-in ids in catalogue order.
    [[nodiscard]] static const std::vector<Entry>& entries();
    /// The asset class of that name, or nullptr.
    [[nodiscard]] static const core::ClassInfo* find(std::string_view className);
    /// The embedded block a built-in class reads (empty for path fonts). Writable, as the classes' statics are.
    [[nodiscard]] static std::string& resourceName(const core::ClassInfo& assetClass);

    /// A new image of an image class: the embedded PNG, whatever size is asked; nullptr for another class.
    [[nodiscard]] static std::shared_ptr<BitmapData> createBitmapData(const core::ClassInfo& assetClass, int width = 0,
                                                                      int height = 0, bool transparent = true,
                                                                      std::uint32_t fillArgb = 0xFFFFFFFF);
    /// A new sound of a sound class, always its embedded Ogg data; nullptr for another class.
    [[nodiscard]] static std::shared_ptr<Sound> createSound(const core::ClassInfo& assetClass,
                                                            bool forcePlayAsMusic = false);
    /// A new font of a font class. An embedded font given a file name becomes a path font of that name
    /// instead of reading its block; nullptr for another class.
    [[nodiscard]] static std::shared_ptr<Font> createFont(const core::ClassInfo& assetClass,
                                                          const std::string& fileName = "",
                                                          std::optional<FontStyle> style = std::nullopt,
                                                          std::optional<FontType> type = std::nullopt);
};
} // namespace kit
