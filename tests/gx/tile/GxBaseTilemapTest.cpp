#include "gx/tile/GxBaseTilemap.h"

#include "../ObjectsFixture.h"

#include "gx/math/GxPoint.h"

#include "core/Error.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
/// A map of 10-pixel tiles whose hooks only record; tile value 0 is open, every other value a wall.
class TestMap : public GxBaseTilemap
{
public:
    void cacheGraphics(std::int32_t, std::int32_t, const GxImageSource&) override {}
    void initTileObjects() override
    {
        _tileObjects.clear();
        for (int value = 0; value < 20; ++value)
        {
            auto tile = std::make_shared<GxObject>();
            tile->set_allowCollisions(value == 0 ? GxObject::NONE : GxObject::ANY);
            _tileObjects.push_back(tile);
        }
    }
    void updateMap() override {}
    void computeDimensions() override {}
    std::int32_t getTileIndexByCoords(GxPoint* coord) override
    {
        return static_cast<std::int32_t>(coord->y / 10) * widthInTiles + static_cast<std::int32_t>(coord->x / 10);
    }
    GxPoint* getTileCoordsByIndex(std::int32_t index, bool midpoint) override
    {
        const double offset = midpoint ? 5 : 0;
        return GxPoint::get((index % widthInTiles) * 10 + offset, (index / widthInTiles) * 10 + offset);
    }
    void setDirty(bool) override { ++dirtyCalls; }
    void setTileObjectCallback(GxObject&, const TileCallback& callback, const core::ClassInfo*) override
    {
        callbacksSet += callback ? 1 : 0;
    }
    void updateTile(std::int32_t index) override { updated.push_back(index); }

    [[nodiscard]] std::int32_t startingIndex() const { return _startingIndex; }
    [[nodiscard]] std::int32_t drawIndex() const { return _drawIndex; }
    [[nodiscard]] std::int32_t collideIndex() const { return _collideIndex; }

    int dirtyCalls = 0;
    int callbacksSet = 0;
    std::vector<std::int32_t> updated;
};

class GxBaseTilemapTest : public ObjectsFixture
{
protected:
    std::string loadError(const std::string& csv)
    {
        try
        {
            map.loadMapFromCSV(csv, {});
        }
        catch (const core::Error& e)
        {
            return e.what();
        }
        return "";
    }

    std::vector<std::int32_t> data() const { return *map.getData(); }

    TestMap map;
};

using Tiles = std::vector<std::int32_t>;
} // namespace

TEST_F(GxBaseTilemapTest, ATilemapIsAnImmovableObject)
{
    EXPECT_EQ(map.engineType, 3);
    EXPECT_TRUE(map.immovable);
    EXPECT_FALSE(map.moves);
}

TEST_F(GxBaseTilemapTest, RowsAreCutAtEveryKindOfLineBreak)
{
    const char* TEXTS[] = {"1,2,3\r\n4,5,6\n7,8,9", "1,2,3 \n\n  4,5,6\r\n\t7,8,9\r", "1,2,3,\r4,5,6\n7,8,9,"};
    for (const char* text : TEXTS)
    {
        map.loadMapFromCSV(text, {});
        EXPECT_EQ(map.widthInTiles, 3) << text;
        EXPECT_EQ(map.heightInTiles, 3) << text;
        EXPECT_EQ(data(), (Tiles{1, 2, 3, 4, 5, 6, 7, 8, 9})) << text;
        EXPECT_EQ(map.totalTiles, 9);
    }
}

TEST_F(GxBaseTilemapTest, CellsFollowTheNumberRule)
{
    map.loadMapFromCSV("-5, 7,0x1F,12abc,1.5,+3", {});
    EXPECT_EQ(data(), (Tiles{0, 7, 31, 12, 1, 3}));
    map.loadMapFromCSV("1,2\n3,4,5", {});
    EXPECT_EQ(data(), (Tiles{1, 2, 3, 4})) << "a longer row is cut";
    map.loadMapFromCSV("99999999999999999999", {});
    EXPECT_EQ(data(), (Tiles{2147483647})) << "saturated, not overflowed";
    map.loadMapFromCSV("", {});
    EXPECT_EQ(map.heightInTiles, 0);
    EXPECT_EQ(map.widthInTiles, 0);
    EXPECT_TRUE(data().empty());
}

TEST_F(GxBaseTilemapTest, ABadCellNamesItsRowAndColumn)
{
    EXPECT_EQ(loadError("1,2,3,,"), "String in row 0, column 3 is not a valid integer: \"\"");
    EXPECT_EQ(loadError("1,2,3\n4,5"), "Row 1 has 2 of 3 cells: row 1, column 2 is missing");
    EXPECT_EQ(loadError("1,a"), "String in row 0, column 1 is not a valid integer: \"a\"");
    EXPECT_EQ(loadError("1,-"), "String in row 0, column 1 is not a valid integer: \"-\"");
}

