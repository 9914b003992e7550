/*
 * Drives a path that steers an object through a list of nodes and checks what it writes to that
 * object. An update sets the velocity and, on arrival, places the object on the node; the
 * fixture's move does the travelling in between. Arrival means being closer than one step, speed
 * times elapsed, so tests either take small steps and watch the velocity or use a huge speed to
 * arrive once per update. Later tests cover list ownership, node pooling and the immovable flag,
 * which the path borrows for the length of a run.
 */
#include "gx/util/GxPath.h"

#include "gx/GxObject.h"
#include "gx/math/GxPoint.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
class GxPathTest : public ::testing::Test
{
protected:
    // With no width or height the centre and the top-left corner coincide, so positions equal node
    // coordinates whatever autoCenter says.
    void SetUp() override { object = std::make_shared<GxObject>(0, 0, 0, 0); }

    /// A path over fresh pooled nodes at the given places, steering the fixture's object.
    std::shared_ptr<GxPath> pathThrough(const std::vector<std::pair<double, double>>& places)
    {
        auto path = std::make_shared<GxPath>();
        for (const auto& [px, py] : places)
            path->add(px, py);
        // The path refers to the object weakly; the fixture's shared_ptr is what keeps it alive
        // during a test.
        path->object = object;
        return path;
    }

    /// The object's own motion step, as its update would integrate it.
    void move(double elapsed)
    {
        object->setPosition(object->x + object->velocity->x * elapsed, object->y + object->velocity->y * elapsed);
    }

    std::shared_ptr<GxObject> object;
};

// The list holds bare pointers, so the points must outlive the paths that still read them.
std::shared_ptr<GxPointList> listOf(const std::vector<GxPoint*>& points)
{
    return std::make_shared<GxPointList>(points);
}
} // namespace

TEST_F(GxPathTest, ForwardPathIsSteeredNodeByNodeAndEndsStill)
{
    auto path = pathThrough({{10, 0}, {10, 10}, {20, 10}});
    int completions = 0;
    path->onComplete = [&completions](GxPath&) { ++completions; };
    path->start(nullptr, 100);
    // 5 pixels a frame: each node is reached in the frame after the one that ends exactly on it, since a
    // distance equal to the step is not an arrival.
    std::vector<std::string> headings;
    int frames = 0;
    // Frames 1 and 2 take x from 0 to 5 and then 10; frame 3 finds distance 0, switches to the
    // second node and heads down. Two frames for each of three legs plus the final arrival make 7.
    // The cap of 20 ends the loop should the path never finish.
    while (path->active && frames < 20)
    {
        path->update(0.05);
        if (frames == 0)
        {
            EXPECT_TRUE(object->immovable) << "the path takes the object over";
        }
        headings.push_back(std::to_string(static_cast<int>(object->velocity->x)) + "," +
                           std::to_string(static_cast<int>(object->velocity->y)));
        move(0.05);
        ++frames;
    }
    EXPECT_EQ(frames, 7);
    EXPECT_EQ(headings, (std::vector<std::string>{"100,0", "100,0", "0,100", "0,100", "100,0", "100,0", "0,0"}));
    EXPECT_EQ(path->nodeIndex, 2);
    EXPECT_TRUE(path->finished);
    EXPECT_EQ(completions, 1);
    EXPECT_DOUBLE_EQ(object->x, 20);
    EXPECT_DOUBLE_EQ(object->y, 10);
    EXPECT_FALSE(object->immovable) << "its own flag is back";
}

