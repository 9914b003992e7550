/*
 * Arranges tiles of one size as grids on a graphic, either cut from an image or a frame, taken
 * from a list of ready frames, or painted together into a new bitmap. The cutting creators round
 * their sizes and spacings down, ask findFrame for an equal TILES collection of the graphic, and
 * build a grid only on a miss. Frames are stored row by row, which getByTilePosition relies on.
 * Region, tile size and spacing are pooled objects that belong to a single collection, so they are
 * copied between collections and released once, by destroy or by the destructor.
 */
#include "gx/graphics/frames/GxTileFrames.h"

#include "gx/GxG.h"
#include "gx/graphics/GxGraphic.h"
#include "gx/graphics/frames/GxAtlasFrames.h"
#include "gx/graphics/frames/GxFrame.h"
#include "gx/math/GxMath.h"
#include "gx/math/GxPoint.h"
#include "gx/math/GxRect.h"
#include "gx/system/frontEnds/BitmapFrontEnd.h"
#include "gx/util/GxBitmapDataUtil.h"
#include "gx/util/GxDestroyUtil.h"

#include "kit/BitmapData.h"

#include "core/Number.h"

#include <algorithm>
#include <cmath>

namespace
{
bool samePoint(const GxPoint& a, double x, double y)
{
    return GxMath::equal(a.x, x) && GxMath::equal(a.y, y);
}

bool sameRect(const GxRect& a, double x, double y, double w, double h)
{
    return GxMath::equal(a.x, x) && GxMath::equal(a.y, y) && GxMath::equal(a.width, w) && GxMath::equal(a.height, h);
}

GxPoint* copyOf(const GxPoint* point)
{
    return point != nullptr ? GxPoint::get(point->x, point->y) : nullptr;
}

// Tiles along one side: 1 for a zero tile size, none when tile plus spacing does not advance.
std::int32_t countTiles(double length, double tile, double spacing)
{
    if (tile == 0)
        return 1;
    const double spaced = tile + spacing;
    // Written as a negated test so that NaN also ends here. The check also keeps the division
    // below from meeting a zero or negative step.
    if (!(spaced > 0))
        return 0;
    // The last tile needs no spacing after it, so one spacing is added to the length first. For
    // length 70, tile 16 and spacing 2 this is 72 / 18 = 4 tiles, which fill 4 * 16 + 3 * 2 = 70;
    // dividing 70 by 18 would lose the fourth. The lower bound of 0 covers a negative length.
    return std::max(0, core::toInt32((length + spacing) / spaced));
}

} // namespace

GxTileFrames::GxTileFrames(const std::shared_ptr<GxGraphic>& parentGraphic, GxPoint* collectionBorder)
    : GxFramesCollection(parentGraphic, GxFrameCollectionType::TILES, collectionBorder)
{
}

// Covers a collection that is dropped without destroy. After destroy the pooled fields have
// already been given back, and a second release must not happen.
GxTileFrames::~GxTileFrames()
{
    if (!isDestroyed())
        releaseFields();
}

void GxTileFrames::releaseFields()
{
    atlasFrame = nullptr;
    region = GxDestroyUtil::put(region);
    tileSize = GxDestroyUtil::put(tileSize);
    tileSpacing = GxDestroyUtil::put(tileSpacing);
}