TEST_F(GxBaseTilemapTest, TheBaseClassCannotFinishALoad)
{
    GxBaseTilemap base;
    try
    {
        base.loadMapFromArray({1, 2, 3, 4}, 2, 2, {});
        ADD_FAILURE() << "no error";
    }
    catch (const core::Error& e)
    {
        EXPECT_STREQ(e.what(), "cacheGraphics must be implemented");
    }
    EXPECT_EQ(*base.getData(), (Tiles{1, 2, 3, 4})) << "the data is set before the hooks";
    EXPECT_EQ(base.totalTiles, 4);
}

TEST_F(GxBaseTilemapTest, AutoTilingWeighsTheClosedSides)
{
    map.loadMapFromArray({0, 0, 0, 0, 1, 0, 0, 0, 0}, 3, 3, {}, 0, 0, GxTilemapAutoTiling::AUTO, 5, 7, 3);
    EXPECT_EQ(map.getTileByIndex(4), 1);
    EXPECT_EQ(map.startingIndex(), 1);
    EXPECT_EQ(map.drawIndex(), 1);
    EXPECT_EQ(map.collideIndex(), 1);
    map.loadMapFromArray(Tiles(9, 1), 3, 3, {}, 0, 0, GxTilemapAutoTiling::AUTO);
    EXPECT_EQ(map.getTileByIndex(4), 16);
    EXPECT_EQ(map.getTileByIndex(0), 16) << "the border counts as closed";
    map.loadMapFromArray({1, 1, 1, 1, 1, 1, 1, 1, 0}, 3, 3, {}, 0, 0, GxTilemapAutoTiling::ALT);
    EXPECT_EQ(map.getTileByIndex(4), 9) << "open bottom-right corner";
    map.loadMapFromArray({1, 1}, 0, 1, {}, 0, 0, GxTilemapAutoTiling::AUTO);
    EXPECT_EQ(data(), (Tiles{1, 1})) << "no columns: left as it is";
}

TEST_F(GxBaseTilemapTest, RemapAndRandomTilesApplyAtTheNextLoad)
{
    map.setCustomTileMappings(std::make_shared<Tiles>(Tiles{5, 6}));
    map.loadMapFromArray({0, 1, 2}, 3, 1, {});
    EXPECT_EQ(data(), (Tiles{5, 6, 2}));

    auto choices = std::make_shared<std::vector<Tiles>>(std::vector<Tiles>{{7, 8, 9}});
    map.setCustomTileMappings(nullptr, std::make_shared<Tiles>(Tiles{1}), choices, [] { return 0.999; });
    map.loadMapFromArray({1, 2, 1}, 3, 1, {});
    EXPECT_EQ(data(), (Tiles{9, 2, 9}));
    map.setCustomTileMappings(nullptr, std::make_shared<Tiles>(Tiles{1}), choices, [] { return 1.0; });
    map.loadMapFromArray({1}, 1, 1, {});
    EXPECT_EQ(data(), (Tiles{0})) << "a pick past the list";

    try
    {
        map.setCustomTileMappings(nullptr, std::make_shared<Tiles>(Tiles{1}));
        ADD_FAILURE() << "no error";
    }
    catch (const core::Error& e)
    {
        EXPECT_STREQ(e.what(), "You must provide valid 'randomChoices' if you wish to randomize tilemap indicies, "
                               "please read documentation of 'setCustomTileMappings' function.");
    }
}

TEST_F(GxBaseTilemapTest, TilePropertiesRefuseARangePastTheTiles)
{
    map.loadMapFromArray({0}, 1, 1, {});
    try
    {
        map.setTileProperties(19, GxObject::ANY, nullptr, nullptr, 2);
        ADD_FAILURE() << "no error";
    }
    catch (const core::Error& e)
    {
        EXPECT_STREQ(e.what(),
                     "Index 21 exceeds the maximum tile index of 20. Please verfiy the Tile (19) and Range (2) parameters.");
    }
    map.setTileProperties(0, GxObject::ANY, [](GxObject*, GxObject*) {}, nullptr, 2);
    EXPECT_EQ(map.getTileCollisions(0), GxObject::ANY);
    EXPECT_EQ(map.callbacksSet, 2);
    GxBaseTilemap base;
    EXPECT_THROW(base.setTileProperties(0), core::Error) << "no tile objects at all";
    EXPECT_EQ(map.getTileCollisions(-1), 0) << "no tile object";
}

TEST_F(GxBaseTilemapTest, TileReadsAndWritesStayInTheData)
{
    map.loadMapFromArray({1, 2, 3, 4, 5, 6}, 3, 2, {});
    EXPECT_EQ(map.getTile(3, 0), 4) << "x = width reads the next row";
    EXPECT_EQ(map.getTile(-1, 0), 0);
    EXPECT_EQ(map.getTileByIndex(6), 0);
    EXPECT_FALSE(map.setTile(3, 0, 9));
    EXPECT_FALSE(map.setTileByIndex(6, 9));
    EXPECT_TRUE(map.setTile(1, 1, 9));
    EXPECT_EQ(map.getTileByIndex(4), 9);
    EXPECT_EQ(map.updated, (Tiles{4}));
    EXPECT_EQ(map.dirtyCalls, 1);
    EXPECT_FALSE(map.getTileInstances(42).has_value());
    EXPECT_EQ(*map.getTileInstances(9), (Tiles{4}));
    EXPECT_EQ(map.getData(), map.getData()) << "the live data itself";
    EXPECT_EQ(*map.getData(true), (Tiles{1, 1, 1, 1, 1, 1}));
}

