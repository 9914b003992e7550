/*
 * Turns an image, a rectangle of it, an empty size or an existing frame into a collection holding
 * one frame, and shares such collections through the graphic they belong to. An image source is
 * first resolved by GxG::bitmap, then the wanted rectangle is brought into the form a collection
 * would store, and the graphic's IMAGE collections are searched for it. A new collection is built
 * only when that search finds nothing. Rectangles and points come from pools, so a path that finds
 * a match puts its own copies back, while a miss hands them to the new collection.
 */
#include "gx/graphics/frames/GxImageFrame.h"

#include "gx/GxG.h"
#include "gx/graphics/GxGraphic.h"
#include "gx/graphics/frames/GxFrame.h"
#include "gx/math/GxMath.h"
#include "gx/math/GxPoint.h"
#include "gx/math/GxRect.h"
#include "gx/system/frontEnds/BitmapFrontEnd.h"
#include "gx/util/GxBitmapDataUtil.h"
#include "gx/util/GxDestroyUtil.h"

namespace
{
bool sameRect(const GxRect& a, const GxRect& b)
{
    return GxMath::equal(a.x, b.x) && GxMath::equal(a.y, b.y) && GxMath::equal(a.width, b.width) &&
           GxMath::equal(a.height, b.height);
}

bool samePoint(const GxPoint& a, double x, double y)
{
    return GxMath::equal(a.x, x) && GxMath::equal(a.y, y);
}

} // namespace

GxImageFrame::GxImageFrame(const std::shared_ptr<GxGraphic>& parentGraphic, GxPoint* collectionBorder)
    : GxFramesCollection(parentGraphic, GxFrameCollectionType::IMAGE, collectionBorder)
{
}

std::shared_ptr<GxImageFrame> GxImageFrame::fromImage(const GxImageSource& source)
{
    return fromGraphic(GxG::bitmap->add(source, false));
}

std::shared_ptr<GxImageFrame> GxImageFrame::fromGraphic(const std::shared_ptr<GxGraphic>& graphic, GxRect* region)
{
    // Adopted before the search, because findFrame gives weak arguments back to their pool while
    // this region is still needed afterwards, either by the new collection or by put.
    region = adopt(region);
    if (!graphic)
    {
        GxDestroyUtil::put(region);
        return nullptr;
    }
    region = completeRegion(region, graphic->width, graphic->height);
    // Compared as stored (completed and clamped), so a repeated request finds the first collection.
    clampToImage(*region, graphic->width, graphic->height);
    if (auto found = findFrame(graphic, region))
    {
        region->put();
        return found;
    }
    auto collection = GxFramesCollection::create<GxImageFrame>(graphic);
    collection->addSpriteSheetFrame(region);
    return collection;
}

std::shared_ptr<GxImageFrame> GxImageFrame::fromRectangle(const GxImageSource& source, GxRect* region)
{
    return fromGraphic(GxG::bitmap->add(source, false), region);
}

std::shared_ptr<GxImageFrame> GxImageFrame::fromEmptyFrame(const std::shared_ptr<GxGraphic>& graphic,
                                                           const GxRect* frameRect)
{
    if (!graphic || frameRect == nullptr)
        return nullptr;
    // Only width and height take part in this lookup, so a second request of the same size at
    // another x or y gets the first collection.
    if (auto found = findEmptyFrame(graphic, *frameRect))
        return found;
    auto collection = GxFramesCollection::create<GxImageFrame>(graphic);
    collection->addEmptyFrame(*frameRect);
    return collection;
}

std::shared_ptr<GxImageFrame> GxImageFrame::fromFrame(const GxFrame& source)
{
    auto graphic = source.get_parent();
    if (!graphic || source.frame == nullptr)
        return nullptr;
    // The source frame keeps its own rectangle and the new collection gets this pooled copy. It is
    // neither completed nor clamped, unlike a region given to fromGraphic.
    GxRect* copy = GxRect::get(source.frame->x, source.frame->y, source.frame->width, source.frame->height);
    if (auto found = findFrame(graphic, copy))
    {
        copy->put();
        return found;
    }
    auto collection = GxFramesCollection::create<GxImageFrame>(graphic);
    collection->addSpriteSheetFrame(copy);
    return collection;
}

