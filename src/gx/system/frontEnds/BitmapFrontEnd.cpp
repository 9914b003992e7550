/*
 * Keeps a map from string keys to shared graphics and controls how long they stay there. add() and
 * create() leave the building of a graphic to GxGraphic, and addGraphic() is the method here that
 * writes an entry. Removals end in removeByKey(), which takes the entry out before destroying the
 * graphic. Passes over the whole cache go through forEachGraphic(), whose key snapshot lets a
 * callback remove entries.
 */
#include "gx/system/frontEnds/BitmapFrontEnd.h"

#include "gx/graphics/GxGraphic.h"
#include "gx/graphics/frames/GxFrame.h"
#include "gx/graphics/frames/GxImageFrame.h"
#include "gx/math/GxPoint.h"
#include "gx/math/GxRect.h"

#include "kit/AssetType.h"
#include "kit/Assets.h"
#include "kit/BitmapData.h"
#include "kit/GL.h"

#include "core/ClassRegistry.h"
#include "core/Number.h"

#include <vector>

BitmapFrontEnd::BitmapFrontEnd()
{
    reset();
}

std::shared_ptr<GxGraphic> BitmapFrontEnd::add(const GxImageSource& source, bool unique,
                                               const std::optional<std::string>& key)
{
    // The first form the source offers decides: a graphic, then a bitmap, then an image class, and
    // last its text form as an asset id.
    if (auto graphic = source.graphic())
        return GxGraphic::fromGraphic(graphic, unique, key);
    if (auto bitmap = source.bitmap())
        return GxGraphic::fromBitmapData(bitmap, unique, key, true);
    // Image classes take the class path, keyed by their dotted name, like every other way of loading them.
    if (const core::ClassInfo* imageClass = source.imageClass())
        return GxGraphic::fromClass(*imageClass, unique, key, true);
    return GxGraphic::fromAssetKey(source.toString(), unique, key, true);
}

void BitmapFrontEnd::prepare(const std::string& assetId) const
{
    // A cached entry ends the work here even when it has no bitmap, so its file is not loaded
    // again.
    if (const std::shared_ptr<GxGraphic> cached = get(assetId))
    {
        if (cached->bitmap)
            cached->bitmap->prepareTexture();
        return;
    }
    if (!kit::Assets::exists(assetId, kit::AssetType::IMAGE))
        return;
    if (const std::optional<std::string> path = kit::Assets::getPath(assetId))
        kit::BitmapData::prepareLoad(*path);
}

bool BitmapFrontEnd::waitsForDecode(const std::string& assetId) const
{
    // A cached graphic needs no load; an id without a path gives false as well.
    if (get(assetId) != nullptr)
        return false;
    const std::optional<std::string> path = kit::Assets::getPath(assetId);
    return path && kit::BitmapData::loadWaits(*path);
}

std::shared_ptr<GxGraphic> BitmapFrontEnd::create(std::int32_t width, std::int32_t height, std::uint32_t argb,
                                                  bool unique, std::optional<std::string> key)
{
    return GxGraphic::fromRectangle(width, height, argb, unique, key);
}

std::shared_ptr<GxGraphic> BitmapFrontEnd::addGraphic(std::shared_ptr<GxGraphic> graphic)
{
    // A replaced graphic lives on for whoever still shares it and keeps its old key, which is why
    // remove() compares the object and not just the key.
    if (graphic && graphic->key)
        _cache[*graphic->key] = graphic;
    return graphic;
}

std::shared_ptr<GxGraphic> BitmapFrontEnd::get(const std::string& key) const
{
    const auto it = _cache.find(key);
    return it == _cache.end() ? nullptr : it->second;
}

std::optional<std::string> BitmapFrontEnd::findKeyForBitmap(const kit::BitmapData* bitmap) const
{
    if (bitmap == nullptr)
        return std::nullopt;
    // Compares addresses, not pixels: another bitmap with the same content is not found.
    for (const auto& [key, graphic] : _cache)
        if (graphic && graphic->bitmap.get() == bitmap)
            return key;
    return std::nullopt;
}

std::string BitmapFrontEnd::getKeyForClass(const core::ClassInfo& imageClass) const
{
    return imageClass.name();
}

std::string BitmapFrontEnd::generateKey(const std::optional<std::string>& systemKey,
                                        const std::optional<std::string>& userKey, bool unique)
{
    // The user key wins over the system key. When uniqueness is not asked for, the chosen key is
    // returned even if it is already in the cache, which lets callers reach the existing entry.
    std::optional<std::string> key = userKey ? userKey : systemKey;
    if (unique || !key)
        key = getUniqueKey(key);
    return *key;
}

std::string BitmapFrontEnd::getUniqueKey(const std::optional<std::string>& baseKey)
{
    const std::string base = baseKey.value_or("pixels");
    if (!checkCache(base))
        return base;
    // With the counter at 4 and "pixels" taken, "pixels5" is tried; if that is taken too,
    // "pixels6" is returned and the next search, for whatever base, starts at 7. A free base
    // returns earlier and leaves the counter alone. Nothing is reserved here: a key counts as
    // taken only once a graphic is stored under it.
    for (std::int32_t n = _lastUniqueKeyIndex + 1;; ++n)
    {
        std::string candidate = base + std::to_string(n);
        if (!checkCache(candidate))
        {
            _lastUniqueKeyIndex = n;
            return candidate;
        }
    }
}