TEST_F(GxPathTest, ModesTravelInTheirOrder)
{
    // A speed so high that every update arrives, so the object is placed on one node per update.
    const struct
    {
        const char* label;
        std::int32_t mode;
        // Node indices, read back from the position: node i stands at x = 10 * i.
        std::vector<int> visits;
        // Yoyo completes at each turn: at node 3 on the fourth update and at node 0 on the
        // seventh. Its first arrival, on the node it starts from, does not count.
        int completions;
    } CASES[] = {
        {"FORWARD", GxPath::FORWARD, {0, 1, 2, 3}, 1},
        {"BACKWARD", GxPath::BACKWARD, {3, 2, 1, 0}, 1},
        {"BACKWARD | HORIZONTAL_ONLY", GxPath::BACKWARD | GxPath::HORIZONTAL_ONLY, {3, 2, 1, 0}, 1},
        {"LOOP_FORWARD", GxPath::LOOP_FORWARD, {0, 1, 2, 3, 0, 1, 2, 3}, 2},
        {"LOOP_BACKWARD", GxPath::LOOP_BACKWARD, {3, 2, 1, 0, 3, 2, 1, 0}, 2},
        {"YOYO", GxPath::YOYO, {0, 1, 2, 3, 2, 1, 0, 1}, 2},
    };
    for (const auto& c : CASES)
    {
        // Each row needs a fresh object at 0,0, free of the position and velocity the previous run
        // left behind.
        SetUp();
        auto path = pathThrough({{0, 0}, {10, 0}, {20, 0}, {30, 0}});
        int completions = 0;
        path->onComplete = [&completions](GxPath&) { ++completions; };
        path->start(nullptr, 1e6, c.mode);
        std::vector<int> visits;
        for (int i = 0; i < 8 && path->active; ++i)
        {
            path->update(1);
            visits.push_back(static_cast<int>(object->x) / 10);
        }
        EXPECT_EQ(visits, c.visits) << c.label;
        EXPECT_EQ(completions, c.completions) << c.label;
    }
}

TEST_F(GxPathTest, YoyoOfOneNodeTurnsAtEveryArrival)
{
    auto path = pathThrough({{5, 5}});
    int completions = 0;
    path->onComplete = [&completions](GxPath&) { ++completions; };
    // The only node is both ends of the path, so each arrival is a turn and a completion, and the
    // index has nowhere to go but 0.
    path->start(nullptr, 1e6, GxPath::YOYO);
    for (int i = 0; i < 3; ++i)
        path->update(1);
    EXPECT_EQ(path->nodeIndex, 0);
    EXPECT_EQ(completions, 3);
    EXPECT_TRUE(path->active);
}

TEST_F(GxPathTest, HorizontalOnlyLeavesTheYAxisAlone)
{
    auto path = pathThrough({{40, 300}, {80, -300}});
    // Non-zero values on the y side, so that a stray write of 0 or of a node's y would show.
    object->velocity->set(0, 7);
    object->y = 11;
    path->start(nullptr, 100, GxPath::HORIZONTAL_ONLY);
    path->update(0.1);
    EXPECT_DOUBLE_EQ(object->velocity->x, 100);
    object->x = 35;
    path->update(0.1); // |dx| is 5, below the step of 10: arrives although dy is large
    EXPECT_EQ(path->nodeIndex, 1);
    EXPECT_DOUBLE_EQ(object->x, 40);
    EXPECT_DOUBLE_EQ(object->y, 11) << "y is never placed";
    EXPECT_DOUBLE_EQ(object->velocity->y, 7) << "velocity.y is never written";
}

TEST_F(GxPathTest, VerticalOnlyNeverWritesX)
{
    // Mended: with the node level with the object the horizontal rule used to push it sideways.
    auto path = pathThrough({{50, 0}, {80, 0}, {80, 40}});
    object->velocity->set(7, 0);
    path->start(nullptr, 100, GxPath::VERTICAL_ONLY);
    path->update(0.1);
    EXPECT_EQ(path->nodeIndex, 1) << "level with the first node: arrived";
    EXPECT_DOUBLE_EQ(object->velocity->x, 7);
    EXPECT_DOUBLE_EQ(object->velocity->y, 0) << "level with the next one too: holds still";
    // An update takes at most one node: the first took node 0 and aimed at node 1, this one takes
    // node 1 and aims at node 2, 40 pixels below.
    path->update(0.1);
    EXPECT_EQ(path->nodeIndex, 2);
    EXPECT_DOUBLE_EQ(object->velocity->y, 100);
    EXPECT_DOUBLE_EQ(object->velocity->x, 7);
    EXPECT_DOUBLE_EQ(object->x, 0) << "x is never placed";
}

