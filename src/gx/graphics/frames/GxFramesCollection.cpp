/*
 * Builds and looks up the ordered frames of one image, keeping a list for position and a hash for
 * names. The sheet and atlas adders clamp a rectangle to the image, hand it to a new frame, and
 * finish in pushFrame, which appends, computes the matrices and registers the name. Empty frames
 * skip that last step. Rectangles and points are pooled, so each function either keeps an argument
 * or gives it back, and destroy() ends the collection by releasing the frames, the border and the
 * graphic's entry.
 */
#include "gx/graphics/frames/GxFramesCollection.h"

#include "gx/GxG.h"
#include "gx/graphics/GxGraphic.h"
#include "gx/graphics/frames/GxFrame.h"
#include "gx/math/GxPoint.h"
#include "gx/math/GxRect.h"
#include "gx/system/frontEnds/BitmapFrontEnd.h"
#include "gx/util/GxDestroyUtil.h"
#include "gx/util/GxStringUtil.h"
#include "gx/util/LabelValuePair.h"

#include "core/Error.h"

#include <algorithm>

// A border passed in is stored as is, so its ownership moves here and the caller must not put it
// back.
GxFramesCollection::GxFramesCollection(const std::shared_ptr<GxGraphic>& parentGraphic,
                                       std::optional<GxFrameCollectionType> collectionType, GxPoint* collectionBorder)
    : parent(parentGraphic), type(std::move(collectionType)),
      border(collectionBorder != nullptr ? collectionBorder : GxPoint::get(0, 0))
{
}

GxFramesCollection::~GxFramesCollection()
{
    if (!_destroyed)
        GxDestroyUtil::put(border);
}

// Cannot run from a constructor: shared_from_this() throws std::bad_weak_ptr until a shared_ptr
// owns the object. With the graphic already gone, nothing is filed.
void GxFramesCollection::fileWithParent()
{
    if (auto graphic = parent.lock())
        graphic->addFrameCollection(shared_from_this());
}

std::shared_ptr<GxFrame> GxFramesCollection::getByName(const std::string& name) const
{
    const auto found = framesHash.find(name);
    return found == framesHash.end() ? nullptr : found->second;
}

std::shared_ptr<GxFrame> GxFramesCollection::getByIndex(std::int32_t index) const
{
    if (index < 0 || index >= get_numFrames())
        return nullptr;
    return frames[static_cast<std::size_t>(index)];
}

// Scans the list instead of the hash, so it also finds frames that were appended without being
// registered; null slots are skipped.
std::int32_t GxFramesCollection::getIndexByName(const std::optional<std::string>& name) const
{
    for (std::size_t i = 0; i < frames.size(); ++i)
        if (frames[i] && frames[i]->name == name)
            return static_cast<std::int32_t>(i);
    return -1;
}

std::int32_t GxFramesCollection::getFrameIndex(const GxFrame* frame) const
{
    for (std::size_t i = 0; i < frames.size(); ++i)
        if (frames[i].get() == frame)
            return static_cast<std::int32_t>(i);
    return -1;
}

// With the graphic gone the bounds are 0 by 0, which collapses the rectangle to (0, 0, 0, 0).
GxRect* GxFramesCollection::checkFrame(GxRect* frame) const
{
    const std::shared_ptr<GxGraphic> graphic = parent.lock();
    clampToImage(*frame, graphic ? graphic->width : 0, graphic ? graphic->height : 0);
    return frame;
}

// Clamps the edges, not the size, so a part hanging over is cut off: x -10 with width 30 in an
// image 100 wide gives x 0 and width 20.
void GxFramesCollection::clampToImage(GxRect& rect, double width, double height)
{
    const auto clampTo = [](double value, double upper) { return std::min(std::max(value, 0.0), upper); };
    const double left = clampTo(rect.x, width);
    const double top = clampTo(rect.y, height);
    const double right = clampTo(rect.x + rect.width, width);
    const double bottom = clampTo(rect.y + rect.height, height);
    rect.set(left, top, right - left, bottom - top);
}

GxRect* GxFramesCollection::adopt(GxRect* rect)
{
    if (rect == nullptr || !rect->_weak)
        return rect;
    // The values are copied before put(), since a pooled object may be reused once it is back.
    GxRect* own = GxRect::get(rect->x, rect->y, rect->width, rect->height);
    rect->put();
    return own;
}

GxPoint* GxFramesCollection::adopt(GxPoint* point)
{
    if (point == nullptr || !point->_weak)
        return point;
    GxPoint* own = GxPoint::get(point->x, point->y);
    point->put();
    return own;
}

