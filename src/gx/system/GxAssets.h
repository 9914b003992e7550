// The engine's own assets: the names of its two default fonts, the logo drawn as vector shapes, graphic
// sources turned into bitmaps and cache keys, and the built-in sounds by name. Static only.
#pragma once
#include "gx/graphics/GxImageSource.h"

#include "core/ClassRegistry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kit
{
class BitmapData;
class Graphics;
class Sound;
} // namespace kit
class GxAtlasFrames;

class GxAssets
{
public:
    /// The font of every text that names none: the built-in pixel font, by its full name.
    static inline std::string FONT_DEFAULT = "Gx Pixel Small";
    /// The debugger's font.
    static inline std::string FONT_DEBUGGER = "Gx Sans";

    /// Appends the logo to graphics (not cleared first): five filled polygons inside (0, 0)-(100, 100).
    static void drawLogo(kit::Graphics& graphics);
    /// How many pieces the logo has: the green centre, then the yellow, red, blue and light-blue corners.
    static constexpr std::int32_t LOGO_PIECES = 5;
    /// Appends one filled piece of the logo moved by (dx, dy); an index outside the pieces draws nothing.
    static void drawLogoPiece(kit::Graphics& graphics, std::int32_t index, double dx = 0, double dy = 0);
    /// A fresh bitmap of the asset id (the platform's cache is not used); nullptr when there is none.
    [[nodiscard]] static std::shared_ptr<kit::BitmapData> getBitmapData(const std::string& id);
    /// A new instance of a bitmap class; nullptr for a class whose instances are no bitmaps.
    [[nodiscard]] static std::shared_ptr<kit::BitmapData> getBitmapFromClass(const core::ClassInfo& bitmapClass);
    /// The same bitmap, a new one of the class, the id's bitmap, or nullptr for anything else (a graphic too).
    [[nodiscard]] static std::shared_ptr<kit::BitmapData> resolveBitmapData(const GxImageSource& source);
    /// The key when given (even empty); else the class's dotted name, the id itself, or nullopt (for a bitmap,
    /// whose caller supplies the key, and for anything else).
    [[nodiscard]] static std::optional<std::string> resolveKey(const GxImageSource& source,
                                                               const std::optional<std::string>& key = std::nullopt);
    /// The platform's sound of id + ".ogg" (the extension is always appended); nullptr when there is none.
    [[nodiscard]] static std::shared_ptr<kit::Sound> getSound(const std::string& id);
    /// The virtual game pad's eleven atlas frames, on the cached graphic of GraphicVirtualInput.
    [[nodiscard]] static std::shared_ptr<GxAtlasFrames> getVirtualInputFrames();
};