std::string BitmapFrontEnd::getKeyWithSpacesAndBorders(const std::string& key, const GxPoint* frameSize,
                                                       const GxPoint* frameSpacing, const GxPoint* frameBorder,
                                                       const GxRect* region)
{
    // The parts are added in a fixed order, region first, which differs from the parameter order.
    // The text serves as a key, so changing the order or the labels would stop it from matching
    // keys built before.
    std::string out = key;
    const auto number = [](double value) { return core::formatNumber(value); };
    if (region != nullptr)
        out += "_Region:" + number(region->x) + "_" + number(region->y) + "_" + number(region->width) + "_" +
               number(region->height);
    if (frameSize != nullptr)
        out += "_FrameSize:" + number(frameSize->x) + "_" + number(frameSize->y);
    if (frameSpacing != nullptr)
        out += "_Spaces:" + number(frameSpacing->x) + "_" + number(frameSpacing->y);
    if (frameBorder != nullptr)
        out += "_Border:" + number(frameBorder->x) + "_" + number(frameBorder->y);
    return out;
}

void BitmapFrontEnd::remove(const GxGraphic* graphic)
{
    if (graphic == nullptr || !graphic->key)
        return;
    // Only this very graphic: another one may have taken its key since.
    const auto it = _cache.find(*graphic->key);
    if (it == _cache.end() || it->second.get() != graphic)
        return;
    removeByKey(*graphic->key);
}

void BitmapFrontEnd::removeByKey(const std::string& key)
{
    const auto it = _cache.find(key);
    if (it == _cache.end())
        return;
    // The kit's own asset cache never holds these bitmaps: every asset is loaded with that cache bypassed.
    const std::shared_ptr<GxGraphic> graphic = it->second;
    // The local pointer keeps the graphic alive past the erase. As the entry goes first, a lookup
    // of this key during destroy() no longer finds the dying graphic, and a nested remove() of it
    // does nothing.
    _cache.erase(it);
    if (graphic)
        graphic->destroy();
}

void BitmapFrontEnd::removeIfNoUse(const std::shared_ptr<GxGraphic>& graphic)
{
    if (graphic && graphic->get_useCount() == 0 && !graphic->persist)
        remove(graphic.get());
}

template <typename Fn> void BitmapFrontEnd::forEachGraphic(Fn&& fn)
{
    // A snapshot of the keys, so removals during the walk are safe.
    std::vector<std::string> keys;
    keys.reserve(_cache.size());
    for (const auto& entry : _cache)
        keys.push_back(entry.first);
    // Each key is looked up again, so an entry removed earlier in the walk is skipped and one
    // added under a new key is not visited. The local pointer keeps the graphic alive until the
    // callback returns, even if the callback removes it.
    for (const auto& key : keys)
        if (auto graphic = get(key))
            fn(key, *graphic);
}

void BitmapFrontEnd::clearCache()
{
    forEachGraphic(
        [this](const std::string& key, GxGraphic& graphic)
        {
            // Unlike clearUnused(), this does not ask for destroyOnNoUse: an unused,
            // non-persistent graphic with that flag off is removed here but stays there.
            if (!graphic.persist && graphic.get_useCount() < 1)
                removeByKey(key);
        });
}

void BitmapFrontEnd::clearUnused()
{
    forEachGraphic(
        [this](const std::string& key, GxGraphic& graphic)
        {
            if (graphic.get_useCount() <= 0 && !graphic.persist && graphic.get_destroyOnNoUse())
                removeByKey(key);
        });
}

void BitmapFrontEnd::reset()
{
    // Neither the persist flag nor the use count is checked. From the constructor the cache is
    // still empty, so this does nothing.
    forEachGraphic([this](const std::string& key, GxGraphic&) { removeByKey(key); });
    // Its graphic is gone; the next read makes a new one.
    _whitePixel = nullptr;
}

void BitmapFrontEnd::dumpCache()
{
    forEachGraphic(
        [](const std::string&, GxGraphic& graphic)
        {
            if (graphic.get_canBeDumped())
                graphic.dump();
        });
}

void BitmapFrontEnd::undumpCache()
{
    forEachGraphic(
        [](const std::string&, GxGraphic& graphic)
        {
            if (graphic.isDumped)
                graphic.undump();
        });
}

void BitmapFrontEnd::onContext()
{
    forEachGraphic(
        [](const std::string&, GxGraphic& graphic)
        {
            if (graphic.isDumped)
                graphic.onContext();
        });
}

void BitmapFrontEnd::onAssetsReload(kit::Event&)
{
    onAssetsReload();
}

void BitmapFrontEnd::onAssetsReload()
{
    forEachGraphic(
        [](const std::string&, GxGraphic& graphic)
        {
            // The test is the same one dumpCache() uses, so graphics that cannot be dumped are
            // left as they are.
            if (graphic.get_canBeDumped())
                graphic.onAssetsReload();
        });
}

std::int32_t BitmapFrontEnd::get_maxTextureSize() const
{
    // Asked of the graphics driver on each call and not stored.
    return kit::GL::getParameter(kit::GL::MAX_TEXTURE_SIZE);
}

std::shared_ptr<GxFrame> BitmapFrontEnd::get_whitePixel()
{
    if (_whitePixel)
        return _whitePixel;
    auto white = std::make_shared<kit::BitmapData>(10, 10, true, 0xFFFFFFFF);
    // Asking for a unique key means that a graphic already stored as "whitePixels" is not reused;
    // the new one gets a numbered key instead.
    std::shared_ptr<GxGraphic> graphic = add(GxImageSource(white), true, std::string("whitePixels"));
    // Without this flag clearCache() could destroy the graphic while its use count is 0, and the
    // stored frame would outlive it. reset() ignores the flag, so it drops the frame as well.
    graphic->persist = true;
    _whitePixel = graphic->get_imageFrame()->get_frame();
    return _whitePixel;
}
