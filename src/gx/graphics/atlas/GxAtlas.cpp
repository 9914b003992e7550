/*
 * Turns images into filled cells of a tree, pixels in one bitmap and frames of one graphic.
 * addNode picks a route from the state of the root: a first insertion, a search for a free cell,
 * or growth. Each route ends in divideNode, which cuts a cell, enlarges the bitmap to the root's
 * size, draws the image and records the cell under its key. Growth puts the old tree under a new
 * root, so cells already placed keep their coordinates. The frames and the LibGDX text are both
 * worked out from the cells, and batches are sorted before they take the same path.
 */
#include "gx/graphics/atlas/GxAtlas.h"

#include "gx/GxG.h"
#include "gx/graphics/GxGraphic.h"
#include "gx/graphics/atlas/GxNode.h"
#include "gx/graphics/frames/GxAtlasFrames.h"
#include "gx/graphics/frames/GxTileFrames.h"
#include "gx/math/GxMatrix.h"
#include "gx/math/GxPoint.h"
#include "gx/math/GxRect.h"
#include "gx/system/GxAssets.h"
#include "gx/system/frontEnds/BitmapFrontEnd.h"
#include "gx/system/frontEnds/SignalFrontEnd.h"
#include "gx/util/GxBitmapDataUtil.h"

#include "kit/BitmapData.h"

#include "core/Delegate.h"
#include "core/Number.h"

#include <algorithm>
#include <limits>

namespace
{
constexpr std::int32_t DEFAULT_MIN_SIZE = 128;
constexpr std::int32_t DEFAULT_MAX_SIZE = 1024;

// Widened to 64 bits before multiplying, because the product of two 32-bit sides can pass the
// 32-bit range.
std::int64_t areaOf(const GxNode& node)
{
    return static_cast<std::int64_t>(node.get_width()) * node.get_height();
}
} // namespace

GxAtlas::GxAtlas(std::string atlasName, bool makePowerOfTwo, std::int32_t atlasBorder, bool rotate,
                 const GxPoint* minSize, const GxPoint* maxSize)
    : name(std::move(atlasName)), border(atlasBorder)
{
    // There is no root yet, so the setters called here only store their values: get_width and
    // get_height return 0 and nothing is expanded. initRoot comes after them because it reads the
    // flag and both minimums.
    set_powerOfTwo(makePowerOfTwo);
    const double minX = minSize != nullptr ? minSize->x : DEFAULT_MIN_SIZE;
    const double minY = minSize != nullptr ? minSize->y : DEFAULT_MIN_SIZE;
    const double maxX = maxSize != nullptr ? maxSize->x : DEFAULT_MAX_SIZE;
    const double maxY = maxSize != nullptr ? maxSize->y : DEFAULT_MAX_SIZE;
    set_minWidth(core::toInt32(minX));
    set_minHeight(core::toInt32(minY));
    // A maximum of 0 or less asks for no limit; otherwise a maximum not above the minimum is the minimum.
    set_maxWidth(maxX <= 0 ? 0 : maxX > minX ? core::toInt32(maxX) : _minWidth);
    set_maxHeight(maxY <= 0 ? 0 : maxY > minY ? core::toInt32(maxY) : _minHeight);
    allowRotation = rotate;
    initRoot();
    listen(true);
}

GxAtlas::~GxAtlas()
{
    // The signal holds a delegate bound to this object's address, so it has to be taken out before
    // the object goes away.
    listen(false);
}

void GxAtlas::listen(bool on)
{
    // The flag keeps a second call from adding the listener twice. Without signals it stays
    // unchanged, so a later call can still take effect.
    if (on == _listening || !GxG::signals)
        return;
    // Both branches use the same object and method, so remove names exactly the listener that add
    // registered.
    const auto listener = core::Delegate<void(GxState*)>::bind(this, &GxAtlas::onClear);
    if (on)
        GxG::signals->preStateCreate.add(listener);
    else
        GxG::signals->preStateCreate.remove(listener);
    _listening = on;
}

std::int32_t GxAtlas::getNextPowerOfTwo(double n)
{
    const std::int64_t value = core::toInt32(n);
    // Doubles from 1 until the value is reached, so 100 gives 128, 128 stays 128 and 0 gives 1.
    // The loop stops at 2^30, the largest power of two a std::int32_t can hold, which keeps the
    // final cast in range.
    std::int64_t power = 1;
    while (power < value && power < (std::int64_t{1} << 30))
        power <<= 1;
    return static_cast<std::int32_t>(power);
}