std::shared_ptr<GxTileFrames> GxTileFrames::fromGraphic(const std::shared_ptr<GxGraphic>& graphic, GxPoint* size,
                                                        GxRect* area, GxPoint* spacing)
{
    // All three arguments are adopted before the first check, so the failing path can put back
    // each of them and findFrame does not return them to the pool while they are still in use.
    size = adopt(size);
    area = adopt(area);
    spacing = adopt(spacing);
    if (!graphic || size == nullptr)
    {
        GxDestroyUtil::put(size);
        GxDestroyUtil::put(area);
        GxDestroyUtil::put(spacing);
        return nullptr;
    }
    area = completeRegion(area, graphic->width, graphic->height);
    if (spacing == nullptr)
        spacing = GxPoint::get(0, 0);
    area->floor();
    spacing->floor();
    size->floor();
    // Looked up as stored (completed and rounded down), so equal requests share one collection.
    if (auto found = findFrame(graphic, size, area, nullptr, spacing, nullptr))
    {
        size->put();
        area->put();
        spacing->put();
        return found;
    }
    auto tiles = GxFramesCollection::create<GxTileFrames>(graphic);
    // From here the collection holds the three objects. The local pointers stay usable below
    // because the collection is alive until the return.
    tiles->region = area;
    tiles->tileSize = size;
    tiles->tileSpacing = spacing;
    const double spacedWidth = size->x + spacing->x;
    const double spacedHeight = size->y + spacing->y;
    const std::int32_t rows = countTiles(area->height, size->y, spacing->y);
    const std::int32_t columns = countTiles(area->width, size->x, spacing->x);
    // Rows form the outer loop, so the frame at column c and row r gets index r * columns + c.
    // With size 16, spacing 2 and an area starting at (0, 0), column 2 of row 1 begins at (36,
    // 18).
    for (std::int32_t r = 0; r < rows; ++r)
        for (std::int32_t c = 0; c < columns; ++c)
            tiles->addSpriteSheetFrame(
                GxRect::get(area->x + c * spacedWidth, area->y + r * spacedHeight, size->x, size->y));
    tiles->numRows = rows;
    tiles->numCols = columns;
    return tiles;
}

std::shared_ptr<GxTileFrames> GxTileFrames::fromRectangle(const GxImageSource& source, GxPoint* size, GxRect* area,
                                                          GxPoint* spacing)
{
    auto graphic = GxG::bitmap->add(source, false);
    // An unresolved source is passed on as a null graphic, because fromGraphic then gives size,
    // area and spacing back before returning nullptr.
    return fromGraphic(graphic, size, area, spacing);
}

std::shared_ptr<GxTileFrames> GxTileFrames::fromFrame(const std::shared_ptr<GxFrame>& frame, GxPoint* size,
                                                      GxPoint* spacing)
{
    size = adopt(size);
    spacing = adopt(spacing);
    auto graphic = frame ? frame->get_parent() : nullptr;
    // The order of these tests matters: a null frame leaves graphic null, so frame is not
    // dereferenced in the last one.
    if (!graphic || size == nullptr || frame->frame == nullptr)
    {
        GxDestroyUtil::put(size);
        GxDestroyUtil::put(spacing);
        return nullptr;
    }
    if (spacing == nullptr)
        spacing = GxPoint::get(0, 0);
    spacing->floor();
    size->floor();
    // No area is passed, since equals takes the rectangle from the frame and also requires the
    // stored atlasFrame to be this very frame.
    if (auto found = findFrame(graphic, size, nullptr, frame.get(), spacing, nullptr))
    {
        size->put();
        spacing->put();
        return found;
    }
    auto tiles = GxFramesCollection::create<GxTileFrames>(graphic);
    tiles->atlasFrame = frame;
    tiles->region = GxRect::get(frame->frame->x, frame->frame->y, frame->frame->width, frame->frame->height);
    tiles->tileSize = size;
    tiles->tileSpacing = spacing;
    const double spacedWidth = size->x + spacing->x;
    const double spacedHeight = size->y + spacing->y;
    // The grid is counted over sourceSize, the frame's full size, while region above records its
    // rectangle on the sheet. The two differ for a frame that was trimmed, and the cells are laid
    // out in the full size.
    const std::int32_t rows = countTiles(frame->sourceSize->y, size->y, spacing->y);
    const std::int32_t columns = countTiles(frame->sourceSize->x, size->x, spacing->x);
    // One pooled rectangle is set again for every cell and given back after the loop. Its
    // coordinates are relative to the frame, not to the graphic.
    GxRect* cell = GxRect::get();
    for (std::int32_t r = 0; r < rows; ++r)
    {
        for (std::int32_t c = 0; c < columns; ++c)
        {
            cell->set(c * spacedWidth, r * spacedHeight, size->x, size->y);
            tiles->pushFrame(frame->subFrameTo(*cell));
        }
    }
    cell->put();
    tiles->numRows = rows;
    tiles->numCols = columns;
    return tiles;
}

