// The data half of a tile map: a grid of integer tile values loaded from CSV text, integer arrays or an image,
// auto-tiled, remapped and randomised, with tile queries, path finding and overlap tests. Everything that
// needs the tile graphics or geometry goes through ten hooks that a concrete map class supplies; here each
// hook throws "<hook> must be implemented".
#pragma once
#include "gx/GxObject.h"
#include "gx/graphics/GxImageSource.h"
#include "gx/tile/GxTilemapAutoTiling.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core
{
class ClassInfo;
}
class GxRect;

class GxBaseTilemap : public GxObject
{
public:
    using TileList = std::vector<std::int32_t>;
    /// The random source of randomised tiles: a number from 0 up to 1; nullopt counts as 0.
    using RandomChooser = std::function<std::optional<double>()>;
    /// The function a concrete map calls for a pair of overlapping objects.
    using ObjectCallback = std::function<bool(GxObject*, GxObject*)>;
    /// Called when an object touches a tile of a given value.
    using TileCallback = std::function<void(GxObject*, GxObject*)>;

    static constexpr std::int32_t DIAGONAL_NONE = 0;
    static constexpr std::int32_t DIAGONAL_ANY = 1;
    static constexpr std::int32_t DIAGONAL_CLEAR = 2;

    /// An empty map at (0, 0), immovable and not moving.
    GxBaseTilemap();

    /// Drops the tile data, then the object part.
    void destroy() override;

    // --- the hooks of a concrete map class
    virtual void updateTile(std::int32_t index);
    virtual void cacheGraphics(std::int32_t tileWidth, std::int32_t tileHeight, const GxImageSource& tileGraphic);
    virtual void initTileObjects();
    virtual void updateMap();
    virtual void computeDimensions();
    /// The index of the tile under the world point; a point outside the map may give any index.
    [[nodiscard]] virtual std::int32_t getTileIndexByCoords(GxPoint* coord);
    /// A new pooled point at the tile's corner (or its middle), owned by the caller.
    [[nodiscard]] virtual GxPoint* getTileCoordsByIndex(std::int32_t index, bool midpoint = true);
    virtual bool ray(GxPoint* start, GxPoint* end, GxPoint* result = nullptr, double resolution = 1);
    virtual bool overlapsWithCallback(GxObject* object, ObjectCallback callback = nullptr,
                                      bool flipCallbackParams = false, GxPoint* position = nullptr);
    virtual void setDirty(bool dirty = true);

    // --- loading
    /// mapData is CSV text or the id of a text asset. A cell without a number throws, naming row and column.
    GxBaseTilemap& loadMapFromCSV(const std::string& mapData, const GxImageSource& tileGraphic,
                                  std::int32_t tileWidth = 0, std::int32_t tileHeight = 0,
                                  std::optional<GxTilemapAutoTiling> autoTile = std::nullopt,
                                  std::int32_t startingIndex = 0, std::int32_t drawIndex = 1,
                                  std::int32_t collideIndex = 1);
    /// The map data is copied.
    GxBaseTilemap& loadMapFromArray(const TileList& mapData, std::int32_t widthInTiles, std::int32_t heightInTiles,
                                    const GxImageSource& tileGraphic, std::int32_t tileWidth = 0,
                                    std::int32_t tileHeight = 0,
                                    std::optional<GxTilemapAutoTiling> autoTile = std::nullopt,
                                    std::int32_t startingIndex = 0, std::int32_t drawIndex = 1,
                                    std::int32_t collideIndex = 1);
    /// Rows of tiles; the first row fixes the width. No rows gives an empty map.
    GxBaseTilemap& loadMapFrom2DArray(const std::vector<TileList>& mapData, const GxImageSource& tileGraphic,
                                      std::int32_t tileWidth = 0, std::int32_t tileHeight = 0,
                                      std::optional<GxTilemapAutoTiling> autoTile = std::nullopt,
                                      std::int32_t startingIndex = 0, std::int32_t drawIndex = 1,
                                      std::int32_t collideIndex = 1);
    /// One tile per pixel: its index in colorMap (reduced to RGB in place), else 1 for black (non-black when
    /// inverted). Throws when the image cannot be had.
    GxBaseTilemap& loadMapFromGraphic(const GxImageSource& mapGraphic, bool invert = false, std::int32_t scale = 1,
                                      std::vector<std::uint32_t>* colorMap = nullptr,
                                      const GxImageSource& tileGraphic = {}, std::int32_t tileWidth = 0,
                                      std::int32_t tileHeight = 0,
                                      std::optional<GxTilemapAutoTiling> autoTile = std::nullopt,
                                      std::int32_t startingIndex = 0, std::int32_t drawIndex = 1,
                                      std::int32_t collideIndex = 1);
    /// The steps every load shares: indices, auto-tiling, remap, random tiles, then the graphic hooks.
    void loadMapHelper(const GxImageSource& tileGraphic, std::int32_t tileWidth = 0, std::int32_t tileHeight = 0,
                       std::optional<GxTilemapAutoTiling> autoTile = std::nullopt, std::int32_t startingIndex = 0,
                       std::int32_t drawIndex = 1, std::int32_t collideIndex = 1);
    /// initTileObjects, computeDimensions, updateMap.
    void postGraphicLoad();
    /// autoTile on every tile when auto is not OFF.
    void applyAutoTile();
    /// Recomputes one tile value from its neighbours.
    void autoTile(std::int32_t index);
    void applyCustomRemap();
    void randomizeIndices();
    /// Settings for the next load; random indices without choices throw after everything was stored.
    void setCustomTileMappings(std::shared_ptr<TileList> mappings, std::shared_ptr<TileList> randomIndices = nullptr,
                               std::shared_ptr<std::vector<TileList>> randomChoices = nullptr,
                               RandomChooser randomChooser = nullptr);
    /// Collision flags, callback and filter of the tile objects tile .. tile + range - 1.
    void setTileProperties(std::int32_t tile, std::int32_t allowCollisions = 0x1111, TileCallback callback = nullptr,
                           const core::ClassInfo* callbackFilter = nullptr, std::int32_t range = 1);

