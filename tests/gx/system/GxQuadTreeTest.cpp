/*
 * Checks how the quadtree files objects and which overlapping pairs it reports, then checks the
 * overlap and collide calls of GxG on whole objects. A tree is used in a fixed order: set the
 * static divisions, recycle a root over an area, load one or two arguments, execute, destroy.
 * Divisions, the minimum size and the pools of trees and list nodes are static, so they outlive a
 * single tree, and the tests set divisions themselves before they recycle a root directly. Several
 * tests read the nodes and pool counters directly to pin down the structure behind the results.
 */
#include "gx/system/GxQuadTree.h"

#include "../ObjectsFixture.h"

#include "gx/GxObject.h"
#include "gx/group/GxTypedGroup.h"
#include "gx/math/GxPoint.h"
#include "gx/system/GxLinkedList.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace
{
class GxQuadTreeTest : public ObjectsFixture
{
protected:
    using Pair = std::pair<GxObject*, GxObject*>;

    /// One overlap query over the area, as the engine's overlap entry makes it.
    bool query(GxBasic* a, GxBasic* b, double size, std::int32_t divisions, bool process = true)
    {
        // Must come before recycle, which works out from it the size below which nodes stop
        // splitting.
        GxQuadTree::divisions = divisions;
        GxQuadTree* root = GxQuadTree::recycle(0, 0, size, size);
        root->load(
            a, b, [this](GxObject* x, GxObject* y) { pairs.emplace_back(x, y); },
            [process](GxObject*, GxObject*) { return process; });
        const bool result = root->execute();
        // Gives the tree back to the pool; the result is taken first because the root must not be
        // used afterwards.
        root->destroy();
        return result;
    }

    // Filled in the order the tree reports and not cleared between queries, so a second query in
    // one test adds to the first. The pointers do not own the objects; the test's shared pointers
    // keep them alive.
    std::vector<Pair> pairs;
};

// With last equal to the position the box has not moved, so the area it is tested over is just the
// box itself.
std::shared_ptr<GxObject> settledBox(double x, double y, double width, double height)
{
    auto object = std::make_shared<GxObject>(x, y, width, height);
    object->last->set(x, y);
    return object;
}

/// The objects in a node's list A, in order.
std::vector<GxObject*> listA(const GxQuadTree* node)
{
    std::vector<GxObject*> out;
    // Nodes without an object are passed over, so a list that holds nothing yields an empty
    // vector.
    for (GxLinkedList* n = node->_headA; n != nullptr; n = n->next)
        if (n->object != nullptr)
            out.push_back(n->object);
    return out;
}
} // namespace

TEST_F(GxQuadTreeTest, TheGameWorldIsAtMostFourLevelsDeep)
{
    GxQuadTree::divisions = 6;
    GxQuadTree* root = GxQuadTree::recycle(-10, -10, 1940, 1100);
    // (1940 + 1100) / (2 * 6) is 253.33, kept as the whole number 253. A node splits while a side
    // is longer than that: widths go 1940, 970, 485, 242.5, and the fourth level stops.
    EXPECT_EQ(GxQuadTree::_min, 253);
    auto tiny = settledBox(0, 0, 1, 1);
    root->load(tiny.get());
    ASSERT_NE(root->_northWestTree, nullptr);
    ASSERT_NE(root->_northWestTree->_northWestTree, nullptr);
    const GxQuadTree* deepest = root->_northWestTree->_northWestTree->_northWestTree;
    ASSERT_NE(deepest, nullptr);
    EXPECT_TRUE(root->_northWestTree->_northWestTree->_canSubdivide) << "485 x 275";
    EXPECT_FALSE(deepest->_canSubdivide) << "242.5 x 137.5";
    EXPECT_EQ(listA(deepest), (std::vector<GxObject*>{tiny.get()}));
    EXPECT_TRUE(listA(root).empty());
    root->destroy();
}

