#include "gx/system/GxAssets.h"

#include "gx/graphics/GxGraphic.h"
#include "gx/graphics/frames/GxAtlasFrames.h"
#include "gx/system/GraphicVirtualInput.h"
#include "gx/system/VirtualInputData.h"

#include "kit/Assets.h"
#include "kit/BitmapData.h"
#include "kit/Graphics.h"
#include "kit/Sound.h"

#include <cstdint>
#include <initializer_list>
#include <utility>

namespace
{
using Vertex = std::pair<double, double>;

void drawPolygon(kit::Graphics& graphics, std::uint32_t rgb, std::initializer_list<Vertex> vertices)
{
    graphics.beginFill(rgb);
    const Vertex first = *vertices.begin();
    graphics.moveTo(first.first, first.second);
    for (auto it = vertices.begin() + 1; it != vertices.end(); ++it)
        graphics.lineTo(it->first, it->second);
    graphics.lineTo(first.first, first.second);
    graphics.endFill();
}
} // namespace

void GxAssets::drawLogo(kit::Graphics& graphics)
{
    drawPolygon(graphics, 0x00B922, {{50, 13}, {51, 13}, {87, 50}, {87, 51}, {51, 87}, {50, 87}, {13, 51}, {13, 50}});
    drawPolygon(graphics, 0xFFC132, {{0, 0}, {25, 0}, {50, 13}, {13, 50}, {0, 25}});
    drawPolygon(graphics, 0xF5274E, {{100, 0}, {75, 0}, {51, 13}, {87, 50}, {100, 25}});
    drawPolygon(graphics, 0x3641FF, {{0, 100}, {25, 100}, {50, 87}, {13, 51}, {0, 75}});
    drawPolygon(graphics, 0x04CDFB, {{100, 100}, {75, 100}, {51, 87}, {87, 51}, {100, 75}});
}

std::shared_ptr<kit::BitmapData> GxAssets::getBitmapData(const std::string& id)
{
    if (!kit::Assets::exists(id))
        return nullptr;
    return kit::Assets::getBitmapData(id, false);
}

std::shared_ptr<kit::BitmapData> GxAssets::getBitmapFromClass(const core::ClassInfo& bitmapClass)
{
    return GxImageSource::instantiate(&bitmapClass);
}

std::shared_ptr<kit::BitmapData> GxAssets::resolveBitmapData(const GxImageSource& source)
{
    if (auto bitmap = source.bitmap())
        return bitmap;
    if (const core::ClassInfo* bitmapClass = source.imageClass())
        return getBitmapFromClass(*bitmapClass);
    if (const auto id = source.assetId())
        return getBitmapData(*id);
    return nullptr;
}

std::optional<std::string> GxAssets::resolveKey(const GxImageSource& source, const std::optional<std::string>& key)
{
    if (key)
        return key;
    if (const core::ClassInfo* bitmapClass = source.imageClass())
        return bitmapClass->name();
    return source.assetId();
}

std::shared_ptr<kit::Sound> GxAssets::getSound(const std::string& id)
{
    return kit::Assets::getSound(id + ".ogg");
}

std::shared_ptr<GxAtlasFrames> GxAssets::getVirtualInputFrames()
{
    const auto graphic = GxGraphic::fromClass(GraphicVirtualInput::CLASS_INFO());
    VirtualInputData data;
    return GxAtlasFrames::fromSpriteSheetPacker(GxImageSource(graphic), data.toString());
}