std::shared_ptr<GxNode> GxAtlas::makeNode(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    // The position is measured from the atlas's top left corner, not from the parent cell, so a
    // subtree can be moved under another parent without being rewritten.
    return std::make_shared<GxNode>(GxRect::get(x, y, width, height), this);
}

void GxAtlas::initRoot()
{
    root = makeNode(0, 0, _powerOfTwo ? getNextPowerOfTwo(_minWidth) : _minWidth,
                    _powerOfTwo ? getNextPowerOfTwo(_minHeight) : _minHeight);
}

// Takes 64-bit sizes so that expand can test its sums before narrowing them to 32 bits. Width and
// height are limited separately, and either may be unlimited.
bool GxAtlas::fits(std::int64_t width, std::int64_t height) const
{
    return (_maxWidth <= 0 || width <= _maxWidth) && (_maxHeight <= 0 || height <= _maxHeight);
}

std::shared_ptr<GxNode> GxAtlas::addNode(const GxImageSource& source, const std::optional<std::string>& userKey)
{
    if (!root)
        return nullptr;
    // The key is settled before the bitmap, so a key that is already placed returns its cell
    // without resolving the image again.
    const std::optional<std::string> key = GxAssets::resolveKey(source, userKey);
    if (!key)
        return nullptr;
    if (auto existing = getNode(*key))
        return existing;
    const std::shared_ptr<kit::BitmapData> image = GxAssets::resolveBitmapData(source);
    if (!image)
        return nullptr;
    // No left child means that nothing has been cut from the root yet, so it can still be resized
    // in place to suit the image.
    if (!root->left)
        return insertFirstNodeInRoot(image, *key);
    // An empty right side is what expand needs, since it gives the root a new right child for the
    // image.
    if (!root->right)
        return expand(image, *key);
    if (auto placed = tryInsert(image, *key))
        return placed;
    // The right side is taken and no free cell is big enough. Wrapping the tree gives a root with
    // no right child, without which expand would return nullptr.
    wrapRoot();
    return expand(image, *key);
}

std::shared_ptr<GxNode> GxAtlas::insertFirstNodeInRoot(const std::shared_ptr<kit::BitmapData>& image,
                                                       const std::string& key)
{
    if (root->left)
        return nullptr;
    // The border is added once to each side, so a cell is larger than its image by border at the
    // right and at the bottom.
    const std::int32_t insertWidth = image->get_width() + border;
    const std::int32_t insertHeight = image->get_height() + border;
    std::int32_t rootWidth = _powerOfTwo ? getNextPowerOfTwo(insertWidth) : insertWidth;
    std::int32_t rootHeight = _powerOfTwo ? getNextPowerOfTwo(insertHeight) : insertHeight;
    rootWidth = std::max(_minWidth, rootWidth);
    rootHeight = std::max(_minHeight, rootHeight);
    // The minimum itself need not be a power of two, so the result is rounded again: with a
    // minimum of 100, a 60 pixel side becomes 64, then 100, then 128.
    if (_powerOfTwo)
    {
        rootWidth = getNextPowerOfTwo(rootWidth);
        rootHeight = getNextPowerOfTwo(rootHeight);
    }
    if (!fits(rootWidth, rootHeight))
        return nullptr;
    // Resizing in place is possible only because the root has no children whose sizes would have
    // to agree with it. A size over the maximum has already returned, leaving the root as it was.
    root->set_width(rootWidth);
    root->set_height(rootHeight);
    return divideNode(root, insertWidth, insertHeight, needToDivideHorizontally(*root, insertWidth, insertHeight),
                      image, key);
}

// True when more width than height is left over, so that the larger leftover stays in one
// full-length strip. A 101 x 61 cell in a 128 x 128 node leaves 27 across and 67 down, so the
// answer is false and the strip below, 128 x 67, stays whole.
bool GxAtlas::needToDivideHorizontally(const GxNode& node, std::int32_t insertWidth, std::int32_t insertHeight)
{
    return static_cast<std::int64_t>(node.get_height()) - insertHeight <
           static_cast<std::int64_t>(node.get_width()) - insertWidth;
}