TEST_F(GxQuadTreeTest, FilingFollowsTheQuadrantsAnObjectOverlaps)
{
    GxQuadTree::divisions = 10;
    GxQuadTree* root = GxQuadTree::recycle(0, 0, 100, 100);
    // Spans x 40 to 60 across the midpoint 50 but stays in the top half with y 10 to 20, so only
    // the two northern quadrants are created.
    auto straddling = settledBox(40, 10, 20, 10);
    auto edgeOnly = settledBox(10, 10, 40, 30); // its right edge is the midpoint
    // Spans -5 to 195 both ways and so covers the whole root; such an object is kept in the root's
    // own list instead of being passed down.
    auto cover = settledBox(-5, -5, 200, 200);
    root->load(straddling.get());
    ASSERT_NE(root->_northWestTree, nullptr);
    ASSERT_NE(root->_northEastTree, nullptr);
    EXPECT_EQ(root->_southWestTree, nullptr);
    root->destroy();

    root = GxQuadTree::recycle(0, 0, 100, 100);
    root->load(edgeOnly.get());
    EXPECT_NE(root->_northWestTree, nullptr);
    EXPECT_EQ(root->_northEastTree, nullptr) << "touching the midpoint is no overlap";
    root->destroy();

    root = GxQuadTree::recycle(0, 0, 100, 100);
    root->load(cover.get());
    EXPECT_EQ(listA(root), (std::vector<GxObject*>{cover.get()}));
    root->destroy();
}

// Both boxes span x 190 to 210 across the midpoint 200. The minimum is (400 + 400) / (2 * 2) =
// 200, so the root splits once, both northern nodes hold both boxes, and each node reports the
// pair. A notify callback must therefore cope with repeats.
TEST_F(GxQuadTreeTest, APairInTwoNodesIsReportedTwice)
{
    GxTypedGroup<GxObject> group;
    auto a = group.add(settledBox(190, 10, 20, 10));
    auto b = group.add(settledBox(190, 10, 20, 10));
    EXPECT_TRUE(query(&group, nullptr, 400, 2));
    EXPECT_EQ(GxQuadTree::_min, 200);
    EXPECT_EQ(pairs, (std::vector<Pair>{{a.get(), b.get()}, {a.get(), b.get()}}));
}

TEST_F(GxQuadTreeTest, OneListPairsEachTwoOnceAndNeverItself)
{
    GxTypedGroup<GxObject> group;
    auto a = group.add(settledBox(0, 0, 10, 10));
    auto b = group.add(settledBox(5, 5, 10, 10));
    auto c = group.add(settledBox(8, 8, 10, 10));
    // One division gives a minimum of 400, which the 400-wide root does not exceed, so everything
    // stays in one list and each pair can turn up only once.
    EXPECT_TRUE(query(&group, nullptr, 400, 1));
    EXPECT_EQ(pairs, (std::vector<Pair>{{a.get(), b.get()}, {a.get(), c.get()}, {b.get(), c.get()}}));
}

TEST_F(GxQuadTreeTest, TwoListsNeverTestWithinAList)
{
    GxTypedGroup<GxObject> left, right;
    auto a = left.add(settledBox(0, 0, 10, 10));
    auto b = left.add(settledBox(1, 1, 10, 10));
    // Overlaps neither left box, so it must be missing from the pairs; a and b do overlap each
    // other but share a list.
    right.add(settledBox(50, 50, 10, 10));
    auto d = right.add(settledBox(5, 5, 10, 10));
    EXPECT_TRUE(query(&left, &right, 400, 1));
    EXPECT_EQ(pairs, (std::vector<Pair>{{a.get(), d.get()}, {b.get(), d.get()}}));
}

TEST_F(GxQuadTreeTest, AFastObjectIsTestedOverItsSweptBox)
{
    auto fast = settledBox(100, 0, 10, 10);
    // Having moved from x 0 to 100, the box sweeps 0 to 110 and crosses the standing one at 50 to
    // 60, though it touches it at neither end of the move.
    fast->last->set(0, 0);
    auto standing = settledBox(50, 0, 10, 10);
    EXPECT_TRUE(query(fast.get(), standing.get(), 400, 1));
    EXPECT_EQ(pairs.size(), 1u);
}

TEST_F(GxQuadTreeTest, TheProcessingCallbackDecides)
{
    auto a = settledBox(0, 0, 10, 10);
    auto b = settledBox(5, 5, 10, 10);
    // The boxes do overlap, but a refusal from the processing callback makes the query false and
    // keeps the notify callback from running.
    EXPECT_FALSE(query(a.get(), b.get(), 400, 1, false));
    EXPECT_TRUE(pairs.empty());

    GxQuadTree::divisions = 1;
    GxQuadTree* root = GxQuadTree::recycle(0, 0, 400, 400);
    root->load(a.get(), b.get());
    EXPECT_TRUE(root->execute()) << "no callbacks: any overlap counts";
    root->destroy();
}

TEST_F(GxQuadTreeTest, ObjectsThatDoNotCollideAreLeftOut)
{
    auto a = settledBox(0, 0, 10, 10);
    auto b = settledBox(5, 5, 10, 10);
    b->set_allowCollisions(GxObject::NONE);
    EXPECT_FALSE(query(a.get(), b.get(), 400, 1));
    // Makes b collidable again, so that only exists can rule it out in the next query.
    b->set_solid(true);
    b->set_exists(false);
    EXPECT_FALSE(query(a.get(), b.get(), 400, 1));
}