TEST_F(GxPathTest, AutoCenterPlacesTheCentreOnTheNode)
{
    object = std::make_shared<GxObject>(0, 0, 10, 20);
    auto path = pathThrough({{100, 100}, {200, 100}});
    path->start(nullptr, 1e6);
    path->update(1);
    // Half the size is taken off the node: 100 - 10 / 2 = 95 and 100 - 20 / 2 = 90.
    EXPECT_DOUBLE_EQ(object->x, 95);
    EXPECT_DOUBLE_EQ(object->y, 90);
    // The index stays at 1 through the reset, so the next update lands on x = 200 and not on the
    // first node again.
    path->reset();
    path->autoCenter = false;
    path->update(1);
    EXPECT_DOUBLE_EQ(object->x, 200) << "the top-left corner without autoCenter";
}

TEST_F(GxPathTest, AutoRotateTurnsTheObjectToTheHeading)
{
    const struct
    {
        // Angle 0 points up and grows clockwise, with y running downwards: right is 90, down is
        // 180.
        double nodeX, nodeY, angle;
    } CASES[] = {{50, 0, 90}, {-50, 0, -90}, {0, -50, 0}, {0, 50, 180}};
    for (const auto& c : CASES)
    {
        SetUp();
        // Spin left running would turn the object away from its heading, so the path has to clear
        // both values.
        object->angularVelocity = 5;
        object->angularAcceleration = 5;
        auto path = pathThrough({{c.nodeX, c.nodeY}});
        path->start(nullptr, 100, GxPath::FORWARD, true);
        path->update(0.01);
        EXPECT_DOUBLE_EQ(object->angle, c.angle) << "towards " << c.nodeX << "," << c.nodeY;
        EXPECT_DOUBLE_EQ(object->angularVelocity, 0);
        EXPECT_DOUBLE_EQ(object->angularAcceleration, 0);
    }
}

TEST_F(GxPathTest, SpeedZeroNeverSteersNorArrives)
{
    auto path = pathThrough({{0, 0}, {10, 0}});
    object->velocity->set(3, 3);
    // The step is 0 and a distance of 0 is not below it, so the object does not arrive even where
    // it already stands. The velocity keeps the 3 it had.
    path->start(nullptr, 0);
    path->update(1);
    path->update(1);
    EXPECT_EQ(path->nodeIndex, 0) << "even on the node itself";
    EXPECT_DOUBLE_EQ(object->velocity->x, 3);
}

TEST_F(GxPathTest, StartTakesTheSpeedsMagnitudeAndNeedsNodes)
{
    GxPath path;
    // Speed and mode are stored even though the empty list keeps the path from becoming active.
    path.start(std::make_shared<GxPointList>(), -50, GxPath::YOYO, true);
    EXPECT_DOUBLE_EQ(path.speed, 50);
    EXPECT_EQ(path.get_mode(), GxPath::YOYO);
    EXPECT_FALSE(path.active);
}

TEST_F(GxPathTest, ListsAreCopiedButPointsShared)
{
    GxPoint a(1, 1), b(2, 2), c(3, 3);
    auto callers = listOf({&a, &b});
    GxPath copied(callers);
    GxPath started;
    started.start(callers, 10);
    GxPath shared;
    // The last argument makes the path keep the caller's list itself, so the later push_back
    // reaches this path and not the other two.
    shared.start(callers, 10, GxPath::FORWARD, false, true);
    a.set(9, 9);
    callers->push_back(&c);
    EXPECT_DOUBLE_EQ(copied.head()->x, 9) << "the very points";
    EXPECT_EQ(copied.get_nodes()->size(), 2u);
    EXPECT_EQ(started.get_nodes()->size(), 2u);
    EXPECT_EQ(shared.get_nodes()->size(), 3u) << "by reference the caller's list is the path's";
    EXPECT_EQ(shared.tail(), &c);
}

TEST_F(GxPathTest, SetNodePastTheEndPlacesOnTheLastAndEnds)
{
    auto path = pathThrough({{0, 0}, {10, 0}, {20, 0}});
    int completions = 0;
    path->onComplete = [&completions](GxPath&) { ++completions; };
    path->start(nullptr, 10);
    // Index 5 of three nodes is brought back to 2. A forward path has nothing after that node, so
    // it ends and reports completion once.
    path->setNode(5);
    EXPECT_DOUBLE_EQ(object->x, 20);
    EXPECT_TRUE(path->finished);
    EXPECT_FALSE(path->active);
    EXPECT_EQ(completions, 1);
}

