// The ordered frames cut from one cached image in one way. A collection is filed with its image under its
// kind (so equal requests share it), owns its frames and border, and unfiles itself when destroyed.
#pragma once
#include "gx/graphics/frames/GxFrameCollectionType.h"
#include "gx/graphics/frames/GxFrameRotation.h"
#include "gx/util/IGxDestroyable.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class GxFrame;
class GxGraphic;
class GxPoint;
class GxRect;

class GxFramesCollection : public IGxDestroyable, public std::enable_shared_from_this<GxFramesCollection>
{
public:
    /// A new collection of type T (GxFramesCollection or a subclass) filed with its parent. This is how
    /// every collection is made: filing needs the shared object.
    template <typename T, typename... Args>
    [[nodiscard]] static std::shared_ptr<T> create(const std::shared_ptr<GxGraphic>& parent, Args&&... args)
    {
        auto collection = std::make_shared<T>(parent, std::forward<Args>(args)...);
        collection->fileWithParent();
        return collection;
    }

    /// Use create(); border (owned, pooled) defaults to (0, 0).
    GxFramesCollection(const std::shared_ptr<GxGraphic>& parent,
                       std::optional<GxFrameCollectionType> type = std::nullopt, GxPoint* border = nullptr);
    /// Gives the border back when destroy() was not called.
    ~GxFramesCollection() override;
    GxFramesCollection(const GxFramesCollection&) = delete;
    GxFramesCollection& operator=(const GxFramesCollection&) = delete;

    [[nodiscard]] std::int32_t get_numFrames() const { return static_cast<std::int32_t>(frames.size()); }
    /// The image, or nullptr once it is gone.
    [[nodiscard]] std::shared_ptr<GxGraphic> get_parent() const { return parent.lock(); }
    /// The frame registered under name, or nullptr.
    [[nodiscard]] std::shared_ptr<GxFrame> getByName(const std::string& name) const;
    /// frames[index], or nullptr outside the list.
    [[nodiscard]] std::shared_ptr<GxFrame> getByIndex(std::int32_t index) const;
    /// Position of the first frame with that name (null finds the first unnamed frame), -1 when none.
    [[nodiscard]] std::int32_t getIndexByName(const std::optional<std::string>& name) const;
    /// Position of that very frame, -1 when absent.
    [[nodiscard]] std::int32_t getFrameIndex(const GxFrame* frame) const;

    /// Appends an EMPTY frame of size's width and height (size is only read).
    std::shared_ptr<GxFrame> addEmptyFrame(const GxRect& size);
    /// Appends an upright frame of region (clamped to the image in place; the frame keeps the rectangle).
    std::shared_ptr<GxFrame> addSpriteSheetFrame(GxRect* region);
    /// Appends a trimmed, turned or mirrored frame, or returns the frame already registered under name (then
    /// frame, sourceSize and offset stay the caller's). Otherwise the frame keeps the rectangle and the two
    /// points go back to their pool.
    std::shared_ptr<GxFrame> addAtlasFrame(GxRect* frame, GxPoint* sourceSize, GxPoint* offset,
                                           const std::optional<std::string>& name = std::nullopt,
                                           GxFrameRotation angle = GxFrameRotation::ROTATION_0, bool flipX = false,
                                           bool flipY = false);
    /// Clamps frame into the image's bounds in place; returns it.
    GxRect* checkFrame(GxRect* frame) const;
    /// Appends and registers the frame, or returns the frame already registered under its name.
    std::shared_ptr<GxFrame> pushFrame(const std::shared_ptr<GxFrame>& frame);
    /// A collection of the same kind whose frames are inset by border more; subclasses override. Throws
    /// core::Error "To be overriden in subclasses" here.
    virtual std::shared_ptr<GxFramesCollection> addBorder(GxPoint* border);
    /// Destroys the owned frames, returns the border and unfiles the collection; a second call does nothing.
    void destroy() override;
    [[nodiscard]] bool isDestroyed() const { return _destroyed; }
    /// "(frames: [...] | type: ...)".
    [[nodiscard]] std::string toString() const;

    std::vector<std::shared_ptr<GxFrame>> frames;
    std::unordered_map<std::string, std::shared_ptr<GxFrame>> framesHash;
    /// Not owned.
    std::weak_ptr<GxGraphic> parent;
    std::optional<GxFrameCollectionType> type;
    /// Owned, pooled.
    GxPoint* border = nullptr;

protected:
    void fileWithParent();

    /// A weak pooled argument that a collection keeps becomes a copy of its own (the weak one goes back to
    /// its pool), so that the next comparison cannot give it back; any other passes through.
    [[nodiscard]] static GxRect* adopt(GxRect* rect);
    [[nodiscard]] static GxPoint* adopt(GxPoint* point);
    /// region completed in place to an image of width by height: a width or height of 0 reaches the image's
    /// edge; null gives a new pooled rectangle of the whole image.
    [[nodiscard]] static GxRect* completeRegion(GxRect* region, double width, double height);
    /// Clamps rect in place into an image of width by height.
    static void clampToImage(GxRect& rect, double width, double height);
    /// The cache key of an image cut with spaces and borders: derived from key, or a fresh unique key for an
    /// image without one, which would otherwise share "null_..." with every other.
    [[nodiscard]] static std::string keyWithSpacesAndBorders(const std::optional<std::string>& key,
                                                             const GxPoint* tileSize, const GxPoint* tileSpacing,
                                                             const GxPoint* tileBorder, const GxRect* region);

    /// False when the frames belong to another collection (tiles made of an atlas's frames).
    bool _ownsFrames = true;

private:
    bool _destroyed = false;
};
