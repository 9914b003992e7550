/*
 * Finds overlapping objects by filing them into a tree of rectangles, each split into four
 * quadrants on demand, and then testing only objects that share a node. The order of calls
 * matters: recycle() or the constructor sets the area, load() files the objects and keeps the
 * callbacks, execute() tests and reports the pairs, and destroy() hands the tree and its list
 * nodes back for reuse. Quadrants work with the current object, its edges, the chosen list and the
 * smallest size as set by the root's calls, without being passed them.
 */
#include "gx/system/GxQuadTree.h"

#include "gx/GxObject.h"
#include "gx/group/GxTypedGroup.h"
#include "gx/math/GxPoint.h"
#include "gx/system/GxLinkedList.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// The object behind a member that is no group, or nullptr for a plain GxBasic.
GxObject* asObject(GxBasic* basic)
{
    // Members of other engine types are skipped without the cost of a cast; the cast below still
    // gives nullptr when the member is no GxObject.
    if (basic == nullptr || (basic->engineType != 1 && basic->engineType != 3))
        return nullptr;
    return dynamic_cast<GxObject*>(basic);
}

// Adds an object at the end of a list. A fresh list is a single node without an object, so the
// first object fills that node and only later ones need a new node. Tail is a reference, so the
// caller's tail pointer moves along.
void appendTo(GxLinkedList*& tail, GxObject* object)
{
    if (tail->object != nullptr)
    {
        GxLinkedList* node = GxLinkedList::recycle();
        tail->next = node;
        tail = node;
    }
    tail->object = object;
}
} // namespace

GxQuadTree::GxQuadTree(double treeX, double treeY, double treeWidth, double treeHeight, GxQuadTree* parent)
{
    reset(treeX, treeY, treeWidth, treeHeight, parent);
}

GxQuadTree* GxQuadTree::recycle(double treeX, double treeY, double treeWidth, double treeHeight, GxQuadTree* parent)
{
    if (_cachedTreesHead == nullptr)
        return new GxQuadTree(treeX, treeY, treeWidth, treeHeight, parent);
    GxQuadTree* tree = _cachedTreesHead;
    // While a tree waits on the free list, next links it to the one below; reset() then renews the
    // other fields for the new area.
    _cachedTreesHead = tree->next;
    --_NUM_CACHED_QUAD_TREES;
    tree->reset(treeX, treeY, treeWidth, treeHeight, parent);
    return tree;
}

void GxQuadTree::clearCache()
{
    // Trees on the free list belong to nobody else, so they can be freed here.
    GxQuadTree* tree = _cachedTreesHead;
    while (tree != nullptr)
    {
        // Read before the delete, since the link is gone with the tree.
        GxQuadTree* following = tree->next;
        delete tree;
        tree = following;
    }
    _cachedTreesHead = nullptr;
    _NUM_CACHED_QUAD_TREES = 0;
}

void GxQuadTree::copyList(GxLinkedList* from, GxLinkedList*& tail)
{
    // An empty list still has its one node, so a null object in the first node marks it as empty.
    if (from == nullptr || from->object == nullptr)
        return;
    // Only the object pointers are copied. Each tree needs nodes of its own, because destroy()
    // gives back its whole lists.
    for (GxLinkedList* node = from; node != nullptr; node = node->next)
        appendTo(tail, node->object);
}