std::shared_ptr<GxImageFrame> GxImageFrame::fromBitmapAddSpacesAndBorders(const GxImageSource& source,
                                                                          const GxPoint& border, const GxRect* region)
{
    auto graphic = GxG::bitmap->add(source, false);
    if (!graphic || !graphic->bitmap)
        return nullptr;
    const std::string key = keyWithSpacesAndBorders(graphic->key, nullptr, nullptr, &border, region);
    // A graphic without a key skips the cache lookup, so its bordered bitmap is prepared anew on
    // each call.
    std::shared_ptr<GxGraphic> prepared = graphic->key ? GxG::bitmap->get(key) : nullptr;
    if (!prepared)
        prepared = GxG::bitmap->add(
            GxBitmapDataUtil::addSpacesAndBorders(*graphic->bitmap, nullptr, nullptr, &border, region), false, key);
    auto whole = fromGraphic(prepared);
    if (!whole)
        return nullptr;
    // The prepared copy includes the border, so its whole-image frame is shrunk again: a 32x32
    // image with border (2, 2) gives a 36x36 copy, and addBorder leaves the 32x32 in the middle.
    // The cast holds because addBorder of this class returns a GxImageFrame or nullptr.
    return std::static_pointer_cast<GxImageFrame>(whole->addBorder(GxPoint::weak(border.x, border.y)));
}

std::shared_ptr<GxImageFrame> GxImageFrame::fromFrameAddSpacesAndBorders(GxFrame& frame, const GxPoint& border)
{
    // Painting the frame to a bitmap first means the border is made from the frame's own pixels,
    // not from its neighbours on the sheet.
    return fromBitmapAddSpacesAndBorders(GxImageSource(frame.paint()), border);
}

std::shared_ptr<GxImageFrame> GxImageFrame::findFrame(const std::shared_ptr<GxGraphic>& graphic, GxRect* frameRect,
                                                      GxPoint* frameBorder)
{
    const double borderX = frameBorder != nullptr ? frameBorder->x : 0;
    const double borderY = frameBorder != nullptr ? frameBorder->y : 0;
    std::shared_ptr<GxImageFrame> result;
    if (graphic && frameRect != nullptr)
    {
        for (const auto& collection : graphic->getFramesCollections(GxFrameCollectionType::IMAGE))
        {
            auto image = std::dynamic_pointer_cast<GxImageFrame>(collection);
            if (!image)
                continue;
            auto first = image->get_frame();
            // An EMPTY frame is no match even if its rectangle is equal; findEmptyFrame looks for
            // those by size.
            if (!first || first->frame == nullptr || first->type == GxFrameKind::EMPTY)
                continue;
            if (sameRect(*first->frame, *frameRect) && samePoint(*image->border, borderX, borderY))
            {
                result = image;
                break;
            }
        }
    }
    // The keys are compared with every collection and only then given back.
    if (frameRect != nullptr)
        frameRect->putWeak();
    if (frameBorder != nullptr)
        frameBorder->putWeak();
    return result;
}

std::shared_ptr<GxImageFrame> GxImageFrame::findEmptyFrame(const std::shared_ptr<GxGraphic>& graphic,
                                                           const GxRect& frameRect)
{
    if (!graphic)
        return nullptr;
    for (const auto& collection : graphic->getFramesCollections(GxFrameCollectionType::IMAGE))
    {
        auto image = std::dynamic_pointer_cast<GxImageFrame>(collection);
        if (!image)
            continue;
        auto first = image->get_frame();
        // Sizes are compared exactly here, without the tolerance that sameRect allows.
        if (first && first->type == GxFrameKind::EMPTY && first->sourceSize->x == frameRect.width &&
            first->sourceSize->y == frameRect.height)
            return image;
    }
    return nullptr;
}

bool GxImageFrame::equals(const GxRect& rect, const GxPoint& otherBorder) const
{
    auto first = get_frame();
    return first && first->frame != nullptr && sameRect(*first->frame, rect) &&
           samePoint(*border, otherBorder.x, otherBorder.y);
}

std::shared_ptr<GxFramesCollection> GxImageFrame::addBorder(GxPoint* extra)
{
    auto graphic = get_parent();
    auto first = get_frame();
    // Read before putWeak, since a weak point may be reused once it is back in its pool. Giving it
    // back ahead of the null check covers the failing path too.
    const double extraX = extra != nullptr ? extra->x : 0;
    const double extraY = extra != nullptr ? extra->y : 0;
    if (extra != nullptr)
        extra->putWeak();
    if (!graphic || !first)
        return nullptr;
    GxPoint* step = GxPoint::get(extraX, extraY);
    std::shared_ptr<GxFrame> inner = first->setBorderTo(*step);
    step->put();
    // Borders add up: with border (1, 1) and an extra of (2, 2) the result is stored under (3, 3),
    // while only the extra 2 is taken off the current frame, whose rectangle already leaves out
    // the first 1.
    GxPoint* combined = GxPoint::get(border->x + extraX, border->y + extraY);
    // Looked up with the reduced rectangle the result stores, so a repeated call finds the first result.
    if (auto found = findFrame(graphic, inner->frame, combined))
    {
        combined->put();
        // The reduced frame was made for the lookup and belongs to no collection yet, so it has to
        // be destroyed here when an equal collection exists.
        inner->destroy();
        return found;
    }
    auto collection = GxFramesCollection::create<GxImageFrame>(graphic, combined);
    collection->pushFrame(inner);
    return collection;
}