    // --- tiles
    /// The value at y * widthInTiles + x; 0 outside the data.
    [[nodiscard]] std::int32_t getTile(std::int32_t tileX, std::int32_t tileY) const;
    /// 0 outside the data.
    [[nodiscard]] std::int32_t getTileByIndex(std::int32_t index) const;
    /// The collision flags of the tile object at index; 0 when there is none.
    [[nodiscard]] std::int32_t getTileCollisions(std::int32_t index) const;
    /// Every position holding the value, ascending; nullopt when there is none.
    [[nodiscard]] std::optional<TileList> getTileInstances(std::int32_t index) const;
    bool setTile(std::int32_t tileX, std::int32_t tileY, std::int32_t tile, bool updateGraphics = true);
    bool setTileByIndex(std::int32_t index, std::int32_t tile, bool updateGraphics = true);
    /// The live data itself (simple false), or a new list of 1 for colliding tiles and 0 for the others.
    [[nodiscard]] std::shared_ptr<TileList> getData(bool simple = false) const;

    // --- paths
    /// Pooled points from start to end, owned by the caller; nullopt when either end is solid or unreachable.
    [[nodiscard]] std::optional<std::vector<GxPoint*>> findPath(GxPoint* start, GxPoint* end, bool simplify = true,
                                                                bool raySimplify = false,
                                                                std::int32_t diagonalPolicy = DIAGONAL_CLEAR);
    /// Steps from startIndex to every cell (-1 open and unreached, -2 wall); nullopt when end is never reached.
    [[nodiscard]] std::optional<TileList> computePathDistance(std::int32_t startIndex, std::int32_t endIndex,
                                                              std::int32_t diagonalPolicy,
                                                              bool stopOnEnd = true) const;
    /// Appends the tile points from start back to distance 0.
    void walkPath(const TileList& distances, std::int32_t start, std::vector<GxPoint*>& points);
    /// Nulls (and gives back) points in the middle of straight runs.
    void simplifyPath(std::vector<GxPoint*>& points);
    /// Nulls (and gives back) points a clear ray lets the path skip.
    void raySimplifyPath(std::vector<GxPoint*>& points);

    // --- overlaps
    bool overlaps(GxBasic* objectOrGroup, bool inScreenSpace = false, GxCamera* camera = nullptr) override;
    bool overlapsAt(double atX, double atY, GxBasic* objectOrGroup, bool inScreenSpace = false,
                    GxCamera* camera = nullptr) override;
    bool overlapsPoint(GxPoint* worldPoint, bool inScreenSpace = false, GxCamera* camera = nullptr) override;
    bool tilemapOverlapsCallback(GxBasic* objectOrGroup, double atX, double atY, bool inScreenSpace, GxCamera* camera);
    bool tilemapOverlapsAtCallback(GxBasic* objectOrGroup, double atX, double atY, bool inScreenSpace,
                                   GxCamera* camera);
    [[nodiscard]] bool tileAtPointAllowsCollisions(GxPoint* point);
    /// bounds (a new pooled one when null) set to the map's rectangle.
    GxRect* getBounds(GxRect* bounds = nullptr);

    GxTilemapAutoTiling auto_ = GxTilemapAutoTiling::OFF; ///< `auto` is a keyword
    std::int32_t widthInTiles = 0;
    std::int32_t heightInTiles = 0;
    std::int32_t totalTiles = 0;
    /// The caller's table, kept by reference.
    std::shared_ptr<TileList> customTileRemap;

protected:
    /// Writes the tile object's "callbackFunction" and "filter"; a plain object has neither, so this refuses.
    virtual void setTileObjectCallback(GxObject& tile, const TileCallback& callback,
                                       const core::ClassInfo* callbackFilter);
    /// The tile object of a tile value, or nullptr when the value has none.
    [[nodiscard]] GxObject* tileObject(std::int32_t value) const;

    std::shared_ptr<TileList> _randomIndices;
    std::shared_ptr<std::vector<TileList>> _randomChoices;
    RandomChooser _randomLambda;
    std::vector<std::shared_ptr<GxObject>> _tileObjects;
    std::int32_t _startingIndex = 0;
    /// Row by row; null before the first load and after destroy.
    std::shared_ptr<TileList> _data;
    std::int32_t _drawIndex = 0;
    std::int32_t _collideIndex = 0;

private:
    void parseCsv(std::string_view text, std::string_view sourceName);
};
