// One cached image: a bitmap with the key the graphics cache holds it under, where it can be reloaded from, a
// use count, and what is built over the pixels once (tilesheet, whole-image frame, frame collections).
// Graphics are made by the static creators (through GxG::bitmap), always as shared objects.
#pragma once
#include "gx/graphics/frames/GxFrameCollectionType.h"
#include "gx/util/IGxDestroyable.h"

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
class Tilesheet;
} // namespace kit
class GxAtlasFrames;
class GxFrame;
class GxFramesCollection;
class GxImageFrame;
class GxPoint;

class GxGraphic : public IGxDestroyable, public std::enable_shared_from_this<GxGraphic>
{
public:
    using CollectionList = std::vector<std::shared_ptr<GxFramesCollection>>;

    /// The cached graphic of the asset id, or a new one; nullptr when the asset does not exist.
    [[nodiscard]] static std::shared_ptr<GxGraphic> fromAssetKey(const std::string& source, bool unique = false,
                                                                 const std::optional<std::string>& key = std::nullopt,
                                                                 bool cache = true);
    /// The cached graphic of an image class (keyed by its dotted name), or a new one; nullptr when the class
    /// makes no bitmap.
    [[nodiscard]] static std::shared_ptr<GxGraphic> fromClass(const core::ClassInfo& source, bool unique = false,
                                                              const std::optional<std::string>& key = std::nullopt,
                                                              bool cache = true);
    /// The cached graphic holding this bitmap (or keyed so), or a new one; nullptr for a null bitmap.
    [[nodiscard]] static std::shared_ptr<GxGraphic> fromBitmapData(std::shared_ptr<kit::BitmapData> source,
                                                                   bool unique = false,
                                                                   const std::optional<std::string>& key = std::nullopt,
                                                                   bool cache = true);
    /// A graphic holding the frame's pixels, upright and untrimmed.
    [[nodiscard]] static std::shared_ptr<GxGraphic> fromFrame(GxFrame& source, bool unique = false,
                                                              const std::optional<std::string>& key = std::nullopt,
                                                              bool cache = true);
    /// fromGraphic of the collection's parent.
    [[nodiscard]] static std::shared_ptr<GxGraphic> fromFrames(const GxFramesCollection& source, bool unique = false,
                                                               const std::optional<std::string>& key = std::nullopt);
    /// source itself, or (unique) a cached copy with its own pixels and source's reload source.
    [[nodiscard]] static std::shared_ptr<GxGraphic> fromGraphic(const std::shared_ptr<GxGraphic>& source,
                                                                bool unique = false,
                                                                const std::optional<std::string>& key = std::nullopt);
    /// The cached graphic of that size filled with argb, under "<w>x<h>:<argb as signed decimal>".
    [[nodiscard]] static std::shared_ptr<GxGraphic> fromRectangle(std::int32_t width, std::int32_t height,
                                                                  std::uint32_t argb, bool unique = false,
                                                                  const std::optional<std::string>& key = std::nullopt);
    /// The bitmap, or its deep copy when unique.
    [[nodiscard]] static std::shared_ptr<kit::BitmapData> getBitmap(const std::shared_ptr<kit::BitmapData>& bitmap,
                                                                    bool unique = false);
    /// A new graphic (copying the bitmap when unique), stored in the cache under key when cache is true; made
    /// without caching it has no key and belongs to the caller.
    [[nodiscard]] static std::shared_ptr<GxGraphic> createGraphic(std::shared_ptr<kit::BitmapData> bitmap,
                                                                  const std::optional<std::string>& key,
                                                                  bool unique = false, bool cache = true);

    /// Use the creators; this one is public for make_shared.
    GxGraphic(std::optional<std::string> graphicKey, std::shared_ptr<kit::BitmapData> graphicBitmap,
              std::optional<bool> graphicPersist = std::nullopt);
    /// Lets go of the bitmap when destroy() was never called.
    ~GxGraphic() override;
    GxGraphic(const GxGraphic&) = delete;
    GxGraphic& operator=(const GxGraphic&) = delete;

    /// Whether a graphic that is not destroyed holds this bitmap; such a bitmap must not be disposed.
    [[nodiscard]] static bool isBitmapHeld(const kit::BitmapData* bitmapData);