std::shared_ptr<GxTileFrames> GxTileFrames::fromFrames(const std::vector<std::shared_ptr<GxFrame>>& list)
{
    if (list.empty() || !list.front())
        return nullptr;
    const std::shared_ptr<GxFrame>& first = list.front();
    auto graphic = first->get_parent();
    if (!graphic)
        return nullptr;
    // A grid has one graphic and one tile size, so a single null frame, foreign graphic or
    // differing source size rejects the whole list.
    for (const auto& frame : list)
        if (!frame || frame->get_parent() != graphic ||
            !samePoint(*frame->sourceSize, first->sourceSize->x, first->sourceSize->y))
            return nullptr;
    // The same list again (an animation set up once per state) shares the first collection.
    for (const auto& collection : graphic->getFramesCollections(GxFrameCollectionType::TILES))
    {
        auto tiles = std::dynamic_pointer_cast<GxTileFrames>(collection);
        // The vectors are compared by pointer and in order, so the same frames in another sequence
        // make a separate collection. The _fromFrames test keeps grids cut by the other creators
        // out of this sharing.
        if (tiles && tiles->_fromFrames && tiles->frames == list)
            return tiles;
    }
    auto tiles = GxFramesCollection::create<GxTileFrames>(graphic);
    tiles->_fromFrames = true;
    // The frames stay the source collection's; destroying this one leaves them alone.
    tiles->_ownsFrames = false;
    // Neither region nor atlasFrame is set for such a list, which makes equals return false for
    // it; a search for a cut grid therefore does not pick it up.
    tiles->tileSize = GxPoint::get(first->sourceSize->x, first->sourceSize->y);
    tiles->tileSpacing = GxPoint::get(0, 0);
    tiles->numCols = static_cast<std::int32_t>(list.size());
    tiles->numRows = 1;
    for (const auto& frame : list)
    {
        tiles->frames.push_back(frame);
        // When two frames carry the same name, the hash keeps the later one, while the frames list
        // keeps both.
        if (frame->name)
            tiles->framesHash[*frame->name] = frame;
    }
    return tiles;
}

std::shared_ptr<GxTileFrames> GxTileFrames::fromAtlasByPrefix(const GxAtlasFrames& atlas, const std::string& prefix)
{
    std::vector<std::shared_ptr<GxFrame>> found;
    for (const auto& frame : atlas.frames)
        if (frame && frame->name && frame->name->starts_with(prefix))
            found.push_back(frame);
    if (found.empty())
        return nullptr;
    const std::string& firstName = *found.front()->name;
    // The suffix starts at the first dot after the prefix. For prefix "walk_" and name
    // "walk_12.png" the dot is at 7 of 11 characters, so sort receives 5 and 4, the lengths on
    // either side of "12". The suffix length is measured on the first match only and used for the
    // whole list, so the names should share an ending of the same length.
    const std::size_t dot = firstName.find('.', prefix.size());
    const std::size_t suffixLength = dot == std::string::npos ? 0 : firstName.size() - dot;
    GxFrame::sort(found, static_cast<std::int32_t>(prefix.size()), static_cast<std::int32_t>(suffixLength));
    return fromFrames(found);
}

