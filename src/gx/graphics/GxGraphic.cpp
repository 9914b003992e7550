/*
 * Creates, shares, reloads and destroys graphics, which pair a bitmap with a cache key. A typical
 * creator works out a key, returns the graphic already cached under it, and otherwise obtains
 * pixels and hands them to createGraphic. Cached graphics made from an asset or a class also note
 * that source, which dump(), undump() and the reload handlers depend on. Pixel swaps go through
 * set_bitmap, which keeps the size, the tilesheet, the frame coordinates and the shared holder
 * counts in step. destroy() reads those counts to decide whether the bitmap may be disposed.
 */
#include "gx/graphics/GxGraphic.h"

#include "gx/GxG.h"
#include "gx/graphics/GxImageSource.h"
#include "gx/graphics/frames/GxAtlasFrames.h"
#include "gx/graphics/frames/GxFrame.h"
#include "gx/graphics/frames/GxFramesCollection.h"
#include "gx/graphics/frames/GxImageFrame.h"
#include "gx/math/GxPoint.h"
#include "gx/math/GxRect.h"
#include "gx/system/frontEnds/BitmapFrontEnd.h"

#include "kit/Assets.h"
#include "kit/BitmapData.h"
#include "kit/Tilesheet.h"

#include "core/ClassRegistry.h"

#include <algorithm>
#include <unordered_map>

namespace
{
// How many live graphics hold each bitmap: a bitmap shared by two graphics is disposed only when the last one
// is destroyed. Main thread only.
std::unordered_map<const kit::BitmapData*, int>& holders()
{
    // The map is allocated once and never deleted, so a graphic destroyed during static teardown
    // can still release its bitmap.
    static auto* counts = new std::unordered_map<const kit::BitmapData*, int>();
    return *counts;
}

void retain(const kit::BitmapData* bitmap)
{
    if (bitmap != nullptr)
        ++holders()[bitmap];
}

/// The holders left after this one let go.
int release(const kit::BitmapData* bitmap)
{
    // Null and uncounted bitmaps both report 0 holders, so a caller that wants to dispose must
    // test for null itself, as destroy() does.
    if (bitmap == nullptr)
        return 0;
    auto found = holders().find(bitmap);
    if (found == holders().end())
        return 0;
    // With two graphics on one bitmap the count is 2: the first release returns 1 and keeps the
    // entry, the second returns 0 and erases it. isBitmapHeld relies on that erasure, since it
    // only asks whether an entry is present.
    const int left = --found->second;
    if (left <= 0)
        holders().erase(found);
    return left;
}

std::shared_ptr<kit::BitmapData> loadAsset(const std::string& id)
{
    // The check includes the type, so an id that is not catalogued as an image gives nullptr
    // instead of a load attempt.
    if (!kit::Assets::exists(id, kit::AssetType::IMAGE))
        return nullptr;
    // Bypasses the kit's own cache, so the cache here is the only holder.
    return kit::Assets::getBitmapData(id, false);
}

BitmapFrontEnd& cache()
{
    // Dereferences GxG::bitmap, which must therefore be set before a cached graphic is made. The
    // uncached paths of fromAssetKey, fromClass and fromBitmapData return before reaching this.
    return *GxG::bitmap;
}
} // namespace

GxGraphic::GxGraphic(std::optional<std::string> graphicKey, std::shared_ptr<kit::BitmapData> graphicBitmap,
                     std::optional<bool> graphicPersist)
    : key(std::move(graphicKey)), persist(graphicPersist.value_or(defaultPersist))
{
    // Going through set_bitmap counts this graphic as a holder and copies the size. A null bitmap
    // leaves the size at 0x0 and counts nothing.
    set_bitmap(std::move(graphicBitmap));
}

GxGraphic::~GxGraphic()
{
    // destroy() has already given up the hold, and releasing twice would take away the count of
    // another graphic sharing the bitmap. The bitmap is not disposed here, only uncounted.
    if (!_destroyed)
        release(bitmap.get());
}

