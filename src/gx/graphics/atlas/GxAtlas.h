// Packs many small images into one growing bitmap at run time: a binary tree of cells over the bitmap, best-fit
// placement, growth to the right or downwards within a minimum and maximum size, optional power-of-two sizes
// and quarter-turned storage. Placed images become named frames of the atlas's cached graphic.
#pragma once
#include "gx/graphics/GxImageSource.h"
#include "gx/util/IGxDestroyable.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit
{
class BitmapData;
}
class GxAtlasFrames;
class GxGraphic;
class GxNode;
class GxPoint;
class GxRect;
class GxState;
class GxTileFrames;

class GxAtlas : public IGxDestroyable
{
public:
    /// One image waiting in the queue and its key.
    struct QueueEntry
    {
        GxImageSource bmd;
        std::string keyStr;
    };

    /// An empty atlas of the minimum size (128 x 128 by default, 1024 x 1024 at most; a maximum of 0 or less
    /// means no limit), listening for state switches. border empty pixels follow every image right and below.
    explicit GxAtlas(std::string name, bool powerOfTwo = false, std::int32_t border = 1, bool rotate = false,
                     const GxPoint* minSize = nullptr, const GxPoint* maxSize = nullptr);
    ~GxAtlas() override;
    GxAtlas(const GxAtlas&) = delete;
    GxAtlas& operator=(const GxAtlas&) = delete;

    /// Smallest power of two not below n (n's integer part; a power of two is kept; 1 for n below 1).
    [[nodiscard]] static std::int32_t getNextPowerOfTwo(double n);

    /// Places the image of source under key (resolved from the source when null) and returns its cell; the
    /// existing cell for a known key; nullptr when there is no key or bitmap or the image cannot fit.
    std::shared_ptr<GxNode> addNode(const GxImageSource& source, const std::optional<std::string>& key = std::nullopt);
    /// Places a copy of source laid out with tile spacing and borders and returns its tiles (trimmed by the
    /// border); the caller's points are only read.
    std::shared_ptr<GxTileFrames>
    addNodeWithSpacesAndBorders(const GxImageSource& source, const std::optional<std::string>& key,
                                const GxPoint& tileSize, const GxPoint* tileSpacing = nullptr,
                                const GxPoint* tileBorder = nullptr, const GxRect* region = nullptr);
    /// Places bitmaps[i] under keys[i] in the order that packs best; nullptr (nothing placed) when the lists
    /// differ in length, else this atlas.
    GxAtlas* addNodes(const std::vector<std::shared_ptr<kit::BitmapData>>& bitmaps,
                      const std::vector<std::string>& keys);
    /// Sorts the entries with bitmapSorter and places each; closes the queue.
    void addFromAtlasObjects(std::vector<QueueEntry>& entries);
    /// Larger areas first with rotation, else wider then taller first.
    [[nodiscard]] std::int32_t bitmapSorter(const QueueEntry& a, const QueueEntry& b) const;
    GxAtlas& createQueue();
    GxAtlas& addToQueue(const GxImageSource& image, const std::string& key);
    /// Places the queued images, when there is a queue.
    GxAtlas& generateFromQueue();
    /// The layout as LibGDX atlas text (cells without their border, turned images marked rotated).
    [[nodiscard]] std::string getLibGdxData() const;

    [[nodiscard]] std::shared_ptr<GxNode> getNode(const std::string& key) const;
    [[nodiscard]] bool hasNodeWithName(const std::string& key) const { return nodes.contains(key); }
    /// The atlas bitmap as a cached graphic under name, made on first read; nullptr without a bitmap.
    [[nodiscard]] std::shared_ptr<GxGraphic> get_graphic();
    /// The atlas frames with every placed image; nullptr without a bitmap.
    [[nodiscard]] std::shared_ptr<GxAtlasFrames> getAtlasFrames();
    /// Registers a filled cell as a frame of the atlas frames (once).
    void addNodeToAtlasFrames(const GxNode* node);

