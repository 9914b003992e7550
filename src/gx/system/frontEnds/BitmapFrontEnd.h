// The graphics cache (GxG::bitmap): every cached image under a string key. It decides an image's key, makes keys
// unique on request, removes and destroys graphics by the use-count and state-switch rules, reloads graphics
// after a context loss or an asset change, and offers a shared white pixel.
#pragma once
#include "gx/graphics/GxImageSource.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace core
{
class ClassInfo;
}
namespace kit
{
class BitmapData;
class Event;
} // namespace kit
class GxFrame;
class GxGraphic;
class GxPoint;
class GxRect;

class BitmapFrontEnd
{
public:
    /// An empty cache.
    BitmapFrontEnd();
    BitmapFrontEnd(const BitmapFrontEnd&) = delete;
    BitmapFrontEnd& operator=(const BitmapFrontEnd&) = delete;

    /// The cached graphic of source: a graphic as it is (or its unique copy), a bitmap, an image class, or
    /// an asset id (any other source by its text form); nullptr for a missing asset.
    std::shared_ptr<GxGraphic> add(const GxImageSource& source, bool unique = false,
                                   const std::optional<std::string>& key = std::nullopt);
    /// For a picture a screen is about to show, by asset id: a cached one has its texture made ahead (its pixels
    /// decoded again on the kit's background decoder first, if it let go of them); any other is read and
    /// decoded there, for the add() to come.
    void prepare(const std::string& assetId) const;
    /// Whether add(assetId) now would wait for a decode asked for ahead.
    [[nodiscard]] bool waitsForDecode(const std::string& assetId) const;
    /// A cached graphic of that size filled with argb, under "<w>x<h>:<argb as signed decimal>" or the given
    /// key (made unique when asked); an existing graphic under the key is returned as it is.
    std::shared_ptr<GxGraphic> create(std::int32_t width, std::int32_t height, std::uint32_t argb, bool unique = false,
                                      std::optional<std::string> key = std::nullopt);
    /// Stores the graphic under its key, replacing any entry (the replaced graphic is not destroyed); a graphic
    /// without a key is not stored. Returns it.
    std::shared_ptr<GxGraphic> addGraphic(std::shared_ptr<GxGraphic> graphic);
    /// The graphic under key, or nullptr.
    [[nodiscard]] std::shared_ptr<GxGraphic> get(const std::string& key) const;
    [[nodiscard]] bool checkCache(const std::string& key) const { return get(key) != nullptr; }
    /// The key of the first cached graphic (in key order) whose bitmap is this very object, or null.
    [[nodiscard]] std::optional<std::string> findKeyForBitmap(const kit::BitmapData* bitmap) const;
    /// The class's full dotted name.
    [[nodiscard]] std::string getKeyForClass(const core::ClassInfo& imageClass) const;
    /// The user key, else the system key; made unique when asked or when both are absent.
    [[nodiscard]] std::string generateKey(const std::optional<std::string>& systemKey,
                                          const std::optional<std::string>& userKey, bool unique = false);
    /// The base key ("pixels" when absent) when it is free, else the base key with the first free number above
    /// the last one given out (one counter for all bases; it never goes back).
    [[nodiscard]] std::string getUniqueKey(const std::optional<std::string>& baseKey = std::nullopt);
    /// key, then "_Region:x_y_w_h", "_FrameSize:x_y", "_Spaces:x_y", "_Border:x_y" for the parts given.
    [[nodiscard]] static std::string getKeyWithSpacesAndBorders(const std::string& key,
                                                                const GxPoint* frameSize = nullptr,
                                                                const GxPoint* frameSpacing = nullptr,
                                                                const GxPoint* frameBorder = nullptr,
                                                                const GxRect* region = nullptr);
    /// Removes and destroys the graphic, only when it is the very graphic cached under its key.
    void remove(const GxGraphic* graphic);
    void remove(const std::shared_ptr<GxGraphic>& graphic) { remove(graphic.get()); }
    /// Takes whatever graphic is under key out of the cache and destroys it; an absent key does nothing.
    void removeByKey(const std::string& key);
    /// remove() when the graphic's use count is exactly 0 and it is not persistent.
    void removeIfNoUse(const std::shared_ptr<GxGraphic>& graphic);
    /// Removes every graphic that is not persistent and whose use count is below 1 (at every state switch).
    void clearCache();
    /// Removes every graphic with use count 0 or less, not persistent, with destroyOnNoUse on.
    void clearUnused();
    /// Removes every graphic, persistent ones included, and forgets the white pixel.
    void reset();
    /// dump() on every graphic that can be dumped.
    void dumpCache();
    /// undump() on every dumped graphic.
    void undumpCache();
    /// After the graphics context changed: onContext() on every dumped graphic.
    void onContext();
    /// The asset library changed: every graphic with a reload source reloads.
    void onAssetsReload(kit::Event& event);
    /// The same, without an event.
    void onAssetsReload();

    /// The driver's largest texture side.
    [[nodiscard]] std::int32_t get_maxTextureSize() const;
    /// The frame of a persistent 10x10 opaque white graphic, made on first read.
    [[nodiscard]] std::shared_ptr<GxFrame> get_whitePixel();

    [[nodiscard]] std::size_t numGraphics() const { return _cache.size(); }

private:
    template <typename Fn> void forEachGraphic(Fn&& fn);

    std::map<std::string, std::shared_ptr<GxGraphic>> _cache;
    std::shared_ptr<GxFrame> _whitePixel;
    std::int32_t _lastUniqueKeyIndex = 0; // only ever raised
};