std::shared_ptr<GxTileFrames> GxTileFrames::fromBitmapAddSpacesAndBorders(const GxImageSource& source,
                                                                          const GxPoint& size, const GxPoint* spacing,
                                                                          const GxPoint* tileBorder, const GxRect* area)
{
    auto graphic = GxG::bitmap->add(source, false);
    if (!graphic || !graphic->bitmap)
        return nullptr;
    const std::string key = keyWithSpacesAndBorders(graphic->key, &size, spacing, tileBorder, area);
    // The prepared bitmap is looked up only when the source graphic has a key of its own;
    // otherwise it is built again.
    std::shared_ptr<GxGraphic> prepared = graphic->key ? GxG::bitmap->get(key) : nullptr;
    if (!prepared)
        prepared = GxG::bitmap->add(
            GxBitmapDataUtil::addSpacesAndBorders(*graphic->bitmap, &size, spacing, tileBorder, area), false, key);
    const double borderX = tileBorder != nullptr ? 2.0 * core::toInt32(tileBorder->x) : 0;
    const double borderY = tileBorder != nullptr ? 2.0 * core::toInt32(tileBorder->y) : 0;
    // Tiles are first cut with their border included: size 16 and border 1 give cells of 18. The
    // area was already applied while preparing the bitmap, so the whole prepared image is cut.
    // Fresh points are passed because fromGraphic uses up its arguments, while size and spacing
    // are only read here.
    auto tiles = fromGraphic(prepared, GxPoint::get(size.x + borderX, size.y + borderY), nullptr, copyOf(spacing));
    if (!tiles || tileBorder == nullptr)
        return tiles;
    // Takes the border off again, so cells of 18 with border 1 end as tiles of 16. The cast holds
    // because addBorder of this class returns a GxTileFrames or nullptr.
    return std::static_pointer_cast<GxTileFrames>(tiles->addBorder(GxPoint::weak(tileBorder->x, tileBorder->y)));
}

std::shared_ptr<GxTileFrames> GxTileFrames::fromFrameAddSpacesAndBorders(GxFrame& frame, const GxPoint& size,
                                                                         const GxPoint* spacing,
                                                                         const GxPoint* tileBorder)
{
    return fromBitmapAddSpacesAndBorders(GxImageSource(frame.paint()), size, spacing, tileBorder);
}

std::shared_ptr<GxTileFrames> GxTileFrames::combineTileSets(const std::vector<GxImageSource>& sources,
                                                            const GxPoint& size, const GxPoint* spacing,
                                                            const GxPoint* tileBorder)
{
    std::vector<std::shared_ptr<GxTileFrames>> sets;
    // Sources that do not resolve are skipped. Each remaining one is cut without spacing and gets
    // its own size point, since fromGraphic uses it up; spacing and tileBorder apply only to the
    // combined bitmap.
    for (const auto& source : sources)
        if (auto graphic = GxG::bitmap->add(source, false))
            if (auto tiles = fromGraphic(graphic, GxPoint::get(size.x, size.y)))
                sets.push_back(tiles);
    return combineTileFrames(sets, spacing, tileBorder);
}

