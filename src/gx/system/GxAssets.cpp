/*
 * Draws the logo from a fixed table of polygons and turns the different kinds of graphic source
 * into bitmaps, cache keys, sounds and atlas frames. The source helpers test one kind after
 * another and return at the first match, falling through to an empty result. Nothing here keeps
 * state between calls except the logo table, which is built on first use.
 */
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
#include <utility>
#include <vector>

namespace
{
using Vertex = std::pair<double, double>;

// One polygon of the logo in a single colour. The outline is stored open; drawLogoPiece adds the
// line back to the first vertex.
struct LogoPiece
{
    std::uint32_t rgb;
    std::vector<Vertex> outline;
};

// Inside (0, 0)-(100, 100): the green centre, then the yellow, red, blue and light-blue corners.
const LogoPiece& logoPiece(std::int32_t index)
{
    // The index isn't checked here, so callers must do it. Neighbouring pieces share vertices,
    // such as (50, 13) and (13, 50) between green and yellow, so moving one alone opens a gap or
    // an overlap. A larger LOGO_PIECES without a new entry would leave an empty outline, which
    // drawLogoPiece can't draw.
    static const LogoPiece pieces[GxAssets::LOGO_PIECES] = {
        {0x00B922, {{50, 13}, {51, 13}, {87, 50}, {87, 51}, {51, 87}, {50, 87}, {13, 51}, {13, 50}}},
        {0xFFC132, {{0, 0}, {25, 0}, {50, 13}, {13, 50}, {0, 25}}},
        {0xF5274E, {{100, 0}, {75, 0}, {51, 13}, {87, 50}, {100, 25}}},
        {0x3641FF, {{0, 100}, {25, 100}, {50, 87}, {13, 51}, {0, 75}}},
        {0x04CDFB, {{100, 100}, {75, 100}, {51, 87}, {87, 51}, {100, 75}}},
    };
    return pieces[index];
}
} // namespace

void GxAssets::drawLogo(kit::Graphics& graphics)
{
    for (std::int32_t piece = 0; piece < LOGO_PIECES; ++piece)
        drawLogoPiece(graphics, piece);
}

void GxAssets::drawLogoPiece(kit::Graphics& graphics, std::int32_t index, double dx, double dy)
{
    // Guards the unchecked table access in logoPiece.
    if (index < 0 || index >= LOGO_PIECES)
        return;
    const LogoPiece& piece = logoPiece(index);
    graphics.beginFill(piece.rgb);
    const Vertex& first = piece.outline.front();
    graphics.moveTo(first.first + dx, first.second + dy);
    for (std::size_t i = 1; i < piece.outline.size(); ++i)
        graphics.lineTo(piece.outline[i].first + dx, piece.outline[i].second + dy);
    // Closes the outline explicitly before the fill ends, with the same offset as every other
    // vertex.
    graphics.lineTo(first.first + dx, first.second + dy);
    graphics.endFill();
}

std::shared_ptr<kit::BitmapData> GxAssets::getBitmapData(const std::string& id)
{
    // Asking first turns an unknown id into a plain nullptr instead of passing it on to the
    // loader.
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
    // An existing bitmap is shared with the source, not copied, so changes to its pixels show in
    // both.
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
    // The name depends on the class alone, so repeated uses of one class get the same key.
    if (const core::ClassInfo* bitmapClass = source.imageClass())
        return bitmapClass->name();
    return source.assetId();
}

std::shared_ptr<kit::Sound> GxAssets::getSound(const std::string& id)
{
    // The id must come without its extension: "beep" asks for "beep.ogg", but "beep.ogg" would ask
    // for "beep.ogg.ogg".
    return kit::Assets::getSound(id + ".ogg");
}

std::shared_ptr<GxAtlasFrames> GxAssets::getVirtualInputFrames()
{
    // The image and the packer text describe the same atlas and must be changed together, as the
    // text says where each frame lies in the image.
    const auto graphic = GxGraphic::fromClass(GraphicVirtualInput::CLASS_INFO());
    VirtualInputData data;
    return GxAtlasFrames::fromSpriteSheetPacker(GxImageSource(graphic), data.toString());
}