TEST_F(GxQuadTreeTest, ARepeatedQueryMakesNoNewTrees)
{
    GxTypedGroup<GxObject> group;
    for (int i = 0; i < 20; ++i)
        group.add(settledBox(i * 37.0, i * 11.0, 30, 30));
    (void)query(&group, nullptr, 1000, 6);
    // Read after a first query has filled the pools. A tree or node created by the second query
    // would raise these totals.
    const std::int32_t trees = GxQuadTree::_NUM_CACHED_QUAD_TREES;
    const std::int32_t nodes = GxLinkedList::_NUM_CACHED_GX_LIST;
    (void)query(&group, nullptr, 1000, 6);
    EXPECT_EQ(GxQuadTree::_NUM_CACHED_QUAD_TREES, trees);
    EXPECT_EQ(GxLinkedList::_NUM_CACHED_GX_LIST, nodes);
}

TEST_F(GxQuadTreeTest, ZeroDivisionsKeepEverythingInTheRoot)
{
    auto a = settledBox(0, 0, 10, 10);
    auto b = settledBox(5, 5, 10, 10);
    GxQuadTree::divisions = 0;
    GxQuadTree* root = GxQuadTree::recycle(0, 0, 400, 400);
    EXPECT_FALSE(root->_canSubdivide);
    root->load(a.get(), b.get());
    EXPECT_TRUE(root->execute());
    root->destroy();
    root->destroy(); // a second destroy does not list the tree twice
    // Had the second destroy listed the tree again, these two calls would hand out the same tree
    // to two owners.
    GxQuadTree* again = GxQuadTree::recycle(0, 0, 1, 1);
    GxQuadTree* other = GxQuadTree::recycle(0, 0, 1, 1);
    EXPECT_NE(again, other);
    again->destroy();
    other->destroy();
}

TEST_F(GxQuadTreeTest, ListNodesGoBackFirstNodeOnTop)
{
    GxLinkedList* first = GxLinkedList::recycle();
    GxLinkedList* second = GxLinkedList::recycle();
    first->next = second;
    const std::int32_t before = GxLinkedList::_NUM_CACHED_GX_LIST;
    // Destroying the head returns the whole chain, hence two more nodes in the pool. The head ends
    // on top, so recycling gives back first and then second; destroying it again changes nothing.
    first->destroy();
    EXPECT_EQ(GxLinkedList::_NUM_CACHED_GX_LIST, before + 2);
    EXPECT_EQ(GxLinkedList::_cachedListsHead, first);
    first->destroy();
    EXPECT_EQ(GxLinkedList::_NUM_CACHED_GX_LIST, before + 2);
    EXPECT_EQ(GxLinkedList::recycle(), first);
    EXPECT_EQ(GxLinkedList::recycle(), second);
    first->destroy();
    second->destroy();
}

namespace
{
class GxGOverlapTest : public ObjectsFixture
{
protected:
    void SetUp() override
    {
        ObjectsFixture::SetUp();
        GxG::worldBounds->set(-10, -10, 1940, 1100);
    }
};
} // namespace

TEST_F(GxGOverlapTest, OverlapReportsOnlyTouchingPairsOfTheTwoArguments)
{
    auto a = settledBox(100, 100, 20, 20);
    auto b = settledBox(110, 110, 20, 20);
    auto far = settledBox(900, 900, 20, 20);
    int calls = 0;
    EXPECT_TRUE(GxG::overlap(a.get(), b.get(), [&calls](GxObject*, GxObject*) { ++calls; }));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(GxG::overlap(a.get(), far.get()));
    // The same object twice means "against itself", which a single object never overlaps.
    EXPECT_FALSE(GxG::overlap(a.get(), a.get()));
}

TEST_F(GxGOverlapTest, CollideSeparatesTheOverlappingPair)
{
    auto mover = settledBox(0, 100, 20, 20);
    auto wall = settledBox(25, 100, 20, 20);
    // The wall cannot be pushed, so the mover takes the whole correction: its right edge at 30 is
    // 5 past the wall's left edge at 25, and x goes from 10 back to 5.
    wall->set_immovable(true);
    mover->last->set(0, 100);
    mover->x = 10; // moved 10 to the right this step, 5 into the wall
    EXPECT_TRUE(GxG::collide(mover.get(), wall.get()));
    EXPECT_DOUBLE_EQ(mover->x, 5);
    EXPECT_DOUBLE_EQ(wall->x, 25);
}