TEST_F(GxPathTest, NodeEditing)
{
    GxPath path;
    EXPECT_EQ(path.head(), nullptr);
    EXPECT_EQ(path.tail(), nullptr);
    EXPECT_EQ(path.removeAt(0), nullptr);
    // Leaves (0,0), (1,1), (2,2), (5,5): index -1 is skipped, and 100 lies past the end, so that
    // node goes last.
    path.add(0, 0).add(1, 1).add(2, 2).addAt(9, 9, -1).addAt(5, 5, 100);
    GxPoint* last = path.tail();
    EXPECT_DOUBLE_EQ(last->x, 5) << "past the end appends; a negative index adds nothing";
    EXPECT_EQ(path.removeAt(3), last);
    EXPECT_EQ(path.get_nodes()->size(), 3u);
    GxPoint* two = path.tail();
    // A removal index of -1 means the last node, unlike in addAt, where it is refused.
    EXPECT_EQ(path.removeAt(-1), two);
    GxPoint* zero = path.head();
    EXPECT_EQ(path.removeAt(-10), zero) << "before the first means the first";
    GxPoint outsider(0, 0);
    EXPECT_EQ(path.remove(&outsider), nullptr);
    GxPoint* one = path.head();
    EXPECT_EQ(path.remove(one), one);
    EXPECT_TRUE(path.get_nodes()->empty());
    // Removed nodes are the caller's now, and the path does not pool them.
    for (GxPoint* p : {last, two, zero, one})
    {
        EXPECT_FALSE(p->_inPool);
        p->put();
    }
}

TEST_F(GxPathTest, DestroyPoolsOnlyThePointsThePathMade)
{
    // Mended: points handed over by reference or in the caller's list went into the pool too.
    GxPoint* callersPoint = GxPoint::get(1, 1);
    GxPoint* listed = GxPoint::get(2, 2);
    GxPath path(listOf({listed}));
    path.add(3, 3);
    path.addPoint(callersPoint, true);
    path.addPoint(callersPoint);
    // The nodes are now listed, the one made by add, callersPoint itself and a copy of it, so the
    // path's own nodes sit at 1 and 3.
    GxPoint* made = (*path.get_nodes())[1];
    GxPoint* copy = (*path.get_nodes())[3];
    path.destroy();
    EXPECT_TRUE(made->_inPool);
    EXPECT_TRUE(copy->_inPool);
    EXPECT_FALSE(callersPoint->_inPool);
    EXPECT_FALSE(listed->_inPool);
    EXPECT_TRUE(path.get_nodes()->empty());
    EXPECT_TRUE(path.object.expired());
    callersPoint->put();
    listed->put();
}

TEST_F(GxPathTest, RestartWhileRunningKeepsTheObjectsOwnFlag)
{
    // Mended: the second run used to record the flag the path itself had set.
    auto path = pathThrough({{0, 0}, {10, 0}});
    path->start(nullptr, 1e6);
    path->update(1);
    // The path still holds the object immovable here. The two updates that follow visit both nodes
    // and end the run, which must give back the false from before the first start.
    path->restart();
    path->update(1);
    path->update(1);
    EXPECT_FALSE(path->active);
    EXPECT_FALSE(object->immovable);
}

TEST_F(GxPathTest, ImmovableObjectStaysImmovableAndCancelStopsIt)
{
    object->immovable = true;
    auto path = pathThrough({{0, 0}, {100, 0}});
    path->start(nullptr, 10, GxPath::LOOP_FORWARD);
    // The first update arrives on node 0, where the object stands; the second finds 100 pixels
    // left against a step of 10 and keeps steering.
    path->update(1);
    path->update(1);
    EXPECT_DOUBLE_EQ(object->velocity->x, 10);
    // A looping path has no end of its own, so cancel is what finishes it. It stops the object and
    // restores the flag, which was true beforehand.
    path->cancel();
    EXPECT_TRUE(path->finished);
    EXPECT_FALSE(path->active);
    EXPECT_DOUBLE_EQ(object->velocity->x, 0);
    EXPECT_TRUE(object->immovable);
}
