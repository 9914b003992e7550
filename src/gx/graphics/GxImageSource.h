// What an image can be loaded from: a cached graphic, a bitmap, an image class (a class object whose
// instance is a bitmap) or an asset id. An asset id resolves only through the asset catalogue.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace core
{
class ClassInfo;
}
namespace kit
{
class BitmapData;
}
class GxGraphic;

class GxImageSource
{
public:
    /// No source: its text form is "null", taken as an asset id that does not exist.
    GxImageSource() = default;
    GxImageSource(std::nullptr_t) {}
    GxImageSource(std::shared_ptr<GxGraphic> graphic);
    GxImageSource(std::shared_ptr<kit::BitmapData> bitmap);
    /// An image class; see isImageClass.
    GxImageSource(const core::ClassInfo* imageClass);
    GxImageSource(const core::ClassInfo& imageClass) : GxImageSource(&imageClass) {}
    GxImageSource(std::string assetId);
    GxImageSource(const char* assetId);

    /// The parent of every engine image class. A class derived from it promises that its factory makes a
    /// kit::BitmapData; the kit's built-in image classes are image classes too.
    [[nodiscard]] static const core::ClassInfo& IMAGE_CLASS();
    /// Whether cls makes bitmaps (a kit built-in image class or a class derived from IMAGE_CLASS()).
    [[nodiscard]] static bool isImageClass(const core::ClassInfo* cls);
    /// A new bitmap of an image class, made as with the arguments (0, 0); nullptr for any other class.
    [[nodiscard]] static std::shared_ptr<kit::BitmapData> instantiate(const core::ClassInfo* imageClass);

    [[nodiscard]] bool isNull() const;
    /// nullptr unless the source is a graphic.
    [[nodiscard]] std::shared_ptr<GxGraphic> graphic() const;
    /// nullptr unless the source is a bitmap.
    [[nodiscard]] std::shared_ptr<kit::BitmapData> bitmap() const;
    /// nullptr unless the source is a class.
    [[nodiscard]] const core::ClassInfo* imageClass() const;
    /// The id unless the source is not an asset id.
    [[nodiscard]] std::optional<std::string> assetId() const;
    /// The text form: the id, the class name, "null", or a description of the object.
    [[nodiscard]] std::string toString() const;

private:
    std::variant<std::monostate, std::shared_ptr<GxGraphic>, std::shared_ptr<kit::BitmapData>, const core::ClassInfo*,
                 std::string>
        _value;
};
