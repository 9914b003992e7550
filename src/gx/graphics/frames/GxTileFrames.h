// The collection of a grid of equal tiles, row by row: an animated strip cut from a graphic, a region or an
// atlas frame, tiles taken from a list of frames, or several tile sets packed into one new image.
#pragma once
#include "gx/graphics/GxImageSource.h"
#include "gx/graphics/frames/GxFramesCollection.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GxAtlasFrames;

class GxTileFrames : public GxFramesCollection
{
public:
    /// Use GxFramesCollection::create<GxTileFrames>(parent, border).
    explicit GxTileFrames(const std::shared_ptr<GxGraphic>& parent, GxPoint* border = nullptr);
    /// Gives the pooled fields back when destroy() was not called.
    ~GxTileFrames() override;

    /// Tiles of tileSize over region (the whole image when null; a zero width or height reaches the image's
    /// edge), tileSpacing apart; all rounded down. Equal requests share one collection. tileSize, region and
    /// tileSpacing are used up either way (kept or given back). nullptr for a null graphic.
    [[nodiscard]] static std::shared_ptr<GxTileFrames> fromGraphic(const std::shared_ptr<GxGraphic>& graphic,
                                                                   GxPoint* tileSize, GxRect* region = nullptr,
                                                                   GxPoint* tileSpacing = nullptr);
    /// fromGraphic of the cached graphic of source; nullptr when it does not resolve.
    [[nodiscard]] static std::shared_ptr<GxTileFrames> fromRectangle(const GxImageSource& source, GxPoint* tileSize,
                                                                     GxRect* region = nullptr,
                                                                     GxPoint* tileSpacing = nullptr);
    /// Tiles of the frame's source area, each a sub-frame that keeps the frame's trimming and turn. tileSize and
    /// tileSpacing are used up.
    [[nodiscard]] static std::shared_ptr<GxTileFrames> fromFrame(const std::shared_ptr<GxFrame>& frame,
                                                                 GxPoint* tileSize, GxPoint* tileSpacing = nullptr);
    /// One row of these frames (shared, not copied); nullptr when the list is empty or the frames differ in
    /// graphic or source size. The same list again gives the same collection.
    [[nodiscard]] static std::shared_ptr<GxTileFrames> fromFrames(const std::vector<std::shared_ptr<GxFrame>>& frames);
    /// fromFrames of the atlas frames whose names start with prefix, in the order of the number after it;
    /// nullptr when none does.
    [[nodiscard]] static std::shared_ptr<GxTileFrames> fromAtlasByPrefix(const GxAtlasFrames& frames,
                                                                         const std::string& prefix);
    /// Tiles of a copy of the image where every tile stands apart by tileSpacing inside tileBorder pixels copied
    /// from its edges; nullptr when source does not resolve. The arguments are only read.
    [[nodiscard]] static std::shared_ptr<GxTileFrames>
    fromBitmapAddSpacesAndBorders(const GxImageSource& source, const GxPoint& tileSize,
                                  const GxPoint* tileSpacing = nullptr, const GxPoint* tileBorder = nullptr,
                                  const GxRect* region = nullptr);
    /// The same for the pixels of a frame.
    [[nodiscard]] static std::shared_ptr<GxTileFrames>
    fromFrameAddSpacesAndBorders(GxFrame& frame, const GxPoint& tileSize, const GxPoint* tileSpacing = nullptr,
                                 const GxPoint* tileBorder = nullptr);
    /// combineTileFrames of the tiles of every source that resolves (sources that do not are skipped).
    [[nodiscard]] static std::shared_ptr<GxTileFrames> combineTileSets(const std::vector<GxImageSource>& sources,
                                                                       const GxPoint& tileSize,
                                                                       const GxPoint* spacing = nullptr,
                                                                       const GxPoint* border = nullptr);
    /// Every tile of every set painted into one new, nearly square image, with spacing and borders; nullptr when
    /// there is no tile or the sets' tile sizes differ.
    [[nodiscard]] static std::shared_ptr<GxTileFrames>
    combineTileFrames(const std::vector<std::shared_ptr<GxTileFrames>>& tileSets, const GxPoint* spacing = nullptr,
                      const GxPoint* border = nullptr);
    /// The graphic's first TILES collection equal to the parameters, or nullptr. Weak arguments go back to their
    /// pool after the search.
    [[nodiscard]] static std::shared_ptr<GxTileFrames>
    findFrame(const std::shared_ptr<GxGraphic>& graphic, GxPoint* tileSize, GxRect* region = nullptr,
              const GxFrame* atlasFrame = nullptr, GxPoint* tileSpacing = nullptr, GxPoint* border = nullptr);

    /// frames[row * numCols + column], or nullptr outside the list.
    [[nodiscard]] std::shared_ptr<GxFrame> getByTilePosition(std::int32_t column, std::int32_t row) const;
    /// Whether this collection was cut with these parameters (a missing region is the whole image, a missing
    /// spacing or border (0, 0)); always false for a collection made of a list of frames. Nothing is used up.
    [[nodiscard]] bool equals(const GxPoint& tileSize, const GxRect* region = nullptr,
                              const GxFrame* atlasFrame = nullptr, const GxPoint* tileSpacing = nullptr,
                              const GxPoint* border = nullptr) const;
    /// A collection whose tiles leave out border more on every side, with this grid's size; this one is
    /// unchanged. border is only read (a weak one goes back).
    std::shared_ptr<GxFramesCollection> addBorder(GxPoint* border) override;
    void destroy() override;

    /// The frame the tiles were cut from; null for tiles of a region.
    std::shared_ptr<GxFrame> atlasFrame;
    /// The area divided; owned, pooled; null for tiles made of a list of frames.
    GxRect* region = nullptr;
    /// Owned, pooled.
    GxPoint* tileSize = nullptr;
    /// Owned, pooled.
    GxPoint* tileSpacing = nullptr;
    std::int32_t numRows = 0;
    std::int32_t numCols = 0;

private:
    void releaseFields();
    bool _fromFrames = false;
};