bool GxGraphic::isBitmapHeld(const kit::BitmapData* bitmapData)
{
    return bitmapData != nullptr && holders().contains(bitmapData);
}

std::shared_ptr<kit::BitmapData> GxGraphic::getBitmap(const std::shared_ptr<kit::BitmapData>& source, bool makeUnique)
{
    if (makeUnique && source)
        return source->clone();
    return source;
}

std::shared_ptr<GxGraphic> GxGraphic::createGraphic(std::shared_ptr<kit::BitmapData> source,
                                                    const std::optional<std::string>& graphicKey, bool makeUnique,
                                                    bool cacheIt)
{
    if (makeUnique)
        source = getBitmap(source, true);
    // The key is dropped on purpose for an uncached graphic: a key stands for an entry in the
    // cache, and set_destroyOnNoUse uses its presence to decide on removal.
    if (!cacheIt)
        return std::make_shared<GxGraphic>(std::nullopt, std::move(source));
    auto graphic = std::make_shared<GxGraphic>(graphicKey, std::move(source));
    // Remembered so that getBitmapFromSystem clones reloaded pixels too, keeping the graphic's
    // pixels private after a reload.
    graphic->unique = makeUnique;
    cache().addGraphic(graphic);
    return graphic;
}

std::shared_ptr<GxGraphic> GxGraphic::fromAssetKey(const std::string& source, bool makeUnique,
                                                   const std::optional<std::string>& userKey, bool cacheIt)
{
    // The uncached graphic gets no assetsKey, so get_canBeDumped() is false for it and dump()
    // leaves its pixels alone.
    if (!cacheIt)
    {
        auto loaded = loadAsset(source);
        if (!loaded)
            return nullptr;
        return createGraphic(std::move(loaded), userKey, makeUnique, false);
    }
    // The lookup comes before the load, so a cached asset is not loaded again.
    const std::string graphicKey = cache().generateKey(source, userKey, makeUnique);
    if (auto cached = cache().get(graphicKey))
        return cached;
    auto loaded = loadAsset(source);
    if (!loaded)
        return nullptr;
    auto graphic = createGraphic(std::move(loaded), graphicKey, makeUnique, true);
    // Makes the graphic reloadable: from here on dump() may drop its pixels, because undump() can
    // load them by this id.
    graphic->assetsKey = source;
    return graphic;
}

std::shared_ptr<GxGraphic> GxGraphic::fromClass(const core::ClassInfo& source, bool makeUnique,
                                                const std::optional<std::string>& userKey, bool cacheIt)
{
    if (!cacheIt)
    {
        auto made = GxImageSource::instantiate(&source);
        if (!made)
            return nullptr;
        return createGraphic(std::move(made), userKey, makeUnique, false);
    }
    // The class supplies the base of the key, and the user key and the unique flag are then
    // applied as for an asset id.
    const std::string graphicKey = cache().generateKey(cache().getKeyForClass(source), userKey, makeUnique);
    if (auto cached = cache().get(graphicKey))
        return cached;
    // A class that makes no bitmap gives no graphic: a graphic without pixels would draw nothing anyway.
    auto made = GxImageSource::instantiate(&source);
    if (!made)
        return nullptr;
    auto graphic = createGraphic(std::move(made), graphicKey, makeUnique, true);
    // Only the pointer is kept, so the class object must outlive the graphic; getBitmapFromSystem
    // instantiates it again on reload.
    graphic->assetsClass = &source;
    return graphic;
}