void GxQuadTree::reset(double treeX, double treeY, double treeWidth, double treeHeight, GxQuadTree* parent)
{
    exists = true;
    x = treeX;
    y = treeY;
    width = treeWidth;
    height = treeHeight;
    // Head and tail start on the same empty node, so a head is non-null from here until destroy().
    _headA = _tailA = GxLinkedList::recycle();
    _headB = _tailB = GxLinkedList::recycle();
    if (parent != nullptr)
    {
        // The objects filed so far in the parent itself cover its whole area, and so this quadrant
        // too; without the copy they would miss objects filed only here.
        copyList(parent->_headA, _tailA);
        copyList(parent->_headB, _tailB);
    }
    else if (divisions < 1)
    {
        // No division at all: the limit of an ever larger smallest size.
        _min = std::numeric_limits<std::int32_t>::max();
    }
    else
    {
        // Only a root computes the smallest size; quadrants use the root's. With an area of 800 by
        // 600 and 6 divisions it is floor(1400 / 12) = 116. The comparison below keeps the
        // conversion to an integer within range.
        const double m = std::floor((width + height) / (2 * divisions));
        _min = m >= static_cast<double>(std::numeric_limits<std::int32_t>::max())
                   ? std::numeric_limits<std::int32_t>::max()
                   : static_cast<std::int32_t>(m);
    }
    // One side above the limit is enough. With a limit of 116, a 200 by 150 node can still be
    // split, but its 100 by 75 quadrants can't.
    _canSubdivide = width > _min || height > _min;
    // Quadrants are made when an object first needs them, so empty regions cost nothing.
    _northWestTree = _northEastTree = _southEastTree = _southWestTree = nullptr;
    _leftEdge = x;
    _rightEdge = x + width;
    _halfWidth = width * 0.5;
    _midpointX = _leftEdge + _halfWidth;
    _topEdge = y;
    _bottomEdge = y + height;
    _halfHeight = height * 0.5;
    _midpointY = _topEdge + _halfHeight;
}

void GxQuadTree::load(GxBasic* objectOrGroup1, GxBasic* objectOrGroup2, NotifyCallback notifyCallback,
                      ProcessCallback processCallback)
{
    // With no second argument the objects of list A are tested among themselves; otherwise each
    // object of A is tested against those of B.
    add(objectOrGroup1, A_LIST);
    if (objectOrGroup2 != nullptr)
    {
        add(objectOrGroup2, B_LIST);
        _useBothLists = true;
    }
    else
        _useBothLists = false;
    _notifyCallback = std::move(notifyCallback);
    _processingCallback = std::move(processCallback);
}

void GxQuadTree::add(GxBasic* objectOrGroup, std::int32_t list)
{
    _list = list;
    // Groups are opened recursively, so nested groups end up as single objects in the same list.
    // Members that don't exist are left out along with everything inside them.
    if (IGxTypedGroup* group = GxTypedGroup<GxBasic>::resolveGroup(objectOrGroup))
    {
        const std::int32_t length = group->get_length();
        for (std::int32_t i = 0; i < length; ++i)
        {
            GxBasic* member = group->memberAt(i);
            if (member != nullptr && member->exists)
                add(member, list);
        }
        return;
    }
    GxObject* object = asObject(objectOrGroup);
    if (object == nullptr)
        return;
    _object = object;
    if (object->exists && object->allowCollisions != 0)
    {
        // The edges are taken once here and used all the way down the tree. Filing goes by the
        // present position only; the movement since the last step comes in later, in
        // overlapNode().
        _objectLeftEdge = object->x;
        _objectTopEdge = object->y;
        _objectRightEdge = object->x + object->get_width();
        _objectBottomEdge = object->y + object->get_height();
        addObject();
    }
}

GxQuadTree* GxQuadTree::quadrant(GxQuadTree*& field, double areaX, double areaY)
{
    // Field is a reference to the parent's own pointer, so the new quadrant is stored there and
    // found again next time. Passing this as parent makes reset() copy the lists.
    if (field == nullptr)
        field = recycle(areaX, areaY, _halfWidth, _halfHeight, this);
    return field;
}

