/*
 * Wraps one of several kinds of image source in a single value and turns image classes into
 * bitmaps. The constructors store only non-null pointers, so a null argument leaves the empty
 * state and an accessor that finds its own kind returns a usable pointer. The accessors return
 * null or no value for the other kinds instead of throwing, which lets toString() try them in
 * turn. The static functions do not touch the stored value; GxGraphic calls instantiate() both to
 * create and to reload class-based graphics.
 */
#include "gx/graphics/GxImageSource.h"

#include "gx/graphics/GxGraphic.h"

#include "kit/Assets.h"
#include "kit/BitmapData.h"
#include "kit/BuiltInAssets.h"

#include "core/ClassRegistry.h"

GxImageSource::GxImageSource(std::shared_ptr<GxGraphic> graphic)
{
    if (graphic)
        _value = std::move(graphic);
}

GxImageSource::GxImageSource(std::shared_ptr<kit::BitmapData> bitmap)
{
    if (bitmap)
        _value = std::move(bitmap);
}

GxImageSource::GxImageSource(const core::ClassInfo* imageClass)
{
    if (imageClass != nullptr)
        _value = imageClass;
}

// An empty string still counts as an asset id, so isNull() is false for it.
GxImageSource::GxImageSource(std::string assetId) : _value(std::move(assetId)) {}

GxImageSource::GxImageSource(const char* assetId)
{
    if (assetId != nullptr)
        _value = std::string(assetId);
}

const core::ClassInfo& GxImageSource::IMAGE_CLASS()
{
    // Built on the first call, so other static objects can use it during start-up whatever their
    // order. The same object is returned from then on.
    static const core::ClassInfo info("gx.graphics.ImageClass", nullptr, nullptr);
    return info;
}

bool GxImageSource::isImageClass(const core::ClassInfo* cls)
{
    if (cls == nullptr)
        return false;
    if (cls->isSubclassOf(IMAGE_CLASS()))
        return true;
    for (const auto& entry : kit::BuiltInAssets::entries())
        if (entry.assetClass == cls)
            return entry.type == kit::AssetType::IMAGE;
    return false;
}

std::shared_ptr<kit::BitmapData> GxImageSource::instantiate(const core::ClassInfo* imageClass)
{
    if (imageClass == nullptr)
        return nullptr;
    if (imageClass->isSubclassOf(IMAGE_CLASS()))
        return std::static_pointer_cast<kit::BitmapData>(imageClass->create());
    // Returns nullptr for every class that is not one of the kit's image classes.
    return kit::BuiltInAssets::createBitmapData(*imageClass, 0, 0);
}

bool GxImageSource::isNull() const
{
    return std::holds_alternative<std::monostate>(_value);
}

std::shared_ptr<GxGraphic> GxImageSource::graphic() const
{
    // get_if gives a null pointer when another kind is stored. The returned shared_ptr is a copy
    // that shares ownership.
    const auto* value = std::get_if<std::shared_ptr<GxGraphic>>(&_value);
    return value ? *value : nullptr;
}

std::shared_ptr<kit::BitmapData> GxImageSource::bitmap() const
{
    const auto* value = std::get_if<std::shared_ptr<kit::BitmapData>>(&_value);
    return value ? *value : nullptr;
}

const core::ClassInfo* GxImageSource::imageClass() const
{
    const auto* value = std::get_if<const core::ClassInfo*>(&_value);
    return value ? *value : nullptr;
}

std::optional<std::string> GxImageSource::assetId() const
{
    const auto* value = std::get_if<std::string>(&_value);
    return value ? std::optional<std::string>(*value) : std::nullopt;
}

std::string GxImageSource::toString() const
{
    if (auto id = assetId())
        return *id;
    if (const core::ClassInfo* cls = imageClass())
        return cls->name();
    // A graphic without a key reads "[GxGraphic null]", and a 64 by 32 bitmap reads "[BitmapData
    // 64x32]". These describe the object and are not asset ids.
    if (auto g = graphic())
        return "[GxGraphic " + g->key.value_or("null") + "]";
    if (auto b = bitmap())
        return "[BitmapData " + std::to_string(b->get_width()) + "x" + std::to_string(b->get_height()) + "]";
    return "null";
}
