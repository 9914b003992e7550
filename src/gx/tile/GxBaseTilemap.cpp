/*
 * Loads a grid of tile numbers from CSV text, arrays or an image, then serves tile lookup and
 * change, path finding and overlap tests. Each loader sets widthInTiles, heightInTiles and _data
 * and ends in loadMapHelper, which rewrites the numbers and calls the hooks for graphics and tile
 * objects. Those hooks throw here, so a usable map needs a subclass that supplies them. _data
 * holds the numbers row by row, and a number selects an entry of _tileObjects, whose collision
 * flags decide what blocks a path or makes overlapsPoint true.
 */
#include "gx/tile/GxBaseTilemap.h"

#include "gx/GxCamera.h"
#include "gx/GxG.h"
#include "gx/group/GxTypedGroup.h"
#include "gx/math/GxPoint.h"
#include "gx/math/GxRandom.h"
#include "gx/math/GxRect.h"
#include "gx/system/GxAssets.h"
#include "gx/util/GxArrayUtil.h"
#include "gx/util/GxStringUtil.h"

#include "core/Error.h"
#include "core/Number.h"

#include "kit/Assets.h"
#include "kit/BitmapData.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace
{
// The noreturn mark lets the hooks below that return a value end without a return statement,
// because control does not come back from here.
[[noreturn]] void mustBeImplemented(const char* hook)
{
    throw core::Error(std::string(hook) + " must be implemented");
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The rows of a map text: cut at every line break (CR LF, CR or LF) together with the blanks on both sides of
// it; empty pieces are dropped.
std::vector<std::string_view> splitRows(std::string_view text)
{
    // The views point into text, so the text has to outlive them. Blanks before a break are cut by
    // push, blanks after it by the loop that follows the break: "1,2 \r\n\t3,4" gives "1,2" and
    // "3,4".
    std::vector<std::string_view> rows;
    std::size_t start = 0;
    std::size_t i = 0;
    auto push = [&](std::size_t end) {
        std::size_t stop = end;
        while (stop > start && isBlank(text[stop - 1]))
            --stop;
        if (stop > start)
            rows.push_back(text.substr(start, stop - start));
    };
    while (i < text.size())
    {
        if (text[i] != '\r' && text[i] != '\n')
        {
            ++i;
            continue;
        }
        push(i);
        i += (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
        while (i < text.size() && isBlank(text[i]))
            ++i;
        start = i;
    }
    // The last piece has no break after it and is taken as it stands, trailing blanks included.
    // Behind a digit they do no harm, since parseCell stops reading there.
    if (start < text.size())
        rows.push_back(text.substr(start));
    return rows;
}

// Clamps where a plain narrowing cast would wrap: 4000000000 becomes 2147483647 instead of a
// negative number.
std::int32_t saturate(std::int64_t value)
{
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// A cell's number: hexadecimal after "0x", else decimal after optional white space and a sign; characters
// after the digits are ignored. nullopt when there is no number. Accumulated in 64 bits and saturated, so no
// cell can overflow.
std::optional<std::int32_t> parseCell(std::string_view cell)
{
    // The cap lies far above the 32-bit range, so a capped value still saturates, yet low enough
    // that one more step, times 16 plus 15, fits in 64 bits. However long a run of digits is, the
    // sum cannot overflow.
    constexpr std::int64_t LIMIT = std::int64_t{1} << 40;
    // The prefix counts only at the very start of the cell, before any blank or sign. "0x1F" gives
    // 31, while " 0x1F" goes the decimal way, stops at the x and gives 0. A bare "0x" gives 0 too,
    // not nullopt.
    if (cell.size() >= 2 && cell[0] == '0' && (cell[1] == 'x' || cell[1] == 'X'))
    {
        std::int64_t value = 0;
        for (std::size_t i = 2; i < cell.size() && core::hexDigitValue(cell[i]) >= 0; ++i)
            value = std::min(value * 16 + core::hexDigitValue(cell[i]), LIMIT);
        return saturate(value);
    }
    std::size_t i = 0;
    while (i < cell.size() && (cell[i] == ' ' || cell[i] == '\t' || cell[i] == '\n' || cell[i] == '\v' ||
                               cell[i] == '\f' || cell[i] == '\r'))
        ++i;
    bool negative = false;
    if (i < cell.size() && (cell[i] == '+' || cell[i] == '-'))
        negative = cell[i++] == '-';
    // A digit must follow the sign directly, so "", "-" and "- 5" hold no number, while "12abc"
    // passes and gives 12.
    if (i >= cell.size() || cell[i] < '0' || cell[i] > '9')
        return std::nullopt;
    std::int64_t value = 0;
    for (; i < cell.size() && cell[i] >= '0' && cell[i] <= '9'; ++i)
        value = std::min(value * 10 + (cell[i] - '0'), LIMIT);
    return saturate(negative ? -value : value);
}
} // namespace

GxBaseTilemap::GxBaseTilemap() : GxObject(0, 0, 0, 0)
{
    // This is one of the two engineType values the overlap callbacks below accept, so one tilemap
    // can be tested against another.
    engineType = 3;
    set_immovable(true);
    set_moves(false);
}

void GxBaseTilemap::destroy()
{
    // Ends only this map's hold on the list; whoever got it from getData keeps it alive. From here
    // on getTileByIndex answers 0.
    _data = nullptr;
    GxObject::destroy();
}

void GxBaseTilemap::updateTile(std::int32_t)
{
    mustBeImplemented("updateTile");
}

void GxBaseTilemap::cacheGraphics(std::int32_t, std::int32_t, const GxImageSource&)
{
    mustBeImplemented("cacheGraphics");
}

void GxBaseTilemap::initTileObjects()
{
    mustBeImplemented("initTileObjects");
}

void GxBaseTilemap::updateMap()
{
    mustBeImplemented("updateMap");
}

void GxBaseTilemap::computeDimensions()
{
    mustBeImplemented("computeDimensions");
}

std::int32_t GxBaseTilemap::getTileIndexByCoords(GxPoint*)
{
    mustBeImplemented("getTileIndexByCoords");
}

GxPoint* GxBaseTilemap::getTileCoordsByIndex(std::int32_t, bool)
{
    mustBeImplemented("getTileCoordsByIndex");
}

bool GxBaseTilemap::ray(GxPoint*, GxPoint*, GxPoint*, double)
{
    mustBeImplemented("ray");
}

bool GxBaseTilemap::overlapsWithCallback(GxObject*, ObjectCallback, bool, GxPoint*)
{
    mustBeImplemented("overlapsWithCallback");
}

void GxBaseTilemap::setDirty(bool)
{
    mustBeImplemented("setDirty");
}

// setTileProperties calls this for each tile object it touches, even when no callback was given,
// so a subclass needs its own version before tile properties can be set.
void GxBaseTilemap::setTileObjectCallback(GxObject&, const TileCallback&, const core::ClassInfo*)
{
    throw core::Error("Invalid field:callbackFunction");
}

// Takes a tile number, not a map position. The object stays owned by _tileObjects, so callers must
// not delete it, and they must expect null for a number without an entry.
GxObject* GxBaseTilemap::tileObject(std::int32_t value) const
{
    if (value < 0 || static_cast<std::size_t>(value) >= _tileObjects.size())
        return nullptr;
    return _tileObjects[static_cast<std::size_t>(value)].get();
}

// ---------------------------------------------------------------- loading

void GxBaseTilemap::parseCsv(std::string_view text, std::string_view sourceName)
{
    // A new list is made instead of clearing the old one, so a list handed out earlier by getData
    // keeps the previous map.
    _data = std::make_shared<TileList>();
    const std::vector<std::string_view> rows = splitRows(text);
    heightInTiles = static_cast<std::int32_t>(rows.size());
    widthInTiles = 0;
    std::vector<std::string_view> cells;
    for (std::int32_t row = 0; row < heightInTiles; ++row)
    {
        std::string_view line = rows[static_cast<std::size_t>(row)];
        // Just one trailing comma is forgiven. "1,2,3," has three cells, but a first row "1,2,,"
        // still ends in an empty cell and is rejected below.
        if (!line.empty() && line.back() == ',')
            line.remove_suffix(1);
        cells.clear();
        std::size_t start = 0;
        while (true)
        {
            const std::size_t comma = line.find(',', start);
            if (comma == std::string_view::npos)
            {
                cells.push_back(line.substr(start));
                break;
            }
            cells.push_back(line.substr(start, comma - start));
            start = comma + 1;
        }
        // The first row sets the width of the map. In later rows surplus cells are ignored, while
        // a shorter row fails at its first missing cell. The split yields at least one cell, so
        // the width is 0 here only for the first row.
        if (widthInTiles == 0)
            widthInTiles = static_cast<std::int32_t>(cells.size());
        for (std::int32_t column = 0; column < widthInTiles; ++column)
        {
            const bool present = static_cast<std::size_t>(column) < cells.size();
            const std::optional<std::int32_t> value =
                present ? parseCell(cells[static_cast<std::size_t>(column)]) : std::nullopt;
            if (!value)
            {
                const std::string where = "row " + std::to_string(row) + ", column " + std::to_string(column);
                std::string message = present ? "String in " + where + " is not a valid integer: \"" +
                                                    std::string(cells[static_cast<std::size_t>(column)]) + "\""
                                              : "Row " + std::to_string(row) + " has " + std::to_string(cells.size()) +
                                                    " of " + std::to_string(widthInTiles) + " cells: " + where +
                                                    " is missing";
                // A map from an asset names it, so the faulty file can be found.
                if (!sourceName.empty())
                    message = std::string(sourceName) + ": " + message;
                throw core::Error(message);
            }
            // Negative numbers become 0, so a map read from text holds none. Row after row is
            // appended, which puts the cell at (column, row) at index row * widthInTiles + column.
            _data->push_back(*value < 0 ? 0 : *value);
        }
    }
}

GxBaseTilemap& GxBaseTilemap::loadMapFromCSV(const std::string& mapData, const GxImageSource& tileGraphic,
                                             std::int32_t tileWidth, std::int32_t tileHeight,
                                             std::optional<GxTilemapAutoTiling> autoTile,
                                             std::int32_t startingIndex, std::int32_t drawIndex,
                                             std::int32_t collideIndex)
{
    // The text is looked up as an asset id only; it is never taken as a file path.
    std::optional<std::string> assetText;
    if (kit::Assets::exists(mapData))
        assetText = kit::Assets::getText(mapData);
    if (assetText)
        parseCsv(*assetText, mapData);
    else
        parseCsv(mapData, {});
    loadMapHelper(tileGraphic, tileWidth, tileHeight, autoTile, startingIndex, drawIndex, collideIndex);
    return *this;
}

GxBaseTilemap& GxBaseTilemap::loadMapFromArray(const TileList& mapData, std::int32_t mapWidthInTiles,
                                               std::int32_t mapHeightInTiles, const GxImageSource& tileGraphic,
                                               std::int32_t tileWidth, std::int32_t tileHeight,
                                               std::optional<GxTilemapAutoTiling> autoTile,
                                               std::int32_t startingIndex, std::int32_t drawIndex,
                                               std::int32_t collideIndex)
{
    widthInTiles = mapWidthInTiles;
    heightInTiles = mapHeightInTiles;
    // The list is copied, so later setTile calls and the rewriting in loadMapHelper leave the
    // caller's array as it was.
    _data = std::make_shared<TileList>(mapData);
    loadMapHelper(tileGraphic, tileWidth, tileHeight, autoTile, startingIndex, drawIndex, collideIndex);
    return *this;
}

GxBaseTilemap& GxBaseTilemap::loadMapFrom2DArray(const std::vector<TileList>& mapData, const GxImageSource& tileGraphic,
                                                 std::int32_t tileWidth, std::int32_t tileHeight,
                                                 std::optional<GxTilemapAutoTiling> autoTile,
                                                 std::int32_t startingIndex, std::int32_t drawIndex,
                                                 std::int32_t collideIndex)
{
    // The first row gives the width for the whole map. The empty check is needed because front()
    // on an empty vector is undefined; such a map becomes 0 by 0.
    widthInTiles = mapData.empty() ? 0 : static_cast<std::int32_t>(mapData.front().size());
    heightInTiles = static_cast<std::int32_t>(mapData.size());
    _data = std::make_shared<TileList>(GxArrayUtil::flatten2DArray(mapData));
    loadMapHelper(tileGraphic, tileWidth, tileHeight, autoTile, startingIndex, drawIndex, collideIndex);
    return *this;
}

GxBaseTilemap& GxBaseTilemap::loadMapFromGraphic(const GxImageSource& mapGraphic, bool invert, std::int32_t scale,
                                                 std::vector<std::uint32_t>* colorMap,
                                                 const GxImageSource& tileGraphic, std::int32_t tileWidth,
                                                 std::int32_t tileHeight,
                                                 std::optional<GxTilemapAutoTiling> autoTile,
                                                 std::int32_t startingIndex, std::int32_t drawIndex,
                                                 std::int32_t collideIndex)
{
    const std::shared_ptr<kit::BitmapData> bitmap = GxAssets::resolveBitmapData(mapGraphic);
    if (!bitmap)
        throw core::Error(mapGraphic.toString() + ": no image to read a tile map from");
    // The image takes the way through CSV text, so its cells pass the same checks as a text map.
    // No source name is passed, so an error message tells only the row and column.
    const std::string csv = GxStringUtil::bitmapToCSV(*bitmap, invert, scale, colorMap);
    parseCsv(csv, {});
    loadMapHelper(tileGraphic, tileWidth, tileHeight, autoTile, startingIndex, drawIndex, collideIndex);
    return *this;
}

// The common end of every loader. It expects _data and both dimensions to be set already, and it
// replaces the numbers in _data in place, so what getTile returns later can differ from what was
// loaded.
void GxBaseTilemap::loadMapHelper(const GxImageSource& tileGraphic, std::int32_t tileWidth, std::int32_t tileHeight,
                                  std::optional<GxTilemapAutoTiling> autoTile, std::int32_t startingIndex,
                                  std::int32_t drawIndex, std::int32_t collideIndex)
{
    // Counted from the data, not from width times height. autoTile uses it to tell where the map
    // ends below, so it must be set before applyAutoTile runs.
    totalTiles = _data ? static_cast<std::int32_t>(_data->size()) : 0;
    auto_ = autoTile.value_or(GxTilemapAutoTiling::OFF);
    _startingIndex = startingIndex < 0 ? 0 : startingIndex;
    // Auto-tiling writes 1 to 16 into solid cells and leaves 0 for empty ones. All three indices
    // therefore have to start at 1, whatever the caller passed.
    if (auto_ != GxTilemapAutoTiling::OFF)
    {
        _startingIndex = 1;
        drawIndex = 1;
        collideIndex = 1;
    }
    _drawIndex = drawIndex;
    _collideIndex = collideIndex;
    // The order matters: auto-tiling must see the raw map, the remap then works on the numbers it
    // produced, and the random step matches against remapped numbers. The graphics hooks follow
    // once the numbers are final.
    applyAutoTile();
    applyCustomRemap();
    randomizeIndices();
    cacheGraphics(tileWidth, tileHeight, tileGraphic);
    postGraphicLoad();
}

void GxBaseTilemap::postGraphicLoad()
{
    initTileObjects();
    computeDimensions();
    updateMap();
}

void GxBaseTilemap::applyAutoTile()
{
    if (auto_ == GxTilemapAutoTiling::OFF)
        return;
    for (std::int32_t i = 0; i < totalTiles; ++i)
        autoTile(i);
}

// Gives a tile a number from its four sides: above adds 1, right 2, below 4, left 8, each when
// that neighbour is solid or lies outside the map. In a full 3 by 3 map index 4 gets 15 and is
// stored as 16; with no solid side it is stored as 1. Adding 1 keeps the cell above 0, so it still
// counts as solid when its neighbours are weighed after it.
void GxBaseTilemap::autoTile(std::int32_t index)
{
    if (!_data || getTileByIndex(index) == 0)
        return;
    const std::int32_t w = widthInTiles;
    // A map without columns has no sides to weigh (and nothing to divide by).
    if (w <= 0)
        return;
    const std::int32_t total = totalTiles;
    auto solid = [this](std::int32_t i) { return getTileByIndex(i) > 0; };
    // The column guards the left and right tests. Without it index - 1 of a cell in column 0 would
    // be the last cell of the row above.
    const std::int32_t column = index % w;
    std::int32_t value = 0;
    if (index < w || solid(index - w))
        value += 1;
    if (column >= w - 1 || solid(index + 1))
        value += 2;
    if (index + w >= total || solid(index + w))
        value += 4;
    if (column <= 0 || solid(index - 1))
        value += 8;
    // With all four sides solid, an empty diagonal neighbour replaces the sum: 1 for lower left, 2
    // for upper left, 4 for upper right, 8 for lower right. A later test overwrites an earlier
    // one, so with both lower corners empty the cell gets 8 and is stored as 9.
    if (auto_ == GxTilemapAutoTiling::ALT && value == 15)
    {
        if (column > 0 && index + w < total && !solid(index + w - 1))
            value = 1;
        if (index >= w && column > 0 && !solid(index - w - 1))
            value = 2;
        if (index >= w && column < w - 1 && !solid(index - w + 1))
            value = 4;
        if (column < w - 1 && index + w < total && !solid(index + w + 1))
            value = 8;
    }
    (*_data)[static_cast<std::size_t>(index)] = value + 1;
}

void GxBaseTilemap::applyCustomRemap()
{
    if (!customTileRemap || !_data)
        return;
    for (std::int32_t i = 0; i < totalTiles && static_cast<std::size_t>(i) < _data->size(); ++i)
    {
        std::int32_t& tile = (*_data)[static_cast<std::size_t>(i)];
        // The size is cast to a signed type so that a negative tile compares as small and becomes
        // 0. With the remap {0, 5, 7} tile 1 turns into 5, while tile 9 lies past the list and
        // stays 9.
        if (tile < static_cast<std::int32_t>(customTileRemap->size()))
            tile = tile < 0 ? 0 : (*customTileRemap)[static_cast<std::size_t>(tile)];
    }
}

void GxBaseTilemap::randomizeIndices()
{
    if (!_randomIndices || !_data)
        return;
    // Without a chooser from setCustomTileMappings the picks come from the global random
    // generator.
    const RandomChooser chooser =
        _randomLambda ? _randomLambda : RandomChooser([] { return std::optional<double>(GxG::random->float_()); });
    for (std::int32_t i = 0; i < totalTiles && static_cast<std::size_t>(i) < _data->size(); ++i)
    {
        const std::int32_t old = (*_data)[static_cast<std::size_t>(i)];
        std::int32_t replacement = old;
        // The search does not stop at a match. If a number is listed twice, the chooser is asked
        // twice and the last match wins. Comparing with old, not replacement, keeps a chosen tile
        // from being matched again.
        for (std::size_t j = 0; j < _randomIndices->size(); ++j)
        {
            if ((*_randomIndices)[j] != old)
                continue;
            // An absent pick counts as 0 and so takes the first choice.
            const double pick = chooser().value_or(0);
            // A match without a list of choices, or a pick outside the list, gives 0.
            const TileList* choices =
                _randomChoices && j < _randomChoices->size() ? &(*_randomChoices)[j] : nullptr;
            // The pick scales with the number of choices: 0.5 with the choices {10, 11, 12} gives
            // 1.5, cut to 1, and so tile 11. The range is tested while k is still a double,
            // because casting a negative, too large or NaN value to an index would be undefined.
            const double k = std::trunc(pick * (choices ? static_cast<double>(choices->size()) : 0.0));
            replacement = choices && k >= 0 && k < static_cast<double>(choices->size())
                              ? (*choices)[static_cast<std::size_t>(k)]
                              : 0;
        }
        (*_data)[static_cast<std::size_t>(i)] = replacement;
    }
}

// Only stores the settings; they take effect in loadMapHelper, so call this before loading a map.
// The lists are shared, not copied, so a change the caller makes to them before a load shows up in
// it.
void GxBaseTilemap::setCustomTileMappings(std::shared_ptr<TileList> mappings, std::shared_ptr<TileList> randomIndices,
                                          std::shared_ptr<std::vector<TileList>> randomChoices,
                                          RandomChooser randomChooser)
{
    customTileRemap = std::move(mappings);
    _randomIndices = std::move(randomIndices);
    _randomChoices = std::move(randomChoices);
    _randomLambda = std::move(randomChooser);
    // Only a missing or empty outer list is refused. One that is shorter than randomIndices
    // passes, and the numbers without a partner turn into 0 when the map loads.
    if (_randomIndices && (!_randomChoices || _randomChoices->empty()))
        throw core::Error("You must provide valid 'randomChoices' if you wish to randomize tilemap indicies, please "
                          "read documentation of 'setCustomTileMappings' function.");
}

// Applies to tile numbers, not map positions, so every cell that shows such a number is affected.
// The tile objects must exist, which means a map has to be loaded first.
void GxBaseTilemap::setTileProperties(std::int32_t tile, std::int32_t allowCollisionFlags, TileCallback callback,
                                      const core::ClassInfo* callbackFilter, std::int32_t range)
{
    if (range <= 0)
        range = 1;
    // The end is exclusive: tile 3 with range 4 covers 3 to 6 and needs at least 7 tile objects.
    // The sum is made in 64 bits so that a large range cannot overflow past the check below.
    const std::int64_t end = static_cast<std::int64_t>(tile) + range;
    const auto count = static_cast<std::int64_t>(_tileObjects.size());
    // Checked before the loop, so a range that is too long changes no tile object at all.
    if (end > count)
        throw core::Error("Index " + std::to_string(end) + " exceeds the maximum tile index of " +
                          std::to_string(count) + ". Please verfiy the Tile (" + std::to_string(tile) +
                          ") and Range (" + std::to_string(range) + ") parameters.");
    // Negative tiles have no tile object; they are passed over.
    for (std::int64_t i = tile < 0 ? 0 : tile; i < end; ++i)
    {
        GxObject& tileObj = *_tileObjects[static_cast<std::size_t>(i)];
        tileObj.set_allowCollisions(allowCollisionFlags);
        setTileObjectCallback(tileObj, callback, callbackFilter);
    }
}

// ---------------------------------------------------------------- tiles

std::int32_t GxBaseTilemap::getTile(std::int32_t tileX, std::int32_t tileY) const
{
    // Rows lie one after another: in a map 10 tiles wide, tile (3, 2) has index 23. The product is
    // made in 64 bits because signed 32-bit overflow is undefined.
    return getTileByIndex(static_cast<std::int32_t>(static_cast<std::int64_t>(tileY) * widthInTiles + tileX));
}

std::int32_t GxBaseTilemap::getTileByIndex(std::int32_t index) const
{
    // Outside the data every position reads as 0, as does a map without data. autoTile and the
    // path search lean on this and pass indices without checking the list's size first.
    if (!_data || index < 0 || static_cast<std::size_t>(index) >= _data->size())
        return 0;
    return (*_data)[static_cast<std::size_t>(index)];
}

// The index is a tile number, as held in _data, not a position in the map; callers with a position
// go through getTileByIndex first. A number without a tile object collides with nothing.
std::int32_t GxBaseTilemap::getTileCollisions(std::int32_t index) const
{
    const GxObject* tile = tileObject(index);
    return tile ? tile->allowCollisions : 0;
}

// Returns map positions in rising order. A number that occurs nowhere gives nullopt, never an
// empty list, so callers test the optional alone.
std::optional<GxBaseTilemap::TileList> GxBaseTilemap::getTileInstances(std::int32_t index) const
{
    const std::int64_t size = static_cast<std::int64_t>(widthInTiles) * heightInTiles;
    TileList found;
    for (std::int64_t i = 0; i < size; ++i)
        if (getTileByIndex(static_cast<std::int32_t>(i)) == index)
            found.push_back(static_cast<std::int32_t>(i));
    if (found.empty())
        return std::nullopt;
    return found;
}

bool GxBaseTilemap::setTile(std::int32_t tileX, std::int32_t tileY, std::int32_t tile, bool updateGraphics)
{
    // The column has to be checked here, because once it is folded into an index, a tileX equal to
    // the width would land in column 0 of the next row.
    if (tileX >= widthInTiles || tileY >= heightInTiles)
        return false;
    return setTileByIndex(static_cast<std::int32_t>(static_cast<std::int64_t>(tileY) * widthInTiles + tileX), tile,
                          updateGraphics);
}

bool GxBaseTilemap::setTileByIndex(std::int32_t index, std::int32_t tile, bool updateGraphics)
{
    if (!_data || index >= static_cast<std::int32_t>(_data->size()))
        return false;
    // An index below 0 writes nothing.
    if (index >= 0)
        (*_data)[static_cast<std::size_t>(index)] = tile;
    // Without the graphics update auto-tiling is skipped as well: the number stays as passed and
    // the neighbours keep their old look.
    if (!updateGraphics)
        return true;
    setDirty(true);
    if (auto_ == GxTilemapAutoTiling::OFF)
    {
        updateTile(index);
        return true;
    }
    if (widthInTiles <= 0)
        return true;
    // A changed tile alters the sides and corners of all eight neighbours, so the whole 3 by 3
    // block is worked out again. In a map 10 wide, index 14 is row 1, column 4, and touches 3 to
    // 5, 13 to 15 and 23 to 25. The tile just written is renumbered too, so with auto-tiling any
    // number above 0 only means solid.
    const std::int32_t row = index / widthInTiles;
    const std::int32_t column = index % widthInTiles;
    for (std::int32_t r = row - 1; r <= row + 1; ++r)
        for (std::int32_t c = column - 1; c <= column + 1; ++c)
            if (r >= 0 && r < heightInTiles && c >= 0 && c < widthInTiles)
            {
                autoTile(r * widthInTiles + c);
                updateTile(r * widthInTiles + c);
            }
    return true;
}

std::shared_ptr<GxBaseTilemap::TileList> GxBaseTilemap::getData(bool simple) const
{
    // This is the live list, not a copy: writing to it changes the map without setDirty or
    // updateTile being called. It is null when no map is loaded.
    if (!simple)
        return _data;
    auto result = std::make_shared<TileList>();
    // The simple form is a new list with 1 for each cell whose tile has collision flags and 0 for
    // the others; without a map it is empty.
    if (_data)
        for (const std::int32_t tile : *_data)
            result->push_back(getTileCollisions(tile) > 0 ? 1 : 0);
    return result;
}

// ---------------------------------------------------------------- paths

std::optional<std::vector<GxPoint*>> GxBaseTilemap::findPath(GxPoint* start, GxPoint* end, bool simplify,
                                                             bool raySimplify, std::int32_t diagonalPolicy)
{
    // The search runs in stages: computePathDistance numbers the cells outward from the start,
    // walkPath follows falling numbers back from the end, the two simplify steps thin the points
    // out, and the loop at the bottom turns the order round.
    const std::int32_t startIndex = getTileIndexByCoords(start);
    const std::int32_t endIndex = getTileIndexByCoords(end);
    // An index outside the map is no tile to walk from or to.
    const std::int64_t size = static_cast<std::int64_t>(widthInTiles) * heightInTiles;
    if (startIndex < 0 || endIndex < 0 || startIndex >= size || endIndex >= size)
        return std::nullopt;
    // A path cannot begin or end on a tile that collides, so the costly search is skipped.
    if (getTileCollisions(getTileByIndex(startIndex)) > 0 || getTileCollisions(getTileByIndex(endIndex)) > 0)
        return std::nullopt;
    const std::optional<TileList> distances = computePathDistance(startIndex, endIndex, diagonalPolicy);
    if (!distances)
        return std::nullopt;
    std::vector<GxPoint*> points;
    walkPath(*distances, endIndex, points);
    if (points.empty())
        return std::nullopt;
    // All four coordinates are read before either putWeak, since a point given back to its pool
    // may be reused.
    const double startX = start->x, startY = start->y, endX = end->x, endY = end->y;
    // The list still runs from end to start, so back() is the start. Both ends move from their
    // tile's coordinates to the exact points asked for.
    points.back()->set(startX, startY);
    start->putWeak();
    points.front()->set(endX, endY);
    end->putWeak();
    if (simplify)
        simplifyPath(points);
    if (raySimplify)
        raySimplifyPath(points);
    // Dropped points were set to null, so that indices stayed valid while simplifying. They are
    // left out here, and the rest are handed to the caller in walking order.
    std::vector<GxPoint*> route;
    for (auto it = points.rbegin(); it != points.rend(); ++it)
        if (*it != nullptr)
            route.push_back(*it);
    return route;
}

// A breadth-first search in waves: the start gets 0, its neighbours 1, theirs 2 and so on, a
// diagonal step costing the same as a straight one. In the result -1 is a free cell that was not
// reached and -2 a blocked one. nullopt means that the end was not reached or the start lies
// outside the map.
std::optional<GxBaseTilemap::TileList> GxBaseTilemap::computePathDistance(std::int32_t startIndex,
                                                                          std::int32_t endIndex,
                                                                          std::int32_t diagonalPolicy,
                                                                          bool stopOnEnd) const
{
    const std::int32_t w = widthInTiles;
    const std::int32_t h = heightInTiles;
    const std::int64_t mapSize = static_cast<std::int64_t>(w) * h;
    if (mapSize <= 0 || startIndex < 0 || startIndex >= mapSize)
        return std::nullopt;
    TileList distances(static_cast<std::size_t>(mapSize));
    for (std::int64_t i = 0; i < mapSize; ++i)
        distances[static_cast<std::size_t>(i)] =
            getTileCollisions(getTileByIndex(static_cast<std::int32_t>(i))) != 0 ? -2 : -1;
    distances[static_cast<std::size_t>(startIndex)] = 0;
    auto at = [&](std::int32_t i) -> std::int32_t& { return distances[static_cast<std::size_t>(i)]; };

    std::int32_t distance = 1;
    bool foundEnd = false;
    TileList neighbors{startIndex};
    TileList current;
    while (!neighbors.empty())
    {
        // The wave being read and the wave being filled must be two lists, because visit appends
        // to neighbors and could invalidate an iteration over it. Swapping reuses their memory.
        current.swap(neighbors);
        neighbors.clear();
        for (const std::int32_t cell : current)
        {
            if (cell == endIndex)
            {
                foundEnd = true;
                if (stopOnEnd)
                {
                    // The break leaves only the inner loop; emptying the next wave is what ends
                    // the outer one. Cells farther away may stay at -1, which does not matter to
                    // walkPath, as it only goes towards smaller numbers.
                    neighbors.clear();
                    break;
                }
            }
            // These four flags keep each step on the map. Without left and right, a step from the
            // last column would come out in the first column of the next row.
            const bool up = cell >= w;
            const bool down = static_cast<double>(cell) / w < h - 1;
            const bool left = cell % w > 0;
            const bool right = cell % w < w - 1;
            auto visit = [&](std::int32_t index) {
                // A cell is numbered the moment it is queued, so it enters a wave only once and
                // keeps its smallest distance. Blocked cells hold -2 and fail the same test.
                if (at(index) == -1)
                {
                    at(index) = distance;
                    neighbors.push_back(index);
                }
            };
            if (up)
                visit(cell - w);
            if (right)
                visit(cell + 1);
            if (down)
                visit(cell + w);
            if (left)
                visit(cell - 1);
            if (diagonalPolicy == DIAGONAL_NONE)
                continue;
            // Under DIAGONAL_CLEAR a diagonal step also needs both cells beside it to be
            // unblocked, so the path does not cut a corner. The direction flags come first in each
            // test, which keeps the index given to at() within the map.
            const bool clear = diagonalPolicy == DIAGONAL_CLEAR;
            if (right && up && (!clear || (at(cell - w) != -2 && at(cell + 1) != -2)))
                visit(cell - w + 1);
            if (right && down && (!clear || (at(cell + w) != -2 && at(cell + 1) != -2)))
                visit(cell + w + 1);
            if (left && down && (!clear || (at(cell + w) != -2 && at(cell - 1) != -2)))
                visit(cell + w - 1);
            if (left && up && (!clear || (at(cell - w) != -2 && at(cell - 1) != -2)))
                visit(cell - w - 1);
        }
        ++distance;
    }
    if (!foundEnd)
        return std::nullopt;
    return distances;
}

// Collects points from the end cell back to the cell with distance 0, so front() is the end and
// back() the start. Each step goes to a smaller distance, which guarantees that the loop finishes.
void GxBaseTilemap::walkPath(const TileList& distances, std::int32_t start, std::vector<GxPoint*>& points)
{
    const std::int32_t w = widthInTiles;
    const std::int32_t h = heightInTiles;
    while (true)
    {
        points.push_back(getTileCoordsByIndex(start, true));
        if (start < 0 || static_cast<std::size_t>(start) >= distances.size() || w <= 0)
            return;
        const std::int32_t current = distances[static_cast<std::size_t>(start)];
        if (current == 0)
            return;
        const bool up = start >= w;
        const bool down = static_cast<double>(start) / w < h - 1;
        const bool left = start % w > 0;
        const bool right = start % w < w - 1;
        // Straight neighbours come before diagonal ones and the first nearer cell is taken, so a
        // straight step wins if both would do. After a search with DIAGONAL_NONE a straight
        // neighbour is one step nearer for every reached cell but the start, so the diagonal
        // entries are not used.
        const struct
        {
            bool exists;
            std::int32_t index;
        } candidates[] = {{up, start - w},
                          {right, start + 1},
                          {down, start + w},
                          {left, start - 1},
                          {right && up, start - w + 1},
                          {right && down, start + w + 1},
                          {left && down, start + w - 1},
                          {left && up, start - w - 1}};
        std::int32_t nextStart = -1;
        for (const auto& candidate : candidates)
        {
            if (!candidate.exists || candidate.index < 0 ||
                static_cast<std::size_t>(candidate.index) >= distances.size())
                continue;
            const std::int32_t e = distances[static_cast<std::size_t>(candidate.index)];
            // The test for 0 or more matters: -1 and -2 are smaller than any distance and would
            // lead the walk into unreached or blocked cells.
            if (e >= 0 && e < current)
            {
                nextStart = candidate.index;
                break;
            }
        }
        if (nextStart < 0)
            return;
        start = nextStart;
    }
}

// Removes middle points that add nothing between the last kept point and the following one. The
// first and last points are not candidates, so the ends of the path survive.
void GxBaseTilemap::simplifyPath(std::vector<GxPoint*>& points)
{
    if (points.size() < 3)
        return;
    GxPoint* kept = points[0];
    for (std::size_t i = 1; i + 1 < points.size(); ++i)
    {
        GxPoint* node = points[i];
        GxPoint* following = points[i + 1];
        if (node == nullptr || following == nullptr || kept == nullptr)
            continue;
        // Points on one line have equal ratios: (8, 8), (24, 24), (40, 40) give 1 both times. On a
        // level run the divisor is 0 and the ratios are infinities of opposite sign, so the
        // comparison of y below is what catches that case.
        const double deltaPrevious = (node->x - kept->x) / (node->y - kept->y);
        const double deltaNext = (node->x - following->x) / (node->y - following->y);
        if (kept->x == following->x || kept->y == following->y || deltaPrevious == deltaNext)
        {
            // Dropped from the path, so it goes back to its pool.
            node->put();
            points[i] = nullptr;
        }
        else
            kept = node;
    }
}

// Expects the points in path order, with nulls where simplifyPath dropped some. Each ray call
// costs a trace through the map, one for every remaining point after the first.
void GxBaseTilemap::raySimplifyPath(std::vector<GxPoint*>& points)
{
    if (points.size() < 2)
        return;
    // From the kept source point, every point that a clear ray reaches makes the point before it redundant.
    GxPoint* source = points[0];
    std::size_t lastIndex = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
    {
        GxPoint* node = points[i];
        if (node == nullptr)
            continue;
        // _point is passed only because ray takes a third point; what it holds afterwards is not
        // read here.
        if (ray(source, node, _point))
        {
            if (lastIndex > 0 && points[lastIndex] != nullptr)
            {
                points[lastIndex]->put();
                points[lastIndex] = nullptr;
            }
        }
        else if (points[lastIndex] != nullptr)
            source = points[lastIndex];
        lastIndex = i;
    }
}

// ---------------------------------------------------------------- overlaps

bool GxBaseTilemap::overlaps(GxBasic* objectOrGroup, bool inScreenSpace, GxCamera* camera)
{
    // A group is taken apart by GxTypedGroup, which calls back for its members; a member that is
    // itself a group comes through tilemapOverlapsCallback to here again. A single object goes to
    // the callback directly.
    if (IGxTypedGroup* group = GxTypedGroup<GxBasic>::resolveGroup(objectOrGroup))
        return GxTypedGroup<GxBasic>::overlaps(
            [this](GxBasic* member, double atX, double atY, bool screen, GxCamera* cam) {
                return tilemapOverlapsCallback(member, atX, atY, screen, cam);
            },
            group, 0, 0, inScreenSpace, camera);
    return tilemapOverlapsCallback(objectOrGroup, 0, 0, false, nullptr);
}

bool GxBaseTilemap::tilemapOverlapsCallback(GxBasic* objectOrGroup, double, double, bool inScreenSpace,
                                            GxCamera* camera)
{
    if (objectOrGroup == nullptr)
        return false;
    // The type number is only a quick filter; the cast decides whether there is a GxObject to
    // test. The position and camera arguments are not used for a single object.
    if (objectOrGroup->engineType == 1 || objectOrGroup->engineType == 3)
        if (auto* object = dynamic_cast<GxObject*>(objectOrGroup))
            return overlapsWithCallback(object);
    // Anything else that is no group cannot overlap tiles; only groups go round again.
    if (GxTypedGroup<GxBasic>::resolveGroup(objectOrGroup) == nullptr)
        return false;
    return overlaps(objectOrGroup, inScreenSpace, camera);
}

// Works like overlaps, but hands a position down through nested groups until it reaches the single
// objects.
bool GxBaseTilemap::overlapsAt(double atX, double atY, GxBasic* objectOrGroup, bool inScreenSpace, GxCamera* camera)
{
    if (IGxTypedGroup* group = GxTypedGroup<GxBasic>::resolveGroup(objectOrGroup))
        return GxTypedGroup<GxBasic>::overlaps(
            [this](GxBasic* member, double mx, double my, bool screen, GxCamera* cam) {
                return tilemapOverlapsAtCallback(member, mx, my, screen, cam);
            },
            group, atX, atY, inScreenSpace, camera);
    return tilemapOverlapsAtCallback(objectOrGroup, atX, atY, inScreenSpace, camera);
}

bool GxBaseTilemap::tilemapOverlapsAtCallback(GxBasic* objectOrGroup, double atX, double atY, bool inScreenSpace,
                                              GxCamera* camera)
{
    if (objectOrGroup == nullptr)
        return false;
    if (objectOrGroup->engineType == 1 || objectOrGroup->engineType == 3)
        if (auto* object = dynamic_cast<GxObject*>(objectOrGroup))
        {
            // _point is scratch space shared with raySimplifyPath, so its content counts only for
            // the call that follows.
            _point->set(atX, atY);
            return overlapsWithCallback(object, nullptr, false, _point);
        }
    if (GxTypedGroup<GxBasic>::resolveGroup(objectOrGroup) == nullptr)
        return false;
    return overlapsAt(atX, atY, objectOrGroup, inScreenSpace, camera);
}

bool GxBaseTilemap::overlapsPoint(GxPoint* worldPoint, bool inScreenSpace, GxCamera* camera)
{
    if (!inScreenSpace)
        return tileAtPointAllowsCollisions(worldPoint);
    // Only the screen-space branch needs a camera, and without one given it uses the global one.
    if (camera == nullptr)
        camera = GxG::camera.get();
    const bool weak = worldPoint->_weak;
    // Subtracted by hand: subtractPoint would give a weak point back before it is read.
    worldPoint->set(worldPoint->x - camera->scroll->x, worldPoint->y - camera->scroll->y);
    const bool result = tileAtPointAllowsCollisions(worldPoint);
    // A weak point is given back once the lookup is done; any other point stays with the caller.
    if (weak)
        worldPoint->put();
    return result;
}

// Goes from point to map index, from there to the tile number and on to its collision flags. The
// index is checked first, since a point beside the map need not have a tile.
bool GxBaseTilemap::tileAtPointAllowsCollisions(GxPoint* point)
{
    const std::int32_t index = getTileIndexByCoords(point);
    if (!_data || index < 0 || static_cast<std::size_t>(index) >= _data->size())
        return false;
    return getTileCollisions((*_data)[static_cast<std::size_t>(index)]) > 0;
}

// Fills the rect passed in, or one fetched with GxRect::get when there is none, with the map's
// position and size.
GxRect* GxBaseTilemap::getBounds(GxRect* bounds)
{
    if (bounds == nullptr)
        bounds = GxRect::get();
    return bounds->set(x, y, get_width(), get_height());
}