    /// Releases the pixel memory when the graphic can reload them.
    void dump();
    /// Reloads the pixels from the source (keeping the old bitmap when it gives none).
    void undump();
    /// After the graphics context was lost: reload a dumped graphic and dump it again.
    void onContext();
    /// After the asset library changed: reload from the source, dumping again when it was dumped.
    void onAssetsReload();
    /// A fresh bitmap from the image class or the asset (a copy when unique), or nullptr.
    [[nodiscard]] std::shared_ptr<kit::BitmapData> getBitmapFromSystem() const;

    /// Files the collection under its type (a collection without a type is not filed). The graphic owns its
    /// filed collections and destroys each once in destroy().
    void addFrameCollection(const std::shared_ptr<GxFramesCollection>& collection);
    /// Takes the collection out of the registry (a destroyed collection calls this).
    void removeFrameCollection(const GxFramesCollection* collection);
    /// The filed collections of type, created empty on first request.
    CollectionList& getFramesCollections(const GxFrameCollectionType& type);
    /// A new EMPTY frame of this graphic with that source size; a weak size goes back to its pool.
    [[nodiscard]] std::shared_ptr<GxFrame> getEmptyFrame(GxPoint* size);

    /// The tilesheet over bitmap, built on first read; nullptr without a bitmap.
    [[nodiscard]] const std::shared_ptr<kit::Tilesheet>& get_tilesheet();
    /// The frame collection of the whole bitmap, built on first read.
    [[nodiscard]] std::shared_ptr<GxImageFrame> get_imageFrame();
    /// The atlas collection without border, looked up on every read; nullptr when there is none.
    [[nodiscard]] std::shared_ptr<GxAtlasFrames> get_atlasFrames();
    /// True when an image class or an asset id can give the pixels again.
    [[nodiscard]] bool get_canBeDumped() const { return assetsClass != nullptr || assetsKey.has_value(); }
    [[nodiscard]] std::int32_t get_useCount() const { return _useCount; }
    /// A count that drops to 0 or below removes and destroys the graphic at once, when destroyOnNoUse is on
    /// and it is not persistent.
    std::int32_t set_useCount(std::int32_t value);
    [[nodiscard]] bool get_destroyOnNoUse() const { return _destroyOnNoUse; }
    /// Turning it on for an unused, cached, non-persistent graphic removes and destroys it at once.
    bool set_destroyOnNoUse(bool value);
    /// A null value is ignored; otherwise the size is copied, a built tilesheet is rebuilt and the frames of the
    /// registered collections get new texture coordinates when the size changed.
    std::shared_ptr<kit::BitmapData> set_bitmap(std::shared_ptr<kit::BitmapData> value);

    /// Disposes the bitmap (unless another cached graphic shares it), drops key, tilesheet and image frame,
    /// and destroys every registered collection.
    void destroy() override;
    [[nodiscard]] bool isDestroyed() const { return _destroyed; }

    /// The persist value of graphics made without one.
    static inline bool defaultPersist = false;

    /// The cache key; null without caching or once destroyed.
    std::optional<std::string> key;
    /// The pixels; after destroy() it still names the (disposed) bitmap. Write through set_bitmap.
    std::shared_ptr<kit::BitmapData> bitmap;
    std::int32_t width = 0;
    std::int32_t height = 0;
    /// The asset id the bitmap was loaded from.
    std::optional<std::string> assetsKey;
    /// The image class the bitmap was made from; a class object lives for the whole run.
    const core::ClassInfo* assetsClass = nullptr;
    /// Never removed by the use-count rule, clearCache, clearUnused or removeIfNoUse.
    bool persist = false;
    bool isDumped = false;
    /// The collections cut from this image, by type.
    std::map<GxFrameCollectionType, CollectionList> frameCollections;
    /// The types whose collections destroy() destroys: every type that got a list.
    std::vector<GxFrameCollectionType> frameCollectionTypes;
    /// The bitmap is this graphic's private copy; a reloaded bitmap is copied too.
    bool unique = false;

private:
    std::shared_ptr<GxImageFrame> _imageFrame;
    std::shared_ptr<kit::Tilesheet> _tilesheet;
    std::int32_t _useCount = 0;
    bool _destroyOnNoUse = true;
    bool _destroyed = false;
};
