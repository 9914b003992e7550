/*
 * Builds, on first use, one table of asset classes (fonts by path, and fonts, pictures and sounds
 * embedded as resources) and makes objects from it. A caller gets a class object through find(),
 * entries() or fontClasses(), then passes it to a create function, which looks up its record and
 * builds the matching private subclass; the class object's own factory does the same with default
 * arguments. Class objects are matched by address, so the records must not move once made. An
 * embedded resource that is absent, or a font or picture that fails to decode, still yields an
 * object, without the resource's content.
 */
#include "kit/BuiltInAssets.h"

#include "kit/BitmapData.h"
#include "kit/ByteArray.h"
#include "kit/EmbeddedResources.h"
#include "kit/Font.h"
#include "kit/Sound.h"
#include "kit/text/FontLibrary.h"

#include "core/Error.h"

#include <cstdio>
#include <deque>

namespace kit
{
namespace
{
// Picks both the parent class (parentOf) and the object built (makeDefault, the create functions);
// a new value needs a case in each.
enum class Kind
{
    PathFont,
    EmbeddedFont,
    Image,
    Sound
};

// One asset class: its class object and what its instances are made from.
struct AssetClass
{
    // The factory lambda captures this, so a record must stay at the address where it was
    // constructed: a copied or moved one would carry a factory pointing at the old record. The
    // class name goes only into info.
    AssetClass(Kind classKind, std::string className, std::string resource, std::string path, std::string name)
        : kind(classKind), resourceName(std::move(resource)), fontPath(std::move(path)), fontName(std::move(name)),
          info(std::move(className), parentOf(classKind), [this]() -> std::shared_ptr<void> { return makeDefault(); })
    {
    }

    // Runs when the factory in info is called, and reads the fields then, so a resource name
    // changed through BuiltInAssets::resourceName() affects the instances made afterwards.
    std::shared_ptr<void> makeDefault();
    // Called while the registry is still being constructed, so it must not reach registry():
    // entering a function's static initialisation again from within itself is undefined. The class
    // functions it uses keep statics of their own.
    static const core::ClassInfo* parentOf(Kind kind);