// Walks the tree with its own stack and returns the smallest empty cell that holds the given size,
// or nullptr. A child that is too small is skipped with everything below it, since no cell is
// larger than its parent. Of two equal areas the one met first wins, and left is visited before
// right.
std::shared_ptr<GxNode> GxAtlas::findNodeToInsert(std::int32_t insertWidth, std::int32_t insertHeight) const
{
    // Without a limit every free cell is a candidate (the limited bound would admit none).
    std::int64_t bestArea = _maxWidth > 0 && _maxHeight > 0 ? static_cast<std::int64_t>(_maxWidth) * _maxHeight + 1
                                                            : std::numeric_limits<std::int64_t>::max();
    std::shared_ptr<GxNode> best;
    std::vector<std::shared_ptr<GxNode>> stack;
    std::shared_ptr<GxNode> node = root;
    const auto fitsIn = [insertWidth, insertHeight](const std::shared_ptr<GxNode>& n)
    { return n && n->get_width() >= insertWidth && n->get_height() >= insertHeight; };
    while (node)
    {
        if (node->get_isEmpty() && fitsIn(node) && areaOf(*node) < bestArea)
        {
            best = node;
            bestArea = areaOf(*node);
        }
        const bool leftFits = fitsIn(node->left);
        const bool rightFits = fitsIn(node->right);
        if (leftFits && rightFits)
        {
            // Both branches may hold a candidate, so the right one waits on the stack until the
            // left one has been searched.
            stack.push_back(node->right);
            node = node->left;
        }
        else if (leftFits)
        {
            node = node->left;
        }
        else if (rightFits)
        {
            node = node->right;
        }
        else if (!stack.empty())
        {
            node = stack.back();
            stack.pop_back();
        }
        else
        {
            node = nullptr;
        }
    }
    return best;
}

std::shared_ptr<GxNode> GxAtlas::tryInsert(const std::shared_ptr<kit::BitmapData>& image, const std::string& key)
{
    std::int32_t insertWidth = image->get_width() + border;
    std::int32_t insertHeight = image->get_height() + border;
    std::shared_ptr<GxNode> node = findNodeToInsert(insertWidth, insertHeight);
    bool rotated = false;
    if (allowRotation)
    {
        // Searches again with the sides swapped. The turned place is taken only when its area is
        // strictly smaller or the upright search found nothing, so a tie keeps the image upright.
        std::shared_ptr<GxNode> turned = findNodeToInsert(insertHeight, insertWidth);
        if (turned && (!node || areaOf(*turned) < areaOf(*node)))
        {
            node = turned;
            // From here on the sizes describe the cell as stored: a 30 x 20 image with a border of
            // 1 asks for 21 x 31 instead of 31 x 21.
            std::swap(insertWidth, insertHeight);
            rotated = true;
        }
    }
    if (!node)
        return nullptr;
    return divideNode(node, insertWidth, insertHeight, needToDivideHorizontally(*node, insertWidth, insertHeight),
                      image, key, rotated);
}