    /// Empty again (minimum size, no bitmap), still listening.
    void clear();
    /// Frees the tree, the graphic and the bitmap and stops listening.
    void destroy() override;
    /// Before a new state: a persistent atlas whose graphic is in use (or not made yet) stays; any other is
    /// destroyed.
    void onClear(GxState* state);

    [[nodiscard]] const std::shared_ptr<kit::BitmapData>& get_bitmapData() const { return _bitmapData; }
    /// An existing graphic takes the new bitmap.
    void set_bitmapData(std::shared_ptr<kit::BitmapData> value);
    [[nodiscard]] bool get_persist() const { return _persist; }
    bool set_persist(bool value);
    [[nodiscard]] std::int32_t get_width() const;
    [[nodiscard]] std::int32_t get_height() const;
    /// Grows the root (never shrinks); returns value, applied or not.
    std::int32_t set_width(std::int32_t value);
    std::int32_t set_height(std::int32_t value);
    [[nodiscard]] std::int32_t get_minWidth() const { return _minWidth; }
    [[nodiscard]] std::int32_t get_minHeight() const { return _minHeight; }
    std::int32_t set_minWidth(std::int32_t value);
    std::int32_t set_minHeight(std::int32_t value);
    [[nodiscard]] std::int32_t get_maxWidth() const { return _maxWidth; }
    [[nodiscard]] std::int32_t get_maxHeight() const { return _maxHeight; }
    /// 0 or less: no limit.
    std::int32_t set_maxWidth(std::int32_t value);
    std::int32_t set_maxHeight(std::int32_t value);
    [[nodiscard]] bool get_powerOfTwo() const { return _powerOfTwo; }
    /// Rounds the root up to powers of two; false (flag unchanged) when that passes the maximum.
    bool set_powerOfTwo(bool value);

    std::shared_ptr<GxNode> root;
    std::string name;
    /// Every filled cell by key.
    std::map<std::string, std::shared_ptr<GxNode>> nodes;
    std::int32_t border = 1;
    bool allowRotation = false;

private:
    void initRoot();
    std::shared_ptr<GxNode> insertFirstNodeInRoot(const std::shared_ptr<kit::BitmapData>& image,
                                                  const std::string& key);
    std::shared_ptr<GxNode> tryInsert(const std::shared_ptr<kit::BitmapData>& image, const std::string& key);
    [[nodiscard]] std::shared_ptr<GxNode> findNodeToInsert(std::int32_t insertWidth, std::int32_t insertHeight) const;
    [[nodiscard]] static bool needToDivideHorizontally(const GxNode& node, std::int32_t insertWidth,
                                                       std::int32_t insertHeight);
    std::shared_ptr<GxNode> divideNode(const std::shared_ptr<GxNode>& node, std::int32_t insertWidth,
                                       std::int32_t insertHeight, bool divideHorizontally,
                                       const std::shared_ptr<kit::BitmapData>& image = nullptr,
                                       const std::optional<std::string>& key = std::nullopt, bool rotated = false);
    std::shared_ptr<GxNode> expand(const std::shared_ptr<kit::BitmapData>& image, const std::string& key);
    void expandRoot(std::int32_t newWidth, std::int32_t newHeight, bool divideHorizontally, bool decide = false);
    void wrapRoot();
    void expandBitmapData();
    static void deleteSubtree(const std::shared_ptr<GxNode>& node);
    [[nodiscard]] bool fits(std::int64_t width, std::int64_t height) const;
    std::shared_ptr<GxNode> makeNode(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    void listen(bool on);

    std::shared_ptr<kit::BitmapData> _bitmapData;
    std::shared_ptr<GxGraphic> _graphic;
    bool _persist = false;
    std::int32_t _minWidth = 128;
    std::int32_t _minHeight = 128;
    std::int32_t _maxWidth = 1024;
    std::int32_t _maxHeight = 1024;
    bool _powerOfTwo = false;
    bool _listening = false;
    std::optional<std::vector<QueueEntry>> _tempStorage;
};