std::shared_ptr<GxGraphic> GxGraphic::fromBitmapData(std::shared_ptr<kit::BitmapData> source, bool makeUnique,
                                                     const std::optional<std::string>& userKey, bool cacheIt)
{
    if (!source)
        return nullptr;
    if (!cacheIt)
        return createGraphic(std::move(source), userKey, makeUnique, false);
    // The bitmap may already belong to a cached graphic. Its key becomes the base of the new key,
    // and its reload source is noted so that a new graphic made from the same pixels can be dumped
    // and reloaded as well.
    std::optional<std::string> foundKey = cache().findKeyForBitmap(source.get());
    std::optional<std::string> foundAssetsKey;
    const core::ClassInfo* foundAssetsClass = nullptr;
    if (foundKey)
    {
        if (auto holder = cache().get(*foundKey))
        {
            foundAssetsKey = holder->assetsKey;
            foundAssetsClass = holder->assetsClass;
        }
    }
    const std::string graphicKey = cache().generateKey(foundKey, userKey, makeUnique);
    if (auto cached = cache().get(graphicKey))
        return cached;
    auto graphic = createGraphic(std::move(source), graphicKey, makeUnique, true);
    graphic->assetsKey = foundAssetsKey;
    graphic->assetsClass = foundAssetsClass;
    return graphic;
}

std::shared_ptr<GxGraphic> GxGraphic::fromFrame(GxFrame& source, bool makeUnique,
                                                const std::optional<std::string>& userKey, bool cacheIt)
{
    const std::shared_ptr<GxGraphic> sourceGraphic = source.get_parent();
    const std::optional<std::string> parentKey = sourceGraphic ? sourceGraphic->key : std::nullopt;
    std::string frameText;
    // The frame's name is preferred, then its rectangle, then the text of a default rectangle. A
    // frame named "run1" on a graphic keyed "hero" gives the system key "hero:run1".
    if (source.name)
        frameText = *source.name;
    else if (source.frame != nullptr)
        frameText = source.frame->toString();
    else
        frameText = GxRect().toString();
    const std::string systemKey = parentKey.value_or("null") + ":" + frameText;
    // Frames of different graphics without keys would share the key "null:..."; such a frame never reuses a
    // cached graphic and gets a key of its own.
    const bool anonymous = !parentKey && !userKey;
    const std::string graphicKey = cache().generateKey(systemKey, userKey, makeUnique || anonymous);
    if (!anonymous)
        if (auto cached = cache().get(graphicKey))
            return cached;
    // Painting is put off until the cache lookup has failed, because it produces a new bitmap.
    auto pixels = source.paint();
    auto graphic = createGraphic(std::move(pixels), graphicKey, makeUnique, cacheIt);
    // Carries the frame's name over to the whole-image frame of the new graphic, so the name is
    // not lost with the copy.
    if (auto image = GxImageFrame::fromGraphic(graphic))
        if (auto first = image->get_frame())
            first->name = source.name;
    return graphic;
}

std::shared_ptr<GxGraphic> GxGraphic::fromFrames(const GxFramesCollection& source, bool makeUnique,
                                                 const std::optional<std::string>& userKey)
{
    return fromGraphic(source.get_parent(), makeUnique, userKey);
}

std::shared_ptr<GxGraphic> GxGraphic::fromGraphic(const std::shared_ptr<GxGraphic>& source, bool makeUnique,
                                                  const std::optional<std::string>& userKey)
{
    // Without unique the caller gets the same object back, and the user key is not used. A null
    // source comes back as null in both cases.
    if (!makeUnique || !source)
        return source;
    const std::string graphicKey = cache().generateKey(source->key, userKey, true);
    // createGraphic clones the bitmap here, so later drawing on the copy does not touch the
    // source's pixels.
    auto graphic = createGraphic(source->bitmap, graphicKey, true, true);
    graphic->unique = true;
    graphic->assetsKey = source->assetsKey;
    graphic->assetsClass = source->assetsClass;
    return graphic;
}

std::shared_ptr<GxGraphic> GxGraphic::fromRectangle(std::int32_t rectWidth, std::int32_t rectHeight, std::uint32_t argb,
                                                    bool makeUnique, const std::optional<std::string>& userKey)
{
    // The colour is written as a signed number: 10 by 20 filled with 0xFFFF0000 gives
    // "10x20:-65536". Other code that builds this key must use the same form to find the graphic.
    const std::string systemKey = std::to_string(rectWidth) + "x" + std::to_string(rectHeight) + ":" +
                                  std::to_string(static_cast<std::int32_t>(argb));
    const std::string graphicKey = cache().generateKey(systemKey, userKey, makeUnique);
    if (auto cached = cache().get(graphicKey))
        return cached;
    auto pixels = std::make_shared<kit::BitmapData>(rectWidth, rectHeight, true, argb);
    // The bitmap was made just above and nobody else holds it, so no further copy is asked for
    // even when makeUnique is set; that flag has already shaped the key.
    return createGraphic(std::move(pixels), graphicKey, false, true);
}

