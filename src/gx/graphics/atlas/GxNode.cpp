/*
 * Represents one rectangular cell of an atlas tree and turns its key into frames of the atlas
 * image. The frame getters go through frameOf, which looks the key up in the atlas's frame
 * collection and gives null when it is not there. The rectangle belongs to the node and goes back
 * to its pool in destroy or in the destructor, while the atlas is a plain pointer that must still
 * be alive when frames are requested. Position and size read as 0 without a rectangle.
 */
#include "gx/graphics/atlas/GxNode.h"

#include "gx/GxG.h"
#include "gx/graphics/atlas/GxAtlas.h"
#include "gx/graphics/frames/GxAtlasFrames.h"
#include "gx/graphics/frames/GxFrame.h"
#include "gx/graphics/frames/GxImageFrame.h"
#include "gx/graphics/frames/GxTileFrames.h"
#include "gx/math/GxPoint.h"
#include "gx/math/GxRect.h"
#include "gx/system/frontEnds/BitmapFrontEnd.h"

#include "core/Number.h"

GxNode::GxNode(GxRect* nodeRect, GxAtlas* owner, bool isFilled, std::string nodeKey, bool isRotated)
    : rect(nodeRect), key(std::move(nodeKey)), filled(isFilled), atlas(owner), rotated(isRotated)
{
}

GxNode::~GxNode()
{
    if (rect != nullptr)
        rect->put();
}

bool GxNode::canPlace(double width, double height) const
{
    return rect != nullptr && rect->width >= width && rect->height >= height;
}

namespace
{
std::shared_ptr<GxFrame> frameOf(GxAtlas* atlas, const std::string& key)
{
    // The atlas bitmap is filed with GxG::bitmap under the atlas name before the atlas is asked
    // for its collection; the result of add is not needed here.
    if (atlas == nullptr || !atlas->get_bitmapData())
        return nullptr;
    (void)GxG::bitmap->add(atlas->get_bitmapData(), false, atlas->name);
    auto frames = atlas->getAtlasFrames();
    return frames ? frames->getByName(key) : nullptr;
}
} // namespace

std::shared_ptr<GxImageFrame> GxNode::getImageFrame()
{
    auto frame = frameOf(atlas, key);
    return frame ? GxImageFrame::fromFrame(*frame) : nullptr;
}

std::shared_ptr<GxTileFrames> GxNode::getTileFrames(const GxPoint& tileSize, const GxPoint* tileSpacing,
                                                    const GxPoint* tileBorder)
{
    auto frame = frameOf(atlas, key);
    if (!frame)
        return nullptr;
    // Size and spacing are passed as new pooled points, so the caller's own points are not handed
    // over.
    auto tiles =
        GxTileFrames::fromFrame(frame, GxPoint::get(tileSize.x, tileSize.y),
                                tileSpacing != nullptr ? GxPoint::get(tileSpacing->x, tileSpacing->y) : nullptr);
    if (!tiles || tileBorder == nullptr)
        return tiles;
    return std::static_pointer_cast<GxTileFrames>(tiles->addBorder(GxPoint::weak(tileBorder->x, tileBorder->y)));
}

void GxNode::destroy()
{
    key.clear();
    atlas = nullptr;
    if (rect != nullptr)
        rect->put();
    // Cleared after the put, so neither a second destroy nor the destructor returns the rectangle
    // twice.
    rect = nullptr;
    left = nullptr;
    right = nullptr;
}

std::int32_t GxNode::get_x() const
{
    return rect != nullptr ? core::toInt32(rect->x) : 0;
}

std::int32_t GxNode::get_y() const
{
    return rect != nullptr ? core::toInt32(rect->y) : 0;
}

std::int32_t GxNode::get_width() const
{
    return rect != nullptr ? core::toInt32(rect->width) : 0;
}

std::int32_t GxNode::set_width(std::int32_t value)
{
    if (rect != nullptr)
        rect->width = value;
    return value;
}

std::int32_t GxNode::get_height() const
{
    return rect != nullptr ? core::toInt32(rect->height) : 0;
}

std::int32_t GxNode::set_height(std::int32_t value)
{
    if (rect != nullptr)
        rect->height = value;
    return value;
}