TEST_F(GxBaseTilemapTest, AnAutoTiledEditRetilesTheNeighbourhood)
{
    map.loadMapFromArray(Tiles(9, 0), 3, 3, {}, 0, 0, GxTilemapAutoTiling::AUTO);
    map.setTileByIndex(0, 1);
    EXPECT_EQ(map.updated, (Tiles{0, 1, 3, 4}));
    EXPECT_EQ(map.getTileByIndex(0), 10) << "1 + up 1 + left 8";
}

TEST_F(GxBaseTilemapTest, TheFloodCountsStepsFromTheStart)
{
    map.loadMapFromArray(Tiles(9, 0), 3, 3, {});
    EXPECT_EQ(*map.computePathDistance(4, 0, GxBaseTilemap::DIAGONAL_NONE, false),
              (Tiles{2, 1, 2, 1, 0, 1, 2, 1, 2}));
    EXPECT_EQ(*map.computePathDistance(4, 0, GxBaseTilemap::DIAGONAL_ANY, false), (Tiles{1, 1, 1, 1, 0, 1, 1, 1, 1}));
    EXPECT_EQ(*map.computePathDistance(4, 4, GxBaseTilemap::DIAGONAL_NONE), (Tiles{-1, -1, -1, -1, 0, -1, -1, -1, -1}));

    map.loadMapFromArray({0, 1, 0, 0, 0, 1, 0, 0, 0}, 3, 3, {});
    EXPECT_EQ((*map.computePathDistance(4, 0, GxBaseTilemap::DIAGONAL_CLEAR, false))[2], -1)
        << "both sides of the corner are walls";
    EXPECT_EQ((*map.computePathDistance(4, 0, GxBaseTilemap::DIAGONAL_ANY, false))[2], 1);
    EXPECT_FALSE(map.computePathDistance(4, 1, GxBaseTilemap::DIAGONAL_ANY).has_value()) << "a wall end";
}

TEST_F(GxBaseTilemapTest, TheWalkBackPrefersTheFirstLowerNeighbour)
{
    map.loadMapFromArray(Tiles(9, 0), 3, 3, {});
    const Tiles distances = {-1, -2, 0, -1, 3, 2, -1, 2, -1};
    std::vector<GxPoint*> points;
    map.walkPath(distances, 4, points);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[1]->x, 25) << "right before down";
    EXPECT_EQ(points[1]->y, 15);
    EXPECT_EQ(points[2]->x, 25);
    EXPECT_EQ(points[2]->y, 5);
    for (GxPoint* p : points)
        p->put();
}

TEST_F(GxBaseTilemapTest, SimplifyDropsPointsOnStraightRuns)
{
    std::vector<GxPoint*> points = {GxPoint::get(0, 0), GxPoint::get(1, 0), GxPoint::get(2, 0), GxPoint::get(2, 1)};
    map.simplifyPath(points);
    EXPECT_EQ(points[1], nullptr);
    ASSERT_NE(points[2], nullptr);
    for (GxPoint* p : points)
        if (p != nullptr)
            p->put();
}

TEST_F(GxBaseTilemapTest, FindPathRunsFromStartToEnd)
{
    map.loadMapFromArray({0, 0, 0, 1, 1, 0, 0, 0, 0}, 3, 3, {});
    GxPoint start(2, 3), end(4, 27);
    const auto path = map.findPath(&start, &end, false, false, GxBaseTilemap::DIAGONAL_NONE);
    ASSERT_TRUE(path.has_value());
    ASSERT_EQ(path->size(), 7u);
    EXPECT_EQ(path->front()->x, 2);
    EXPECT_EQ(path->front()->y, 3);
    EXPECT_EQ(path->back()->x, 4);
    EXPECT_EQ(path->back()->y, 27);
    for (GxPoint* p : *path)
        p->put();
    GxPoint wall(5, 15);
    EXPECT_FALSE(map.findPath(&start, &wall).has_value());
    GxPoint outside(-50, 5);
    EXPECT_FALSE(map.findPath(&start, &outside).has_value()) << "never read outside the data";
}

TEST_F(GxBaseTilemapTest, OverlapsGoThroughTheHooks)
{
    GxBaseTilemap base;
    GxObject object;
    try
    {
        (void)base.overlaps(&object);
        ADD_FAILURE() << "no error";
    }
    catch (const core::Error& e)
    {
        EXPECT_STREQ(e.what(), "overlapsWithCallback must be implemented");
    }
    map.loadMapFromArray({0, 1}, 2, 1, {});
    GxPoint open(5, 5), solid(15, 5);
    EXPECT_FALSE(map.overlapsPoint(&open));
    EXPECT_TRUE(map.overlapsPoint(&solid));
}
