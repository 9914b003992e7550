/*
 * Checks paths made of several lines or joined quadratic curves, where one duration is shared out
 * over the pieces by their length. Points are added first, then setMotion measures them and turns
 * a speed into a duration, and only then is the path given to the manager. The manager's own
 * creators do all this in one call. Errors are compared by their text, and pooled points by who
 * must give them back.
 */
#include "gx/tweens/motion/LinearPath.h"
#include "gx/tweens/motion/QuadPath.h"

#include "gx/GxObject.h"
#include "gx/math/GxPoint.h"
#include "gx/tweens/TweenFixture.h"

#include "core/Error.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
class PathTweensTest : public TweenFixture
{
protected:
    void SetUp() override
    {
        TweenFixture::SetUp();
        object = std::make_shared<GxObject>();
    }

    std::shared_ptr<GxObject> object;
};

// Returns a text that no test expects when nothing is thrown, so a missing error shows as a
// mismatch. Exceptions of other types pass through and fail the test.
template <typename Body> std::string messageOf(Body body)
{
    try
    {
        body();
    }
    catch (const core::Error& e)
    {
        return e.what();
    }
    return "(nothing thrown)";
}

// Two arches of equal length: (0, 0) over (50, 100) to (100, 0), then under (150, -100) to (200, 0).
void addWave(QuadPath& path)
{
    // Neighbouring curves share a point, so two curves take five points, not six: start, control,
    // shared end, control, end.
    path.addPoint(0, 0).addPoint(50, 100).addPoint(100, 0).addPoint(150, -100).addPoint(200, 0);
}
} // namespace

TEST_F(PathTweensTest, LinearPathSharesTheDurationByLength)
{
    for (const std::int32_t type : {GxTween::ONESHOT, GxTween::BACKWARD})
    {
        SetUp();
        GxTweenOptions options;
        options.type = type;
        auto path = std::make_shared<LinearPath>(options, manager);
        path->addPoint(0, 0).addPoint(30, 40).addPoint(30, 100);
        EXPECT_DOUBLE_EQ(path->distance, 110);
        path->setObject(object);
        path->setMotion(100, false);
        // The segments measure 50 and 60, so 110 pixels at a speed of 100 take 1.1 seconds.
        EXPECT_DOUBLE_EQ(path->duration, 1.1);
        manager->add(path);
        // At half the progress: 55 of the 110 pixels, 5 into the second segment, either way round.
        step(0.55);
        EXPECT_NEAR(path->x, 30, 1e-9) << "type " << type;
        EXPECT_NEAR(path->y, 45, 1e-9) << "type " << type;
        EXPECT_NEAR(object->y, 45, 1e-9) << "placed in every update";
    }
}

TEST_F(PathTweensTest, QuadPathRunsCurveByCurve)
{
    const struct
    {
        double elapsed, x, y;
    } CASES[] = {{0.25, 50, 50}, {0.75, 150, -50}};
    // Equal lengths give each curve half of the second, so 0.25 and 0.75 fall in the middle of the
    // first and the second curve.
    for (const auto& c : CASES)
    {
        SetUp();
        auto path = std::make_shared<QuadPath>(GxTweenOptions{}, manager);
        addWave(*path);
        path->setMotion(1);
        manager->add(path);
        step(c.elapsed);
        EXPECT_NEAR(path->x, c.x, 1e-9) << "at " << c.elapsed;
        EXPECT_NEAR(path->y, c.y, 1e-9) << "at " << c.elapsed;
    }
    // The same arch moved sideways, so its length must equal that of the one starting at 0.
    EXPECT_NEAR(QuadPath::getCurveLength(GxPoint(150, 0), GxPoint(200, 100), GxPoint(250, 0)), 147.89428575445973,
                1e-9);
}

TEST_F(PathTweensTest, PointsAddedAfterTheMotionAreMeasuredByTheNextOne)
{
    auto path = std::make_shared<QuadPath>(GxTweenOptions{}, manager);
    addWave(*path);
    path->setMotion(1);
    // Two more points make a third curve ending at 300. The lengths measured by the first
    // setMotion cover only the part up to 200 and must be replaced.
    path->addPoint(250, 100).addPoint(300, 0);
    path->setMotion(3);
    manager->add(path);
    step(3);
    EXPECT_NEAR(path->x, 300, 1e-9) << "the third curve is part of the run";
}

TEST_F(PathTweensTest, PathsTooShortThrow)
{
    LinearPath line({}, manager);
    line.addPoint(1, 1);
    EXPECT_EQ(messageOf([&] { line.setMotion(1); }), "A LinearPath must have at least 2 points to operate.");
    const char* QUAD = "A QuadPath must have at least 3 points to operate and number of points must be a odd.";
    // Two points are too few for one curve; four are enough but leave a control point without an
    // end.
    for (const int count : {2, 4})
    {
        QuadPath quad({}, manager);
        for (int i = 0; i < count; ++i)
            quad.addPoint(i, i);
        EXPECT_EQ(messageOf([&] { quad.setMotion(1); }), QUAD) << count << " points";
        EXPECT_FALSE(quad.active);
    }
    std::vector<GxPoint*> one{GxPoint::get(0, 0)};
    EXPECT_EQ(messageOf([&] { manager->linearPath(object, &one, 1); }),
              "A LinearPath must have at least 2 points to operate.");
    EXPECT_FALSE(object->immovable) << "thrown before the object is taken over";
    // The failed call did not take the point over, so the test still has to return it to the pool.
    one.front()->put();
}

TEST_F(PathTweensTest, GetPointWrapsWithTheSignOfTheIndex)
{
    LinearPath empty({}, manager);
    EXPECT_EQ(messageOf([&] { (void)empty.getPoint(0); }), "No points have been added to the path yet.");
    QuadPath three({}, manager);
    three.addPoint(0, 0).addPoint(1, 1).addPoint(2, 2);
    // The index is taken modulo 3 with the sign kept, as the C++ operator does: 4 gives 1, -3
    // gives 0, and -1 stays -1, which names no point and yields null.
    EXPECT_DOUBLE_EQ(three.getPoint(4)->x, 1);
    EXPECT_EQ(three.getPoint(-1), nullptr);
    EXPECT_DOUBLE_EQ(three.getPoint(-3)->x, 0);
}

TEST_F(PathTweensTest, CreatorsCopyTheCallersPointsAndDestroyPoolsTheirOwn)
{
    std::vector<GxPoint*> callers{GxPoint::get(0, 0), GxPoint::get(10, 0)};
    auto path = manager->linearPath(object, &callers, 10, false);
    EXPECT_DOUBLE_EQ(path->duration, 1);
    // Fetched before the run because the path gives up its points when it ends. The pool keeps the
    // object, so its flag can still be read afterwards.
    GxPoint* own = path->getPoint(0);
    EXPECT_NE(own, callers[0]);
    step(1);
    EXPECT_DOUBLE_EQ(object->x, 10);
    EXPECT_TRUE(own->_inPool) << "a one-shot tween is destroyed at its end";
    EXPECT_FALSE(callers[0]->_inPool);
    for (GxPoint* p : callers)
        p->put();
}