void GxQuadTree::addObject()
{
    const double l = _objectLeftEdge, t = _objectTopEdge, r = _objectRightEdge, b = _objectBottomEdge;
    GxQuadTree* node = this;
    // Descends while the object fits one quadrant whole, instead of recursing.
    while (true)
    {
        // The descent ends at a node too small to split or one the object covers entirely, as
        // going deeper would sort nothing further.
        if (!node->_canSubdivide || (node->_leftEdge >= l && node->_rightEdge <= r && node->_topEdge >= t &&
                                     node->_bottomEdge <= b))
        {
            node->addToList();
            return;
        }
        // These comparisons are strict, so an object that ends exactly on a midpoint falls through
        // to the overlap tests below, which then pick just the quadrants it really enters.
        if (l > node->_leftEdge && r < node->_midpointX)
        {
            if (t > node->_topEdge && b < node->_midpointY)
            {
                node = node->quadrant(node->_northWestTree, node->_leftEdge, node->_topEdge);
                continue;
            }
            if (t > node->_midpointY && b < node->_bottomEdge)
            {
                node = node->quadrant(node->_southWestTree, node->_leftEdge, node->_midpointY);
                continue;
            }
        }
        if (l > node->_midpointX && r < node->_rightEdge)
        {
            if (t > node->_topEdge && b < node->_midpointY)
            {
                node = node->quadrant(node->_northEastTree, node->_midpointX, node->_topEdge);
                continue;
            }
            if (t > node->_midpointY && b < node->_bottomEdge)
            {
                node = node->quadrant(node->_southEastTree, node->_midpointX, node->_midpointY);
                continue;
            }
        }
        // Straddling a midpoint: every quadrant it overlaps gets it; touching an edge does not count.
        if (r > node->_leftEdge && l < node->_midpointX && b > node->_topEdge && t < node->_midpointY)
            node->quadrant(node->_northWestTree, node->_leftEdge, node->_topEdge)->addObject();
        // In a node from 0 to 100 on both axes, an object spanning 40 to 60 across and 10 to 20
        // down is filed in both northern quadrants. One that overlaps no quadrant at all is
        // dropped.
        if (r > node->_midpointX && l < node->_rightEdge && b > node->_topEdge && t < node->_midpointY)
            node->quadrant(node->_northEastTree, node->_midpointX, node->_topEdge)->addObject();
        if (r > node->_midpointX && l < node->_rightEdge && b > node->_midpointY && t < node->_bottomEdge)
            node->quadrant(node->_southEastTree, node->_midpointX, node->_midpointY)->addObject();
        if (r > node->_leftEdge && l < node->_midpointX && b > node->_midpointY && t < node->_bottomEdge)
            node->quadrant(node->_southWestTree, node->_leftEdge, node->_midpointY)->addObject();
        return;
    }
}

void GxQuadTree::addToList()
{
    if (_list == A_LIST)
        appendTo(_tailA, _object);
    else
        appendTo(_tailB, _object);
    // The object covers this node, so existing quadrants must receive it as well. Those made later
    // copy it in reset(), so the order of filing doesn't matter.
    if (!_canSubdivide)
        return;
    if (_northWestTree != nullptr)
        _northWestTree->addToList();
    if (_northEastTree != nullptr)
        _northEastTree->addToList();
    if (_southEastTree != nullptr)
        _southEastTree->addToList();
    if (_southWestTree != nullptr)
        _southWestTree->addToList();
}

bool GxQuadTree::execute()
{
    bool overlapProcessed = false;
    if (_headA->object != nullptr)
    {
        for (GxLinkedList* iterator = _headA; iterator != nullptr; iterator = iterator->next)
        {
            _object = iterator->object;
            // Within a single list the search starts after the current object, so a pair in this
            // node is met once and no object meets itself. With two lists it starts at the head of
            // B each time.
            _iterator = _useBothLists ? _headB : iterator->next;
            if (_object != nullptr && _object->exists && _object->allowCollisions > 0 && _iterator != nullptr &&
                _iterator->object != nullptr && overlapNode())
                overlapProcessed = true;
        }
    }
    // Every quadrant runs even after an overlap was found, since its callbacks still have to be
    // called; the flag only collects the result.
    if (_northWestTree != nullptr && _northWestTree->execute())
        overlapProcessed = true;
    if (_northEastTree != nullptr && _northEastTree->execute())
        overlapProcessed = true;
    if (_southEastTree != nullptr && _southEastTree->execute())
        overlapProcessed = true;
    if (_southWestTree != nullptr && _southWestTree->execute())
        overlapProcessed = true;
    return overlapProcessed;
}