void GxGraphic::dump()
{
    // Without an image class or asset id the pixels could not be brought back, so such a graphic
    // keeps them.
    if (!get_canBeDumped())
        return;
    if (bitmap)
        bitmap->dumpBits();
    isDumped = true;
}

void GxGraphic::undump()
{
    // set_bitmap also moves an existing tilesheet onto the reloaded bitmap.
    if (auto reloaded = getBitmapFromSystem())
        set_bitmap(std::move(reloaded));
    isDumped = false;
}

void GxGraphic::onContext()
{
    if (!isDumped)
        return;
    // The reload rebuilds an existing tilesheet from real pixels before they are released again.
    // undump() clears isDumped and dump() sets it, so the graphic ends in the state it started in.
    undump();
    dump();
}

void GxGraphic::onAssetsReload()
{
    if (!get_canBeDumped())
        return;
    // Saved first because undump() clears the flag.
    const bool wasDumped = isDumped;
    undump();
    if (wasDumped)
        dump();
}

std::shared_ptr<kit::BitmapData> GxGraphic::getBitmapFromSystem() const
{
    std::shared_ptr<kit::BitmapData> fresh;
    // The class wins when both sources are set. With neither, fresh stays null and the caller
    // keeps its current bitmap.
    if (assetsClass != nullptr)
        fresh = GxImageSource::instantiate(assetsClass);
    else if (assetsKey)
        fresh = loadAsset(*assetsKey);
    if (!fresh)
        return nullptr;
    return unique ? fresh->clone() : fresh;
}

void GxGraphic::addFrameCollection(const std::shared_ptr<GxFramesCollection>& collection)
{
    if (!collection || !collection->type)
        return;
    getFramesCollections(*collection->type).push_back(collection);
}

void GxGraphic::removeFrameCollection(const GxFramesCollection* collection)
{
    // The type is not consulted, so a collection is found even if its type changed after filing.
    // Emptied lists stay in the map, and erasing may drop the last reference to the collection.
    for (auto& [type, list] : frameCollections)
        std::erase_if(list,
                      [collection](const std::shared_ptr<GxFramesCollection>& c) { return c.get() == collection; });
}

GxGraphic::CollectionList& GxGraphic::getFramesCollections(const GxFrameCollectionType& type)
{
    auto found = frameCollections.find(type);
    if (found != frameCollections.end())
        return found->second;
    // Listing the type here is what lets destroy() reach every registered collection.
    frameCollectionTypes.push_back(type);
    // References to std::map elements survive later insertions, so a caller may hold this list
    // while other types are added, but not past destroy().
    return frameCollections[type];
}

std::shared_ptr<GxFrame> GxGraphic::getEmptyFrame(GxPoint* size)
{
    // shared_from_this() throws std::bad_weak_ptr when no shared_ptr owns the graphic, so it must
    // come from a creator.
    auto frame = std::make_shared<GxFrame>(shared_from_this());
    frame->type = GxFrameKind::EMPTY;
    frame->set_frame(GxRect::get(0, 0, 0, 0));
    if (size != nullptr)
    {
        frame->sourceSize->set(size->x, size->y);
        // The point may return to its pool here, so its coordinates are read first and it must not
        // be used afterwards.
        size->putWeak();
    }
    frame->cacheFrameMatrix();
    return frame;
}