// Cuts node in two steps. The first cut gives a strip with the image (left) and the remainder
// (right); the second splits the strip into the cell (left) and what is left of it (right). In a
// 128 x 128 node, a 101 x 61 cell cut without divideHorizontally gives a 128 x 61 strip, a 128 x
// 67 remainder and a 27 x 61 rest. A side that fits exactly leaves that child null. Without a key
// the cell is only a placeholder and no pixels are touched.
std::shared_ptr<GxNode> GxAtlas::divideNode(const std::shared_ptr<GxNode>& node, std::int32_t insertWidth,
                                            std::int32_t insertHeight, bool divideHorizontally,
                                            const std::shared_ptr<kit::BitmapData>& image,
                                            const std::optional<std::string>& key, bool rotated)
{
    if (!node)
        return nullptr;
    const std::int32_t x = node->get_x(), y = node->get_y();
    const std::int32_t nodeWidth = node->get_width(), nodeHeight = node->get_height();
    std::shared_ptr<GxNode> first;
    std::shared_ptr<GxNode> second;
    std::shared_ptr<GxNode> rest;
    if (divideHorizontally)
    {
        first = makeNode(x, y, insertWidth, nodeHeight);
        if (insertWidth < nodeWidth)
            second = makeNode(x + insertWidth, y, nodeWidth - insertWidth, nodeHeight);
        if (insertHeight < nodeHeight)
            rest = makeNode(x, y + insertHeight, insertWidth, nodeHeight - insertHeight);
    }
    else
    {
        first = makeNode(x, y, nodeWidth, insertHeight);
        if (insertHeight < nodeHeight)
            second = makeNode(x, y + insertHeight, nodeWidth, nodeHeight - insertHeight);
        if (insertWidth < nodeWidth)
            rest = makeNode(x + insertWidth, y, nodeWidth - insertWidth, insertHeight);
    }
    auto cell = std::make_shared<GxNode>(GxRect::get(x, y, insertWidth, insertHeight), this, key.has_value(),
                                         key.value_or(""), rotated);
    first->left = cell;
    first->right = rest;
    node->left = first;
    node->right = second;
    if (key && image)
    {
        // Has to come before the drawing: the root may have grown since the last image, and the
        // new cell can lie outside the old bitmap.
        expandBitmapData();
        if (!rotated)
        {
            _bitmapData->copyPixels(*image, image->get_rect(), {static_cast<double>(x), static_cast<double>(y)});
        }
        else
        {
            // Turned a quarter counter-clockwise, so the frame turns it back by +90 and the LibGDX export's
            // "rotate: true" reads back the same way.
            GxMatrix turn;
            turn.rotateByNegative90();
            // The turn about the origin leaves the image above it, from -width to 0, so it is
            // moved down by its own width as well. A 30 x 20 image for the cell at (10, 5) ends up
            // covering x 10 to 30 and y 5 to 35.
            turn.translate(x, y + image->get_width());
            _bitmapData->draw(*image, &turn);
        }
        addNodeToAtlasFrames(cell.get());
        nodes[*key] = cell;
    }
    return cell;
}

// Compares growing to the right with growing downwards, each upright and, when allowed, turned,
// and takes the smallest total area within the limits. For a 128 x 128 root and a 51 x 201 cell,
// right gives 179 x 201 = 35979 and bottom 128 x 329 = 42112, so the atlas grows to the right.
// Returns nullptr, with the tree unchanged, when no variant fits.
std::shared_ptr<GxNode> GxAtlas::expand(const std::shared_ptr<kit::BitmapData>& image, const std::string& key)
{
    if (root->right)
        return nullptr;
    const std::int64_t insertWidth = image->get_width() + border;
    const std::int64_t insertHeight = image->get_height() + border;
    const std::int64_t w = root->get_width(), h = root->get_height();
    struct Size
    {
        std::int64_t width, height;
        [[nodiscard]] std::int64_t area() const { return width * height; }
    };
    Size right{w + insertWidth, std::max(h, insertHeight)};
    Size bottom{std::max(w, insertWidth), h + insertHeight};
    // With rotation off these only copy the upright sizes so the rounding loop can treat all four
    // alike; allowRotation keeps them from being chosen.
    Size rightTurned = allowRotation ? Size{w + insertHeight, std::max(h, insertWidth)} : right;
    Size bottomTurned = allowRotation ? Size{std::max(w, insertHeight), h + insertWidth} : bottom;
    if (_powerOfTwo)
        for (Size* s : {&right, &bottom, &rightTurned, &bottomTurned})
            *s = {getNextPowerOfTwo(static_cast<double>(s->width)), getNextPowerOfTwo(static_cast<double>(s->height))};
    const bool rightPlain = fits(right.width, right.height);
    const bool rightTurn = allowRotation && fits(rightTurned.width, rightTurned.height);
    const bool bottomPlain = fits(bottom.width, bottom.height);
    const bool bottomTurn = allowRotation && fits(bottomTurned.width, bottomTurned.height);
    if (!rightPlain && !rightTurn && !bottomPlain && !bottomTurn)
        return nullptr;
    // Within one direction the turned variant wins if it is strictly smaller, or if it is the only
    // one that fits.
    const bool turnRight = (rightPlain && rightTurn && right.area() > rightTurned.area()) || (!rightPlain && rightTurn);
    if (turnRight)
        right = rightTurned;
    const bool rightAllowed = rightPlain || rightTurn;
    const bool turnBottom =
        (bottomPlain && bottomTurn && bottom.area() > bottomTurned.area()) || (!bottomPlain && bottomTurn);
    if (turnBottom)
        bottom = bottomTurned;
    const bool bottomAllowed = bottomPlain || bottomTurn;
    bool growRight = false;
    if (rightAllowed)
    {
        // A bottom that does not fit counts as one larger than right, so right wins. Equal areas
        // also go to the right.
        const std::int64_t bottomArea = bottomAllowed ? bottom.area() : right.area() + 1;
        growRight = bottomArea >= right.area();
    }
    const bool turned = growRight ? turnRight : turnBottom;
    const auto cellWidth = static_cast<std::int32_t>(turned ? insertHeight : insertWidth);
    const auto cellHeight = static_cast<std::int32_t>(turned ? insertWidth : insertHeight);
    const auto rootWidth = static_cast<std::int32_t>(w);
    const auto rootHeight = static_cast<std::int32_t>(h);
    std::shared_ptr<GxNode> cell;
    if (growRight)
    {
        // Grows in two steps. The first adds just enough room for the cell, so root->right is
        // exactly as wide as the cell and can be divided at once. The second brings the root to
        // the chosen size and returns early unless rounding made that larger: a 51 x 61 cell
        // beside a 128 x 128 root gives 179 x 128 first, then 256 x 128.
        expandRoot(rootWidth + cellWidth, std::max(rootHeight, cellHeight), true);
        cell = divideNode(root->right, cellWidth, cellHeight, true, image, key, turned);
        expandRoot(static_cast<std::int32_t>(right.width), static_cast<std::int32_t>(right.height), false, true);
    }
    else
    {
        expandRoot(std::max(rootWidth, cellWidth), rootHeight + cellHeight, false);
        cell = divideNode(root->right, cellWidth, cellHeight, true, image, key, turned);
        expandRoot(static_cast<std::int32_t>(bottom.width), static_cast<std::int32_t>(bottom.height), false, true);
    }
    return cell;
}

