// The broad phase of overlap queries: objects of one or two lists are filed into a tree of rectangles over
// the world bounds, and objects that share a node are tested for overlap of their swept boxes. Trees and
// their list nodes wait on static free lists between queries. The traversal state is static: one query at a
// time, and no query from inside a query's callbacks.
#pragma once
#include "gx/math/GxRect.h"

#include <cstdint>
#include <functional>

class GxBasic;
class GxLinkedList;
class GxObject;

class GxQuadTree : public GxRect
{
public:
    /// Decides whether an overlapping pair counts (true) or not.
    using ProcessCallback = std::function<bool(GxObject*, GxObject*)>;
    /// Told of every pair that counts.
    using NotifyCallback = std::function<void(GxObject*, GxObject*)>;

    static constexpr std::int32_t A_LIST = 0;
    static constexpr std::int32_t B_LIST = 1;

    GxQuadTree(const GxQuadTree&) = delete;
    GxQuadTree& operator=(const GxQuadTree&) = delete;

    /// A tree over the area, from the free list when it has one, else new; a child copies parent's lists.
    [[nodiscard]] static GxQuadTree* recycle(double treeX, double treeY, double treeWidth, double treeHeight,
                                             GxQuadTree* parent = nullptr);
    /// Frees every tree waiting on the free list.
    static void clearCache();

    /// Makes the tree cover the area, with fresh lists (copies of parent's) and no quadrants.
    void reset(double treeX, double treeY, double treeWidth, double treeHeight, GxQuadTree* parent = nullptr);
    /// Files list A (and list B when given) and keeps the callbacks for execute().
    void load(GxBasic* objectOrGroup1, GxBasic* objectOrGroup2 = nullptr, NotifyCallback notifyCallback = nullptr,
              ProcessCallback processCallback = nullptr);
    /// Files an object, or every existing member of a group (recursively), into the list.
    void add(GxBasic* objectOrGroup, std::int32_t list);
    /// Files _object into this node or the quadrants it lies in.
    void addObject();
    /// Appends _object to this node's list and to every quadrant made before it came.
    void addToList();
    /// Tests the pairs of this node and of every quadrant; true when at least one pair counted.
    bool execute();
    /// Tests _object against the partners from _iterator on; true when at least one pair counted.
    bool overlapNode();
    /// The tree, its quadrants and their list nodes go back to the free lists; a tree already there is left alone.
    void destroy() override;

    /// How finely a root may be divided; must be set (at least 1) before a root is reset.
    static inline std::int32_t divisions = 0;

    bool exists = false;
    bool _canSubdivide = false;
    GxLinkedList* _headA = nullptr;
    GxLinkedList* _tailA = nullptr;
    GxLinkedList* _headB = nullptr;
    GxLinkedList* _tailB = nullptr;
    GxQuadTree* _northWestTree = nullptr;
    GxQuadTree* _northEastTree = nullptr;
    GxQuadTree* _southEastTree = nullptr;
    GxQuadTree* _southWestTree = nullptr;
    double _leftEdge = 0, _rightEdge = 0, _topEdge = 0, _bottomEdge = 0;
    double _halfWidth = 0, _halfHeight = 0;
    double _midpointX = 0, _midpointY = 0;
    /// The following tree on the free list.
    GxQuadTree* next = nullptr;

    static inline std::int32_t _min = 0;
    static inline GxObject* _object = nullptr;
    static inline double _objectLeftEdge = 0, _objectTopEdge = 0, _objectRightEdge = 0, _objectBottomEdge = 0;
    static inline std::int32_t _list = 0;
    static inline bool _useBothLists = false;
    static inline ProcessCallback _processingCallback;
    static inline NotifyCallback _notifyCallback;
    static inline GxLinkedList* _iterator = nullptr;
    static inline double _objectHullX = 0, _objectHullY = 0, _objectHullWidth = 0, _objectHullHeight = 0;
    static inline double _checkObjectHullX = 0, _checkObjectHullY = 0, _checkObjectHullWidth = 0,
                         _checkObjectHullHeight = 0;
    static inline std::int32_t _NUM_CACHED_QUAD_TREES = 0;
    static inline GxQuadTree* _cachedTreesHead = nullptr;

private:
    GxQuadTree(double treeX, double treeY, double treeWidth, double treeHeight, GxQuadTree* parent);

    /// The quadrant in field, made over the area when it is still null.
    GxQuadTree* quadrant(GxQuadTree*& field, double areaX, double areaY);
    static void copyList(GxLinkedList* from, GxLinkedList*& tail);
};