bool GxQuadTree::overlapNode()
{
    // Kept locally so that the whole pass uses the same object, even if a callback leads to
    // _object being changed.
    GxObject* const object = _object;
    // The hull covers the object's last and present positions, so fast movers don't slip past each
    // other. With x = 10, last x = 4 and a width of 16 it starts at 4 and is 22 wide, ending at
    // 26, the present right edge.
    _objectHullX = std::min(object->x, object->last->x);
    _objectHullY = std::min(object->y, object->last->y);
    _objectHullWidth = object->get_width() + std::abs(object->x - object->last->x);
    _objectHullHeight = object->get_height() + std::abs(object->y - object->last->y);

    bool overlapProcessed = false;
    while (_iterator != nullptr)
    {
        GxObject* checkObject = _iterator->object;
        // Two lists can hold the same object, so it is kept from being paired with itself.
        // Existence is tested again for each pair because an earlier callback may have changed it.
        if (checkObject != nullptr && checkObject != object && checkObject->exists && checkObject->allowCollisions > 0)
        {
            _checkObjectHullX = std::min(checkObject->x, checkObject->last->x);
            _checkObjectHullY = std::min(checkObject->y, checkObject->last->y);
            _checkObjectHullWidth = checkObject->get_width() + std::abs(checkObject->x - checkObject->last->x);
            _checkObjectHullHeight = checkObject->get_height() + std::abs(checkObject->y - checkObject->last->y);
            // Strict comparisons: hulls that merely touch don't overlap.
            if (_objectHullX + _objectHullWidth > _checkObjectHullX &&
                _objectHullX < _checkObjectHullX + _checkObjectHullWidth &&
                _objectHullY + _objectHullHeight > _checkObjectHullY &&
                _objectHullY < _checkObjectHullY + _checkObjectHullHeight)
            {
                // A processing callback that returns false rejects the pair, which then neither
                // counts as an overlap nor reaches the notify callback. Without a callback every
                // overlapping pair is accepted.
                if (!_processingCallback || _processingCallback(object, checkObject))
                {
                    overlapProcessed = true;
                    if (_notifyCallback)
                        _notifyCallback(object, checkObject);
                }
            }
        }
        // Re-read after the callbacks.
        if (_iterator != nullptr)
            _iterator = _iterator->next;
    }
    return overlapProcessed;
}

void GxQuadTree::destroy()
{
    // A second destroy would put the tree on the free list twice.
    if (!exists)
        return;
    // Destroying the head gives back the whole list, so these nodes must not be used afterwards.
    if (_headA != nullptr)
        _headA->destroy();
    _headA = nullptr;
    if (_headB != nullptr)
        _headB->destroy();
    _headB = nullptr;
    // The tails went back with their heads' lists.
    _tailA = _tailB = nullptr;
    // Each quadrant puts itself on the free list together with its own quadrants, so the pointers
    // are cleared to leave no link to a tree that may be reused elsewhere.
    for (GxQuadTree** child : {&_northWestTree, &_northEastTree, &_southWestTree, &_southEastTree})
    {
        if (*child != nullptr)
            (*child)->destroy();
        *child = nullptr;
    }
    _object = nullptr;
    _processingCallback = nullptr;
    _notifyCallback = nullptr;
    exists = false;
    // From here next belongs to the free list, and the tree may be handed out again by recycle().
    next = _cachedTreesHead;
    _cachedTreesHead = this;
    ++_NUM_CACHED_QUAD_TREES;
    GxRect::destroy();
}