// Builds a larger root and hangs the old one in its top left corner. With decide set, the
// direction of the cut comes from needToDivideHorizontally instead of the argument.
void GxAtlas::expandRoot(std::int32_t newWidth, std::int32_t newHeight, bool divideHorizontally, bool decide)
{
    const std::int32_t oldWidth = root->get_width(), oldHeight = root->get_height();
    if (newWidth <= oldWidth && newHeight <= oldHeight)
        return;
    std::shared_ptr<GxNode> old = root;
    root = makeNode(0, 0, newWidth, newHeight);
    const bool horizontally = decide ? needToDivideHorizontally(*root, oldWidth, oldHeight) : divideHorizontally;
    // Called without a key, this cuts out an unfilled cell of the old root's size. The next line
    // puts the old tree in its place, so that cell never enters nodes.
    divideNode(root, oldWidth, oldHeight, horizontally);
    root->left->left = old;
}

// Adds a level of the same size above the root. The old tree becomes the left child and the right
// side is free for expand.
void GxAtlas::wrapRoot()
{
    std::shared_ptr<GxNode> old = root;
    root = makeNode(0, 0, old->get_width(), old->get_height());
    root->left = old;
}

void GxAtlas::expandBitmapData()
{
    const std::int32_t w = root->get_width(), h = root->get_height();
    if (_bitmapData && _bitmapData->get_width() == w && _bitmapData->get_height() == h)
        return;
    auto grown = std::make_shared<kit::BitmapData>(w, h, true, 0);
    std::shared_ptr<kit::BitmapData> old = _bitmapData;
    // The old pixels go to the same corner, because growth adds space only at the right and the
    // bottom.
    if (old)
        grown->copyPixels(*old, old->get_rect(), {0, 0});
    // The graphic must be given the new bitmap before the check below, or it would still count as
    // a holder of the old one.
    set_bitmapData(grown);
    // Disposed only once no graphic holds it any more (the atlas graphic has just let go of it).
    if (old && !GxGraphic::isBitmapHeld(old.get()))
        old->dispose();
}

std::shared_ptr<GxNode> GxAtlas::getNode(const std::string& key) const
{
    const auto found = nodes.find(key);
    return found == nodes.end() ? nullptr : found->second;
}

std::shared_ptr<GxGraphic> GxAtlas::get_graphic()
{
    if (!_graphic && _bitmapData)
    {
        // Made once and then kept: set_bitmapData passes later bitmaps to this same graphic, so
        // its holders see the atlas grow.
        _graphic = GxG::bitmap->add(_bitmapData, false, name);
        if (_graphic)
            _graphic->persist = _persist;
    }
    return _graphic;
}