std::shared_ptr<GxTileFrames> GxTileFrames::combineTileFrames(const std::vector<std::shared_ptr<GxTileFrames>>& sets,
                                                              const GxPoint* spacing, const GxPoint* tileBorder)
{
    std::vector<std::shared_ptr<GxFrame>> tilesIn;
    for (const auto& set : sets)
        if (set)
            for (const auto& frame : set->frames)
                if (frame)
                    tilesIn.push_back(frame);
    if (tilesIn.empty())
        return nullptr;
    const std::int32_t tileWidth = core::toInt32(tilesIn.front()->sourceSize->x);
    const std::int32_t tileHeight = core::toInt32(tilesIn.front()->sourceSize->y);
    // Tiles of another size would paint over their neighbours.
    for (const auto& frame : tilesIn)
        if (core::toInt32(frame->sourceSize->x) != tileWidth || core::toInt32(frame->sourceSize->y) != tileHeight)
            return nullptr;
    const auto tileCount = static_cast<std::int64_t>(tilesIn.size());
    const std::int32_t spaceX = spacing != nullptr ? core::toInt32(spacing->x) : 0;
    const std::int32_t spaceY = spacing != nullptr ? core::toInt32(spacing->y) : 0;
    const std::int32_t borderX = tileBorder != nullptr ? core::toInt32(tileBorder->x) : 0;
    const std::int32_t borderY = tileBorder != nullptr ? core::toInt32(tileBorder->y) : 0;
    const std::int64_t cellWidth = tileWidth + 2 * borderX;
    const std::int64_t cellHeight = tileHeight + 2 * borderY;
    if (cellWidth <= 0 || cellHeight <= 0)
        return nullptr;
    const std::int64_t area = tileCount * cellWidth * cellHeight;
    // At least one column: a single tile wider than tall would give none, and a division by zero below.
    const std::int64_t columns = std::max<std::int64_t>(
        1, static_cast<std::int64_t>(std::sqrt(static_cast<double>(area)) / static_cast<double>(cellWidth)));
    // Integer division rounded up, so a partly filled last row still counts: (3240 + 972 - 1) /
    // 972 = 4 rows for the ten tiles, leaving two cells without a frame.
    const std::int64_t rows = (area + cellWidth * columns * cellHeight - 1) / (cellWidth * columns * cellHeight);
    // Spacing lies between cells only, not at the outer edge. With spacing 2 the example is 3 * 18
    // + 2 * 2 = 58 wide and 4 * 18 + 3 * 2 = 78 high.
    const auto width = static_cast<std::int32_t>(columns * cellWidth + (columns - 1) * spaceX);
    const auto height = static_cast<std::int32_t>(rows * cellHeight + (rows - 1) * spaceY);
    auto bitmap = std::make_shared<kit::BitmapData>(width, height, true, 0);
    auto graphic = GxG::bitmap->add(bitmap);
    auto tiles = GxFramesCollection::create<GxTileFrames>(graphic);
    tiles->region = GxRect::get(0, 0, width, height);
    tiles->tileSize = GxPoint::get(tileWidth, tileHeight);
    tiles->tileSpacing = GxPoint::get(spaceX, spaceY);
    tiles->numCols = static_cast<std::int32_t>(columns);
    tiles->numRows = static_cast<std::int32_t>(rows);
    // Painting starts inside the first cell's border, so each tile leaves room around it for the
    // pixels that copyBorderPixels fills in later.
    kit::Point at{static_cast<double>(borderX), static_cast<double>(borderY)};
    for (const auto& frame : tilesIn)
    {
        frame->paint(bitmap, &at, true);
        // The rectangle has the full tile size and the offset is zero, so even a tile whose source
        // frame was trimmed is untrimmed in the new bitmap.
        tiles->addAtlasFrame(GxRect::get(at.x, at.y, tileWidth, tileHeight), GxPoint::get(tileWidth, tileHeight),
                             GxPoint::get(0, 0));
        at.x += static_cast<double>(cellWidth + spaceX);
        // In the example x runs through 1, 21 and 41; the next value, 61, is past the width of 58
        // and starts a new row at x = 1, 20 pixels further down.
        if (at.x >= width)
        {
            at.x = borderX;
            at.y += static_cast<double>(cellHeight + spaceY);
        }
    }
    // Has to follow the loop, because the borders are copied from tile pixels that must already be
    // painted.
    GxBitmapDataUtil::copyBorderPixels(*bitmap, tileWidth, tileHeight, spaceX, spaceY, borderX, borderY,
                                       static_cast<std::int32_t>(columns), static_cast<std::int32_t>(rows));
    return tiles;
}

std::shared_ptr<GxTileFrames> GxTileFrames::findFrame(const std::shared_ptr<GxGraphic>& graphic, GxPoint* size,
                                                      GxRect* area, const GxFrame* frame, GxPoint* spacing,
                                                      GxPoint* tileBorder)
{
    std::shared_ptr<GxTileFrames> result;
    if (graphic && size != nullptr)
    {
        for (const auto& collection : graphic->getFramesCollections(GxFrameCollectionType::TILES))
        {
            auto tiles = std::dynamic_pointer_cast<GxTileFrames>(collection);
            if (tiles && tiles->equals(*size, area, frame, spacing, tileBorder))
            {
                result = tiles;
                break;
            }
        }
    }
    // Weak arguments are given back only after the search, since equals reads them for every
    // collection, and also when graphic or size is null. The frame is only read and stays with the
    // caller.
    for (GxPoint* p : {size, spacing, tileBorder})
        if (p != nullptr)
            p->putWeak();
    if (area != nullptr)
        area->putWeak();
    return result;
}