    Kind kind;
    std::string resourceName;
    std::string fontPath;
    std::string fontName;
    // Its address is the identity of the asset class: the registry's lists point at it and
    // lookup() compares it.
    core::ClassInfo info;
};

// Reports to stderr and returns, so one bad resource does not stop the program.
void reportBadResource(const std::string& message)
{
    std::fprintf(stderr, "kit: %s\n", message.c_str());
}

// Records where the font is and what it is called; no file is opened here.
class PathFontAsset final : public Font
{
public:
    PathFontAsset(const std::string& path, const std::string& name)
    {
        fontPath = path;
        fontName = name;
    }
};

class EmbeddedFontAsset final : public Font
{
public:
    // A non-empty fileName is left to the Font constructor and the embedded face is not imported.
    // With an empty one the face comes from the resource; when that is missing or cannot be
    // imported, the object is still constructed, without that face.
    EmbeddedFontAsset(const std::string& resourceName, const std::string& fileName, std::optional<FontStyle> style,
                      std::optional<FontType> type)
        : Font(fileName, style, type)
    {
        if (!fileName.empty())
            return;
        const auto bytes = EmbeddedResources::find(resourceName);
        if (!bytes)
            return;
        try
        {
            // importFace gets a vector of its own, copied from the embedded bytes.
            importFace(std::vector<std::uint8_t>(bytes->begin(), bytes->end()), resourceName);
        }
        catch (const core::Error& e)
        {
            reportBadResource(e.what());
        }
    }
};

class EmbeddedImageAsset final : public BitmapData
{
public:
    // The base first makes a width * height bitmap of the fill colour, and a successful decode
    // then replaces both size and pixels. The requested size and fill therefore show only when the
    // resource is missing or broken, since a failed decode leaves the bitmap unchanged: asked for
    // 10 x 10, a 64 x 32 picture gives 64 x 32, a missing one 10 x 10.
    EmbeddedImageAsset(const std::string& resourceName, int width, int height, bool transparent, std::uint32_t fill)
        : BitmapData(width, height, transparent, fill)
    {
        const auto bytes = EmbeddedResources::find(resourceName);
        if (!bytes)
            return;
        try
        {
            decode(*bytes, resourceName);
        }
        catch (const core::Error& e)
        {
            reportBadResource(e.what());
        }
    }
};

class EmbeddedSoundAsset final : public Sound
{
public:
    // A missing resource leaves the sound as the default Sound constructor made it; otherwise the
    // whole resource is loaded, from its first byte to its full length.
    EmbeddedSoundAsset(const std::string& resourceName, bool forcePlayAsMusic)
    {
        const auto bytes = EmbeddedResources::find(resourceName);
        if (!bytes)
            return;
        const auto array = ByteArray::fromBytes(*bytes);
        loadCompressedDataFromByteArray(*array, array->get_length(), forcePlayAsMusic);
    }
};

// Each object is converted to its public base before the type is erased. A void pointer keeps only
// an address, so whoever casts it back to Font, BitmapData or Sound must get the address of that
// very base.
std::shared_ptr<void> AssetClass::makeDefault()
{
    switch (kind)
    {
    case Kind::PathFont:
        return std::static_pointer_cast<void>(
            std::shared_ptr<Font>(std::make_shared<PathFontAsset>(fontPath, fontName)));
    case Kind::EmbeddedFont:
        return std::static_pointer_cast<void>(
            std::shared_ptr<Font>(std::make_shared<EmbeddedFontAsset>(resourceName, "", std::nullopt, std::nullopt)));
    case Kind::Image:
        // Size 0 x 0 means a picture that cannot be decoded comes out empty rather than as a
        // filled rectangle.
        return std::static_pointer_cast<void>(
            std::shared_ptr<BitmapData>(std::make_shared<EmbeddedImageAsset>(resourceName, 0, 0, true, 0xFFFFFFFF)));
    case Kind::Sound:
        return std::static_pointer_cast<void>(
            std::shared_ptr<Sound>(std::make_shared<EmbeddedSoundAsset>(resourceName, false)));
    }
    // Reached only by a value outside the enum.
    return nullptr;
}

const core::ClassInfo* AssetClass::parentOf(Kind kind)
{
    switch (kind)
    {
    case Kind::PathFont:
    case Kind::EmbeddedFont:
        return &Font::fontClass();
    case Kind::Image:
        return &BuiltInAssets::bitmapDataClass();
    case Kind::Sound:
        return &BuiltInAssets::soundClass();
    }
    return nullptr;
}

struct Registry
{
    Registry()
    {
        // These rows give a path and a display name but no resource, so their resource name starts
        // empty. Their order is the order in which the fonts are registered.
        const struct
        {
            const char* className;
            const char* path;
            const char* name;
        } PATH_FONTS[] = {
            {"__ASSET__assets_fonts_arial_ttf", "assets/fonts/arial.ttf", "Arial Black"},
            {"__ASSET__assets_fonts_bazar_ttf", "assets/fonts/bazar.ttf", "Bazar"},
            {"__ASSET__assets_fonts_candela_candelabold_otf", "assets/fonts/Candela/CandelaBold.otf", "Candela Bold"},
            {"__ASSET__assets_fonts_candela_candelabolditalic_otf", "assets/fonts/Candela/CandelaBoldItalic.otf",
             "Candela Bold Italic"},
            {"__ASSET__assets_fonts_candela_candelabook_otf", "assets/fonts/Candela/CandelaBook.otf", "Candela Book"},
            {"__ASSET__assets_fonts_candela_candelaitalic_otf", "assets/fonts/Candela/CandelaItalic.otf",
             "Candela Book Italic"},
            {"__ASSET__assets_fonts_dosis_dosis_bold_ttf", "assets/fonts/Dosis/Dosis-Bold.ttf", "Dosis Bold"},
            {"__ASSET__assets_fonts_dosis_dosis_extrabold_ttf", "assets/fonts/Dosis/Dosis-ExtraBold.ttf",
             "Dosis ExtraBold"},
            {"__ASSET__assets_fonts_dosis_dosis_medium_otf", "assets/fonts/Dosis/Dosis-Medium.otf", "Dosis Medium"},
            {"__ASSET__assets_fonts_dosis_dosis_regular_otf", "assets/fonts/Dosis/Dosis-Regular.otf", "Dosis"},
            {"__ASSET__assets_fonts_nobile_nobile_bold_ttf", "assets/fonts/Nobile/Nobile-Bold.ttf", "Nobile Bold"},
            {"__ASSET__assets_fonts_nobile_nobile_bolditalic_ttf", "assets/fonts/Nobile/Nobile-BoldItalic.ttf",
             "Nobile Bold Italic"},
            {"__ASSET__assets_fonts_nobile_nobile_italic_ttf", "assets/fonts/Nobile/Nobile-Italic.ttf",
             "Nobile Italic"},
            {"__ASSET__assets_fonts_nobile_nobile_medium_ttf", "assets/fonts/Nobile/Nobile-Medium.ttf",
             "Nobile Medium"},
            {"__ASSET__assets_fonts_nobile_nobile_mediumitalic_ttf", "assets/fonts/Nobile/Nobile-MediumItalic.ttf",
             "Nobile Medium Italic"},
            {"__ASSET__assets_fonts_nobile_nobile_regular_ttf", "assets/fonts/Nobile/Nobile-Regular.ttf", "Nobile"},
            {"__ASSET__assets_fonts_theserif_otf", "assets/fonts/theserif.otf", "TheSerif ExtraBold Plain"},
        };
        for (const auto& font : PATH_FONTS)
            fonts.push_back(&add(Kind::PathFont, font.className, "", font.path, font.name).info);

        // Row order matters: the constructor's end finds the two fonts by their distance from the
        // end of classes, so they must stay directly before exactly two last rows.
        const struct
        {
            const char* id;
            AssetType type;
            Kind kind;
            const char* className;
            const char* resourceName;
        } BUILT_IN[] = {
            {"gx/sounds/beep.ogg", AssetType::SOUND, Kind::Sound, "__ASSET__gx_sounds_beep_ogg",
             "__ASSET__:sound___ASSET__gx_sounds_beep_ogg"},
            {"gx/sounds/gx.ogg", AssetType::SOUND, Kind::Sound, "__ASSET__gx_sounds_gx_ogg",
             "__ASSET__:sound___ASSET__gx_sounds_gx_ogg"},
            {"gx/fonts/gxpixel.ttf", AssetType::FONT, Kind::EmbeddedFont, "__ASSET__gx_fonts_gxpixel_ttf",
             "KIT_font___ASSET__gx_fonts_gxpixel_ttf"},
            {"gx/fonts/gxsans.ttf", AssetType::FONT, Kind::EmbeddedFont, "__ASSET__gx_fonts_gxsans_ttf",
             "KIT_font___ASSET__gx_fonts_gxsans_ttf"},
            {"gx/images/ui/button.png", AssetType::IMAGE, Kind::Image, "__ASSET__gx_images_ui_button_png",
             "__ASSET__:bitmap___ASSET__gx_images_ui_button_png"},
            {"gx/images/logo/default.png", AssetType::IMAGE, Kind::Image, "__ASSET__gx_images_logo_default_png",
             "__ASSET__:bitmap___ASSET__gx_images_logo_default_png"},
        };
        for (const auto& asset : BUILT_IN)
        {
            // The reference and the pointer stored from it stay valid as more classes are added,
            // because growing a deque at its end does not move its elements.
            const AssetClass& made = add(asset.kind, asset.className, asset.resourceName, "", "");
            entries.push_back({asset.id, asset.type, &made.info});
        }
        // The built-in fonts are registered after the game's.
        fonts.push_back(&classes[classes.size() - 4].info);
        // With 17 path fonts and 6 rows here, classes holds 23 records: size - 4 is index 19, the
        // gxpixel font, and size - 3 is index 20, the gxsans font.
        fonts.push_back(&classes[classes.size() - 3].info);
    }