std::shared_ptr<GxAtlasFrames> GxAtlas::getAtlasFrames()
{
    auto graphic = get_graphic();
    if (!graphic)
        return nullptr;
    auto frames = graphic->get_atlasFrames();
    if (!frames)
        frames = GxFramesCollection::create<GxAtlasFrames>(graphic);
    // Catches up on images placed before the frames existed. Keys that already have a frame are
    // skipped, so repeated calls add nothing twice.
    for (const auto& [key, node] : nodes)
        addNodeToAtlasFrames(node.get());
    return frames;
}

void GxAtlas::addNodeToAtlasFrames(const GxNode* node)
{
    // Without a graphic or its frames there is nothing to register yet; getAtlasFrames adds the
    // cell later from nodes.
    if (!_graphic || node == nullptr || !node->filled)
        return;
    auto frames = _graphic->get_atlasFrames();
    if (!frames || frames->framesHash.contains(node->key))
        return;
    // Uses the current border, so border has to keep the value it had when the cell was made. A
    // turned 30 x 20 image with a border of 1 has a 21 x 31 cell: the frame area is 20 x 30 and
    // the source size, swapped back, is 30 x 20.
    const double w = node->get_width() - border;
    const double h = node->get_height() - border;
    frames->addAtlasFrame(GxRect::get(node->get_x(), node->get_y(), w, h),
                          node->rotated ? GxPoint::get(h, w) : GxPoint::get(w, h), GxPoint::get(0, 0), node->key,
                          node->rotated ? GxFrameRotation::ROTATION_90 : GxFrameRotation::ROTATION_0);
}

std::shared_ptr<GxTileFrames> GxAtlas::addNodeWithSpacesAndBorders(const GxImageSource& source,
                                                                   const std::optional<std::string>& userKey,
                                                                   const GxPoint& tileSize, const GxPoint* tileSpacing,
                                                                   const GxPoint* tileBorder, const GxRect* region)
{
    std::optional<std::string> key = GxAssets::resolveKey(source, userKey);
    if (!key)
        return nullptr;
    // The layout goes into the key, so the same image cut with another tile size, spacing, border
    // or region is looked up separately.
    key = BitmapFrontEnd::getKeyWithSpacesAndBorders(*key, &tileSize, tileSpacing, tileBorder, region);
    // The tiles are cut at the size with borders, then trimmed; the same on both paths, and on a copy.
    GxPoint* cut = GxPoint::get(tileSize.x, tileSize.y);
    // A border lies on both sides of a tile, hence twice: 16 x 16 tiles with a border of 1 are cut
    // at 18 x 18.
    if (tileBorder != nullptr)
        cut->add(2 * tileBorder->x, 2 * tileBorder->y);
    std::shared_ptr<GxTileFrames> tiles;
    if (auto existing = getNode(*key))
    {
        tiles = existing->getTileFrames(*cut, tileSpacing, tileBorder);
    }
    else if (auto image = GxAssets::resolveBitmapData(source))
    {
        auto prepared = GxBitmapDataUtil::addSpacesAndBorders(*image, &tileSize, tileSpacing, tileBorder, region);
        if (auto node = addNode(prepared, key))
            tiles = node->getTileFrames(*cut, tileSpacing, tileBorder);
    }
    // Given back only here, after both branches that read it. The one early return comes before
    // the point is taken.
    cut->put();
    return tiles;
}

GxAtlas* GxAtlas::addNodes(const std::vector<std::shared_ptr<kit::BitmapData>>& bitmaps,
                           const std::vector<std::string>& keys)
{
    if (bitmaps.size() != keys.size())
        return nullptr;
    // Starts a new queue, so entries still waiting from createQueue or addToQueue are dropped.
    _tempStorage.emplace();
    for (std::size_t i = 0; i < bitmaps.size(); ++i)
        _tempStorage->push_back({GxImageSource(bitmaps[i]), keys[i]});
    addFromAtlasObjects(*_tempStorage);
    return this;
}