std::shared_ptr<GxFrame> GxTileFrames::getByTilePosition(std::int32_t column, std::int32_t row) const
{
    // Computed in 64 bits so that a large row cannot overflow. Only the resulting index is checked
    // against the list, which also gives nullptr for the unfilled cells at the end of a combined
    // grid.
    const std::int64_t index = static_cast<std::int64_t>(row) * numCols + column;
    if (index < 0 || index >= static_cast<std::int64_t>(frames.size()))
        return nullptr;
    return frames[static_cast<std::size_t>(index)];
}

bool GxTileFrames::equals(const GxPoint& size, const GxRect* area, const GxFrame* frame, const GxPoint* spacing,
                          const GxPoint* otherBorder) const
{
    if (region == nullptr && !atlasFrame)
        return false;
    if (tileSize == nullptr || tileSpacing == nullptr || border == nullptr)
        return false;
    // The rectangle to compare comes from the frame if there is one, else from area, else it is
    // the whole graphic at (0, 0), matching what the creators store as region.
    double rx = 0, ry = 0, rw = 0, rh = 0;
    if (frame != nullptr && frame->frame != nullptr)
    {
        rx = frame->frame->x, ry = frame->frame->y, rw = frame->frame->width, rh = frame->frame->height;
    }
    else if (area != nullptr)
    {
        rx = area->x, ry = area->y, rw = area->width, rh = area->height;
    }
    else if (auto graphic = get_parent())
    {
        rw = graphic->width, rh = graphic->height;
    }
    // Compared by identity: a grid cut from a frame does not match a request for the same
    // rectangle without that frame, nor the other way round.
    if (atlasFrame.get() != frame)
        return false;
    if (region == nullptr || !sameRect(*region, rx, ry, rw, rh))
        return false;
    if (!samePoint(*tileSize, size.x, size.y))
        return false;
    if (!samePoint(*tileSpacing, spacing != nullptr ? spacing->x : 0, spacing != nullptr ? spacing->y : 0))
        return false;
    return samePoint(*border, otherBorder != nullptr ? otherBorder->x : 0, otherBorder != nullptr ? otherBorder->y : 0);
}

std::shared_ptr<GxFramesCollection> GxTileFrames::addBorder(GxPoint* extra)
{
    const double extraX = extra != nullptr ? extra->x : 0;
    const double extraY = extra != nullptr ? extra->y : 0;
    if (extra != nullptr)
        extra->putWeak();
    auto graphic = get_parent();
    if (!graphic || tileSize == nullptr)
        return nullptr;
    GxPoint* combined = GxPoint::get(border->x + extraX, border->y + extraY);
    // A border is taken from both sides, hence twice the extra: a tile of 18 with an extra of 1
    // becomes 16, while the stored border grows by 1.
    GxPoint* reduced = GxPoint::get(tileSize->x - 2 * extraX, tileSize->y - 2 * extraY);
    if (auto found = findFrame(graphic, reduced, region, atlasFrame.get(), tileSpacing, combined))
    {
        reduced->put();
        combined->put();
        return found;
    }
    auto tiles = GxFramesCollection::create<GxTileFrames>(graphic, combined);
    // Region and spacing are copied, not shared, because each collection puts its own back to the
    // pool in releaseFields.
    tiles->region = region != nullptr ? GxRect::get(region->x, region->y, region->width, region->height) : nullptr;
    tiles->atlasFrame = atlasFrame;
    tiles->tileSize = reduced;
    tiles->tileSpacing =
        GxPoint::get(tileSpacing != nullptr ? tileSpacing->x : 0, tileSpacing != nullptr ? tileSpacing->y : 0);
    // The grid keeps its shape, so getByTilePosition works on the result too.
    tiles->numRows = numRows;
    tiles->numCols = numCols;
    GxPoint* step = GxPoint::get(extraX, extraY);
    // The source frames stay unchanged; the new collection receives the frames that setBorderTo
    // returns, in the same order.
    for (const auto& frame : frames)
        if (frame)
            tiles->pushFrame(frame->setBorderTo(*step));
    step->put();
    return tiles;
}

void GxTileFrames::destroy()
{
    // A repeated call must stop here, before the base class and the pooled fields are released a
    // second time.
    if (isDestroyed())
        return;
    GxFramesCollection::destroy();
    releaseFields();
}