const std::shared_ptr<kit::Tilesheet>& GxGraphic::get_tilesheet()
{
    if (_tilesheet || !bitmap)
        return _tilesheet;
    if (isDumped)
    {
        // The pixels must be back before the tilesheet is built. undump() may also replace bitmap,
        // so building earlier would tie the tilesheet to the old one.
        undump();
        _tilesheet = std::make_shared<kit::Tilesheet>(bitmap);
        if (get_canBeDumped())
            dump();
    }
    else
    {
        _tilesheet = std::make_shared<kit::Tilesheet>(bitmap);
    }
    return _tilesheet;
}

std::shared_ptr<GxImageFrame> GxGraphic::get_imageFrame()
{
    // The rectangle takes the size at the first read; later reads return the same collection.
    if (!_imageFrame)
        _imageFrame = GxImageFrame::fromGraphic(shared_from_this(), GxRect::get(0, 0, width, height));
    return _imageFrame;
}

std::shared_ptr<GxAtlasFrames> GxGraphic::get_atlasFrames()
{
    return GxAtlasFrames::findFrame(shared_from_this());
}

std::int32_t GxGraphic::set_useCount(std::int32_t value)
{
    // Removal may drop the cache's hold; this keeps the graphic alive until the call returns.
    const std::shared_ptr<GxGraphic> self = weak_from_this().lock();
    // With destroyOnNoUse on and persist off, going from 1 to 0 removes the graphic. The cache
    // pointer is tested because the count can change while no cache exists.
    if (value <= 0 && _destroyOnNoUse && !persist && GxG::bitmap)
        GxG::bitmap->remove(this);
    _useCount = value;
    return value;
}

bool GxGraphic::set_destroyOnNoUse(bool value)
{
    // Keeps the object alive for the flag write below, after the cache may have dropped its hold.
    const std::shared_ptr<GxGraphic> self = weak_from_this().lock();
    if (value && _useCount <= 0 && key && !persist && GxG::bitmap)
        GxG::bitmap->remove(this);
    _destroyOnNoUse = value;
    return value;
}

std::shared_ptr<kit::BitmapData> GxGraphic::set_bitmap(std::shared_ptr<kit::BitmapData> value)
{
    if (!value)
        return value;
    // Setting the same bitmap again must not change its count. A destroyed graphic holds nothing,
    // and its destructor would not release a new hold. The old bitmap is only uncounted here, not
    // disposed.
    if (value != bitmap && !_destroyed)
    {
        release(bitmap.get());
        retain(value.get());
    }
    // Compared before the new size is stored, otherwise a change could not be seen.
    const bool resized = value->get_width() != width || value->get_height() != height;
    bitmap = value;
    width = bitmap->get_width();
    height = bitmap->get_height();
    if (_tilesheet)
        _tilesheet = std::make_shared<kit::Tilesheet>(bitmap);
    // Texture coordinates are fractions of the bitmap size: an edge at x = 32 is 0.5 of a 64-pixel
    // width but 0.25 of 128. Same-sized pixels leave them valid, so the walk is skipped.
    if (resized)
        for (auto& [type, list] : frameCollections)
            for (const auto& collection : list)
                if (collection)
                    for (const auto& frame : collection->frames)
                        if (frame)
                            frame->updateUV();
    return value;
}

void GxGraphic::destroy()
{
    if (_destroyed)
        return;
    // Set before anything else, so a nested call from a collection's destroy() returns at once and
    // the destructor does not release again.
    _destroyed = true;
    // Disposes only when no other live graphic counts this bitmap; the null test is needed because
    // release() also returns 0 for null.
    if (release(bitmap.get()) == 0 && bitmap)
        bitmap->dispose();
    _tilesheet = nullptr;
    key.reset();
    assetsKey.reset();
    _imageFrame = nullptr;
    assetsClass = nullptr;
    // Taken out first, so a collection's own unregistering cannot disturb the walk.
    auto collections = std::move(frameCollections);
    // A moved-from map is not guaranteed to be empty, so it is cleared explicitly. A collection
    // that calls removeFrameCollection from its destroy() then searches an empty map, while the
    // local one keeps the collections alive.
    frameCollections.clear();
    frameCollectionTypes.clear();
    for (auto& [type, list] : collections)
        for (const auto& collection : list)
            if (collection)
                collection->destroy();
}