void GxAtlas::addFromAtlasObjects(std::vector<QueueEntry>& entries)
{
    // Every entry becomes a bitmap first, so the sorter can read its size whatever the source was.
    for (QueueEntry& entry : entries)
        if (!entry.bmd.bitmap())
            entry.bmd = GxImageSource(GxAssets::resolveBitmapData(entry.bmd));
    // The order of the caller's list is kept because a copy is sorted. The sort is stable, so
    // images of equal size are placed in the order they were queued.
    std::vector<QueueEntry> sorted = entries;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [this](const QueueEntry& a, const QueueEntry& b) { return bitmapSorter(a, b) < 0; });
    // An image that does not fit is passed over and the rest still go in. hasNodeWithName tells
    // afterwards whether a key was placed.
    for (const QueueEntry& entry : sorted)
        (void)addNode(entry.bmd, entry.keyStr);
    // Has to stay last: entries can be the queue itself, and this destroys it.
    _tempStorage.reset();
}

// Negative when a goes first. For a 64 x 64 a and a 100 x 20 b, rotation compares the areas 4096
// and 2000 and puts a first; without rotation the widths 64 and 100 decide and b goes first. An
// entry without a bitmap counts as 0 x 0.
std::int32_t GxAtlas::bitmapSorter(const QueueEntry& a, const QueueEntry& b) const
{
    const auto sizeOf = [](const QueueEntry& e)
    {
        const auto bitmap = e.bmd.bitmap();
        return bitmap ? std::pair<std::int64_t, std::int64_t>(bitmap->get_width(), bitmap->get_height())
                      : std::pair<std::int64_t, std::int64_t>(0, 0);
    };
    const auto [aw, ah] = sizeOf(a);
    const auto [bw, bh] = sizeOf(b);
    std::int64_t order = 0;
    if (allowRotation)
        order = bw * bh - aw * ah;
    else
        order = aw == bw ? bh - ah : bw - aw;
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

GxAtlas& GxAtlas::createQueue()
{
    _tempStorage.emplace();
    return *this;
}

GxAtlas& GxAtlas::addToQueue(const GxImageSource& image, const std::string& key)
{
    if (!_tempStorage)
        _tempStorage.emplace();
    _tempStorage->push_back({image, key});
    return *this;
}

GxAtlas& GxAtlas::generateFromQueue()
{
    if (_tempStorage)
        addFromAtlasObjects(*_tempStorage);
    return *this;
}

std::string GxAtlas::getLibGdxData() const
{
    std::string out = "\n" + name + "\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    // The map is ordered by key, so the regions come out in key order, whatever order they were
    // placed in.
    for (const auto& [key, node] : nodes)
    {
        // The image's own size, as the atlas frames have it: the cell without its border, upright.
        const std::int32_t w = node->get_width() - border;
        const std::int32_t h = node->get_height() - border;
        const std::int32_t a = node->rotated ? h : w;
        const std::int32_t b = node->rotated ? w : h;
        const std::string size = std::to_string(a) + ", " + std::to_string(b);
        out += node->key + "\n";
        out += std::string("  rotate: ") + (node->rotated ? "true" : "false") + "\n";
        out += "  xy: " + std::to_string(node->get_x()) + ", " + std::to_string(node->get_y()) + "\n";
        out += "size: " + size + "\n";
        out += "orig: " + size + "\n";
        out += "  offset: 0, 0\n";
        out += "  index: -1\n";
    }
    return out;
}

void GxAtlas::deleteSubtree(const std::shared_ptr<GxNode>& node)
{
    if (!node)
        return;
    // Children before their parent, without recursion: a tall tree cannot exhaust the stack.
    std::vector<std::pair<std::shared_ptr<GxNode>, bool>> stack{{node, false}};
    while (!stack.empty())
    {
        // Copied rather than referenced, since pop_back would leave a reference dangling. Each
        // node is popped twice: first to queue its children above itself, then, when they are
        // done, to be destroyed.
        auto [current, visited] = stack.back();
        stack.pop_back();
        if (visited)
        {
            current->destroy();
            continue;
        }
        stack.emplace_back(current, true);
        if (current->right)
            stack.emplace_back(current->right, false);
        if (current->left)
            stack.emplace_back(current->left, false);
    }
}

void GxAtlas::clear()
{
    // Cells that callers still hold are destroyed here too. Images waiting in the queue are left
    // alone and can still be placed in the new root.
    deleteSubtree(root);
    initRoot();
    if (_graphic && GxG::bitmap)
        GxG::bitmap->remove(_graphic);
    _bitmapData = nullptr;
    nodes.clear();
    _graphic = nullptr;
}

void GxAtlas::destroy()
{
    _tempStorage.reset();
    deleteSubtree(root);
    // With no root, addNode returns nullptr and the width and height read 0. Every step here copes
    // with what is already gone, so a second call does nothing more.
    root = nullptr;
    // Only the atlas's own graphic: another one may hold the name's key.
    if (_graphic && GxG::bitmap)
        GxG::bitmap->remove(_graphic);
    _graphic = nullptr;
    _bitmapData = nullptr;
    nodes.clear();
    listen(false);
}

void GxAtlas::onClear(GxState*)
{
    if (_persist && (!_graphic || _graphic->get_useCount() > 0))
        return;
    // This ends in listen(false), so the listener is removed from preStateCreate while that signal
    // is calling it.
    destroy();
}

void GxAtlas::set_bitmapData(std::shared_ptr<kit::BitmapData> value)
{
    // A null value clears only the atlas's own reference; the graphic keeps the bitmap it has.
    if (value && _graphic)
        _graphic->set_bitmap(value);
    _bitmapData = std::move(value);
}

bool GxAtlas::set_persist(bool value)
{
    _persist = value;
    if (_graphic)
        _graphic->persist = value;
    return value;
}

std::int32_t GxAtlas::get_width() const
{
    return root ? root->get_width() : 0;
}

std::int32_t GxAtlas::get_height() const
{
    return root ? root->get_height() : 0;
}

std::int32_t GxAtlas::set_width(std::int32_t value)
{
    if (get_width() < value)
    {
        // Rounded before the limit is checked, because the rounded size is the one applied: with a
        // maximum of 1000, a request for 600 becomes 1024 and the root stays as it is.
        if (_powerOfTwo)
            value = getNextPowerOfTwo(value);
        if ((_maxWidth <= 0 || value <= _maxWidth) && root && get_width() < value)
            expandRoot(value, get_height(), false);
    }
    return value;
}

std::int32_t GxAtlas::set_height(std::int32_t value)
{
    if (get_height() < value)
    {
        if (_powerOfTwo)
            value = getNextPowerOfTwo(value);
        if ((_maxHeight <= 0 || value <= _maxHeight) && root && get_height() < value)
            expandRoot(get_width(), value, false);
    }
    return value;
}

std::int32_t GxAtlas::set_minWidth(std::int32_t value)
{
    // A minimum above the maximum is refused, and the return value is the minimum in force. An
    // accepted one also widens a root that is narrower.
    if (_maxWidth <= 0 || value <= _maxWidth)
    {
        _minWidth = value;
        if (get_width() < value)
            set_width(value);
    }
    return _minWidth;
}

std::int32_t GxAtlas::set_minHeight(std::int32_t value)
{
    if (_maxHeight <= 0 || value <= _maxHeight)
    {
        _minHeight = value;
        if (get_height() < value)
            set_height(value);
    }
    return _minHeight;
}

std::int32_t GxAtlas::set_maxWidth(std::int32_t value)
{
    // A limit below the minimum or the root's present width is refused, since cells may already
    // use that space. The caller sees the limit in force in the return value.
    if (value <= 0 || (value >= _minWidth && (!root || value >= get_width())))
        _maxWidth = value;
    return _maxWidth;
}

std::int32_t GxAtlas::set_maxHeight(std::int32_t value)
{
    if (value <= 0 || (value >= _minHeight && (!root || value >= get_height())))
        _maxHeight = value;
    return _maxHeight;
}

bool GxAtlas::set_powerOfTwo(bool value)
{
    // Only switching the flag on with a root present needs work. Switching it off leaves the size
    // as it is and just stops later rounding.
    if (value != _powerOfTwo && value && root)
    {
        const std::int32_t w = root->get_width(), h = root->get_height();
        const std::int32_t pw = getNextPowerOfTwo(w), ph = getNextPowerOfTwo(h);
        if (pw != w || ph != h)
        {
            if ((_maxWidth > 0 && pw > _maxWidth) || (_maxHeight > 0 && ph > _maxHeight))
                return false;
            std::shared_ptr<GxNode> old = root;
            root = makeNode(0, 0, pw, ph);
            // A root with nothing cut from it is simply replaced by the larger one. Otherwise the
            // old tree is hung in the corner as in expandRoot, so its cells keep their places.
            if (old->left)
            {
                divideNode(root, w, h, needToDivideHorizontally(*root, w, h));
                root->left->left = old;
            }
        }
    }
    _powerOfTwo = value;
    return value;
}