GxRect* GxFramesCollection::completeRegion(GxRect* region, double width, double height)
{
    if (region == nullptr)
        return GxRect::get(0, 0, width, height);
    // Only an exact 0 means "to the edge": x 16 with width 0 in an image 64 wide becomes width 48.
    if (region->width == 0)
        region->width = width - region->x;
    if (region->height == 0)
        region->height = height - region->y;
    return region;
}

std::string GxFramesCollection::keyWithSpacesAndBorders(const std::optional<std::string>& key, const GxPoint* tileSize,
                                                        const GxPoint* tileSpacing, const GxPoint* tileBorder,
                                                        const GxRect* region)
{
    if (key)
        return BitmapFrontEnd::getKeyWithSpacesAndBorders(*key, tileSize, tileSpacing, tileBorder, region);
    return GxG::bitmap->getUniqueKey(
        BitmapFrontEnd::getKeyWithSpacesAndBorders("null", tileSize, tileSpacing, tileBorder, region));
}

std::shared_ptr<GxFrame> GxFramesCollection::pushFrame(const std::shared_ptr<GxFrame>& frame)
{
    if (!frame)
        return nullptr;
    // On a duplicate name the new frame is not stored, so callers must go on with the returned
    // one.
    if (frame->name)
        if (auto registered = getByName(*frame->name))
            return registered;
    frames.push_back(frame);
    // Reads the frame's rectangle, angle and offset, so these must be set before the push.
    frame->cacheFrameMatrix();
    if (frame->name)
        framesHash[*frame->name] = frame;
    return frame;
}

std::shared_ptr<GxFrame> GxFramesCollection::addSpriteSheetFrame(GxRect* region)
{
    auto frame = std::make_shared<GxFrame>(parent.lock());
    // Clamping comes before set_frame, which derives uv from the rectangle, and before the source
    // size is read: a region 20 wide starting at x 90 of a 100 wide image yields a source width of
    // 10.
    checkFrame(region);
    frame->set_frame(region);
    frame->sourceSize->set(region->width, region->height);
    frame->offset->set(0, 0);
    return pushFrame(frame);
}

std::shared_ptr<GxFrame> GxFramesCollection::addAtlasFrame(GxRect* frameRect, GxPoint* sourceSize, GxPoint* offset,
                                                           const std::optional<std::string>& name,
                                                           GxFrameRotation angle, bool flipX, bool flipY)
{
    // Checked here as well as in pushFrame, because by then the rectangle would be taken and both
    // points returned to the pool.
    if (name)
        if (auto registered = getByName(*name))
            return registered;
    auto frame = std::make_shared<GxFrame>(parent.lock(), angle, flipX, flipY);
    frame->name = name;
    frame->sourceSize->set(sourceSize->x, sourceSize->y);
    frame->offset->set(offset->x, offset->y);
    checkFrame(frameRect);
    frame->set_frame(frameRect);
    GxDestroyUtil::put(sourceSize);
    GxDestroyUtil::put(offset);
    return pushFrame(frame);
}

std::shared_ptr<GxFrame> GxFramesCollection::addEmptyFrame(const GxRect& size)
{
    auto frame = std::make_shared<GxFrame>(parent.lock());
    frame->type = GxFrameKind::EMPTY;
    frame->set_frame(GxRect::get(0, 0, 0, 0));
    frame->sourceSize->set(size.width, size.height);
    // Appended directly, so the matrices are not computed and no name is registered.
    frames.push_back(frame);
    return frame;
}

std::shared_ptr<GxFramesCollection> GxFramesCollection::addBorder(GxPoint*)
{
    throw core::Error("To be overriden in subclasses");
}

void GxFramesCollection::destroy()
{
    if (_destroyed)
        return;
    // Set before anything is released, so a nested call made during the teardown returns at once.
    _destroyed = true;
    // Keeps this object alive while the graphic lets go of it.
    const auto self = weak_from_this().lock();
    // Borrowed frames are left intact for their owner; clear() then drops just this list's
    // references.
    if (_ownsFrames)
        GxDestroyUtil::destroyArray(frames);
    frames.clear();
    border = GxDestroyUtil::put(border);
    if (auto graphic = parent.lock())
        graphic->removeFrameCollection(this);
    // Cleared after the removal call, so the kind can still be read while the graphic unfiles the
    // collection.
    type.reset();
    parent.reset();
    framesHash.clear();
}

std::string GxFramesCollection::toString() const
{
    std::string list = "[";
    for (std::size_t i = 0; i < frames.size(); ++i)
    {
        if (i > 0)
            list += ",";
        list += frames[i] ? frames[i]->toString() : "null";
    }
    list += "]";
    return GxStringUtil::getDebugString({LabelValuePair::weak("frames", list),
                                         LabelValuePair::weak("type", type ? type->toString() : std::string("null"))});
}