    AssetClass& add(Kind kind, const char* className, const char* resource, const char* path, const char* name)
    {
        return classes.emplace_back(kind, className, resource, path, name);
    }

    // Compares addresses, not names, so a class object made elsewhere under the same name is not
    // found. Gives null for the general bitmap, sound and font classes too, which are parents and
    // have no record.
    AssetClass* lookup(const core::ClassInfo& info)
    {
        for (AssetClass& c : classes)
            if (&c.info == &info)
                return &c;
        return nullptr;
    }

    std::deque<AssetClass> classes; // a deque keeps each class object where it was made
    std::vector<const core::ClassInfo*> fonts;
    std::vector<BuiltInAssets::Entry> entries;
};

// Constructed at the first call and kept until the program exits, so class object pointers handed
// out stay valid for the run.
Registry& registry()
{
    static Registry instance;
    return instance;
}
} // namespace

// The parent of the picture classes. It has no parent itself, and its factory makes an empty 0 x 0
// bitmap.
const core::ClassInfo& BuiltInAssets::bitmapDataClass()
{
    static const core::ClassInfo info(
        "kit.BitmapData", nullptr, [] { return std::static_pointer_cast<void>(std::make_shared<BitmapData>(0, 0)); });
    return info;
}

const core::ClassInfo& BuiltInAssets::soundClass()
{
    static const core::ClassInfo info("kit.Sound", nullptr,
                                      [] { return std::static_pointer_cast<void>(std::make_shared<Sound>()); });
    return info;
}

const std::vector<const core::ClassInfo*>& BuiltInAssets::fontClasses()
{
    return registry().fonts;
}

// The fonts vector has the same address on every call, which lets firstTime() recognise a repeat;
// later calls return before registering anything.
void BuiltInAssets::registerFonts()
{
    // Each registration keeps an instance with its face's bytes for the whole run.
    if (!FontLibrary::instance().firstTime(&fontClasses()))
        return;
    for (const core::ClassInfo* fontClass : fontClasses())
        Font::registerFont(*fontClass);
}

// Lists only the embedded assets; the path fonts are reached through fontClasses() or find().
const std::vector<BuiltInAssets::Entry>& BuiltInAssets::entries()
{
    return registry().entries;
}

// Takes the class name, such as "__ASSET__gx_sounds_beep_ogg", not the asset id
// "gx/sounds/beep.ogg". An unknown name gives null.
const core::ClassInfo* BuiltInAssets::find(std::string_view className)
{
    for (const AssetClass& c : registry().classes)
        if (c.info.name() == className)
            return &c.info;
    return nullptr;
}

// Returns the record's own string, so assigning to it redirects what later instances load; objects
// already made keep their content.
std::string& BuiltInAssets::resourceName(const core::ClassInfo& assetClass)
{
    static std::string none;
    AssetClass* found = registry().lookup(assetClass);
    if (!found)
    {
        // Unknown classes share this one string, so it is emptied first in case an earlier caller
        // wrote to it.
        none.clear();
        return none;
    }
    return found->resourceName;
}

// Null when the class is unknown or not a picture. Otherwise width, height and fillArgb describe
// the bitmap to fall back on, not a size to scale to.
std::shared_ptr<BitmapData> BuiltInAssets::createBitmapData(const core::ClassInfo& assetClass, int width, int height,
                                                            bool transparent, std::uint32_t fillArgb)
{
    AssetClass* found = registry().lookup(assetClass);
    if (!found || found->kind != Kind::Image)
        return nullptr;
    return std::make_shared<EmbeddedImageAsset>(found->resourceName, width, height, transparent, fillArgb);
}

// Null when the class is unknown or not a sound. Unlike the class's factory, which passes false,
// this lets the caller choose forcePlayAsMusic.
std::shared_ptr<Sound> BuiltInAssets::createSound(const core::ClassInfo& assetClass, bool forcePlayAsMusic)
{
    AssetClass* found = registry().lookup(assetClass);
    if (!found || found->kind != Kind::Sound)
        return nullptr;
    return std::make_shared<EmbeddedSoundAsset>(found->resourceName, forcePlayAsMusic);
}

// For a path font the recorded path and name are used and fileName, style and type play no part;
// for an embedded font they are passed on, and a non-empty fileName takes the place of the
// resource. Unknown classes, pictures and sounds give null.
std::shared_ptr<Font> BuiltInAssets::createFont(const core::ClassInfo& assetClass, const std::string& fileName,
                                                std::optional<FontStyle> style, std::optional<FontType> type)
{
    AssetClass* found = registry().lookup(assetClass);
    if (!found)
        return nullptr;
    if (found->kind == Kind::PathFont)
        return std::make_shared<PathFontAsset>(found->fontPath, found->fontName);
    if (found->kind == Kind::EmbeddedFont)
        return std::make_shared<EmbeddedFontAsset>(found->resourceName, fileName, style, type);
    return nullptr;
}
} // namespace kit
