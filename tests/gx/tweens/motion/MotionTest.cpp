/*
 * Checks motions along lines, curves and circles: the length and duration they work out, the point
 * they reach after given steps, and how they treat the object they carry. A motion keeps its own x
 * and y and hands them to the object separately, so several tests compare the two. While it runs
 * it also holds the object's immovable flag, whose earlier value it gives back on completion or
 * cancel.
 */
#include "gx/tweens/motion/CircularMotion.h"
#include "gx/tweens/motion/CubicMotion.h"
#include "gx/tweens/motion/LinearMotion.h"
#include "gx/tweens/motion/QuadMotion.h"

#include "gx/GxObject.h"
#include "gx/tweens/TweenFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>

namespace
{
class MotionTest : public TweenFixture
{
protected:
    void SetUp() override
    {
        TweenFixture::SetUp();
        object = std::make_shared<GxObject>();
    }

    std::shared_ptr<GxObject> object;
};

// The length of the curve (0, 0) through (50, 100) to (100, 0).
constexpr double ARCH_LENGTH = 147.89428575445973;
} // namespace

TEST_F(MotionTest, LineLengthAndSpeedForm)
{
    LinearMotion bySpeed({}, manager);
    // The last argument chooses what 50 means. As a speed it gives 50 / 50 = 1 second for this
    // 30-40-50 line; by default it is the duration itself.
    bySpeed.setMotion(0, 0, 30, 40, 50, false);
    EXPECT_DOUBLE_EQ(bySpeed.get_distance(), 50);
    EXPECT_DOUBLE_EQ(bySpeed.duration, 1);
    LinearMotion byDuration({}, manager);
    byDuration.setMotion(0, 0, 30, 40, 50);
    EXPECT_DOUBLE_EQ(byDuration.duration, 50);
    EXPECT_DOUBLE_EQ(byDuration.get_distance(), 50);
}

TEST_F(MotionTest, ObjectStandsOneUpdateBehindUntilTheEnd)
{
    auto line = manager->linearMotion(object, 0, 0, 100, 0, 1);
    const double expectedX[] = {25, 50, 75, 100};
    // Each update first gives the object the point left by the update before, so it trails by one
    // step. The last update also places it on the end, which is why both arrays finish at 100.
    const double objectX[] = {0, 25, 50, 100};
    for (int i = 0; i < 4; ++i)
    {
        step(0.25);
        EXPECT_DOUBLE_EQ(line->x, expectedX[i]) << "step " << i + 1;
        EXPECT_DOUBLE_EQ(object->x, objectX[i]) << "step " << i + 1;
    }
    EXPECT_FALSE(listed(*line));
}

TEST_F(MotionTest, BackwardRunPlacesTheObjectOnTheStartFirst)
{
    GxTweenOptions options;
    options.type = GxTween::BACKWARD;
    auto line = manager->linearMotion(object, 0, 0, 100, 0, 1, true, options);
    // The line is already at 75 on its way from 100 to 0, but the object receives the point held
    // before this update, still the start at 0.
    step(0.25);
    EXPECT_DOUBLE_EQ(object->x, 0);
    EXPECT_DOUBLE_EQ(line->x, 75);
}

TEST_F(MotionTest, ALineEndsOnItsEndPointOnceItsDurationHasPassed)
{
    // Of no length it stands on its end all along: it ends after its duration, inside its delay.
    GxTweenOptions options;
    options.startDelay = 3;
    options.onComplete = logging("done");
    manager->linearMotion(object, 5, 5, 5, 5, 1, true, options);
    step(0.5);
    EXPECT_TRUE(log.empty());
    step(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"done"}));
    EXPECT_DOUBLE_EQ(object->x, 5);

    // A backward run stands on the end point at its first update after the delay, its duration long
    // passed: it still runs back to the start.
    log.clear();
    GxTweenOptions back;
    back.type = GxTween::BACKWARD;
    back.startDelay = 2;
    back.onComplete = logging("back");
    auto line = manager->linearMotion(object, 0, 0, 100, 0, 1, true, back);
    step(0.5, 4);
    EXPECT_DOUBLE_EQ(line->x, 100);
    EXPECT_TRUE(log.empty()) << "ended without moving";
    // The first update with progress: the line gets halfway back while the object is put on 100,
    // where the line stood after the delay.
    step(0.5);
    EXPECT_DOUBLE_EQ(line->x, 50);
    EXPECT_DOUBLE_EQ(object->x, 100);
    step(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"back"}));
    EXPECT_DOUBLE_EQ(object->x, 0);

    // In speed form it lasts no time at all, and ends at its next update.
    log.clear();
    GxTweenOptions quick;
    quick.onComplete = logging("quick");
    manager->linearMotion(object, 7, 7, 7, 7, 100, false, quick);
    // No length at a speed of 100 gives a duration of 0, so even one short frame is enough to
    // complete it.
    step(1.0 / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"quick"}));
}

TEST_F(MotionTest, QuadraticCurveLengthAndPosition)
{
    // The speed equals the length, so the run takes one second. Halfway, the start, control and
    // end points weigh 0.25, 0.5 and 0.25: x = 25 + 25 = 50 and y = 0.5 * 100 = 50.
    auto arch = manager->quadMotion(object, 0, 0, 50, 100, 100, 0, ARCH_LENGTH, false);
    EXPECT_NEAR(arch->duration, 1, 1e-12);
    EXPECT_NEAR(arch->get_distance(), ARCH_LENGTH, 1e-9);
    step(0.5);
    EXPECT_NEAR(arch->x, 50, 1e-9);
    EXPECT_NEAR(arch->y, 50, 1e-9);
}

TEST_F(MotionTest, StraightQuadraticCurvesGetTheLengthTheyTrace)
{
    // Mended: the closed form gives NaN for these; the point runs along the x axis.
    const struct
    {
        const char* label;
        double controlX;
        double length;
    } CASES[] = {
        {"control on the start", 0, 100},
        {"control at the midpoint", 50, 100},
        // q(t) = -200 t^2 + 300 t turns at t = 0.75, at 112.5, and comes back to 100.
        {"control beyond the end", 150, 125},
        {"control a quarter of the way (closed form)", 25, 100},
    };
    // In the other three cases the point never turns back: x is 100 t^2, 100 t and 50 t + 50 t^2,
    // each rising from 0 to 100, so the length is the plain distance.
    for (const auto& c : CASES)
        EXPECT_NEAR(QuadMotion::curveLength(0, 0, c.controlX, 0, 100, 0), c.length, 1e-9) << c.label;
    // NaN compares unequal to everything, so this also fails if three equal points bring a
    // division by zero.
    EXPECT_DOUBLE_EQ(QuadMotion::curveLength(3, 3, 3, 3, 3, 3), 0) << "a point";
}

TEST_F(MotionTest, CubicCurvePosition)
{
    auto cubic = manager->cubicMotion(object, 0, 0, 0, 100, 100, 100, 100, 0, 2);
    // At half time the four points weigh 1/8, 3/8, 3/8 and 1/8: x = 37.5 + 12.5 = 50 and y = 37.5
    // + 37.5 = 75.
    step(1);
    EXPECT_DOUBLE_EQ(cubic->x, 50);
    EXPECT_DOUBLE_EQ(cubic->y, 75);
}

TEST_F(MotionTest, CircleStartsAboveForNinetyDegreesAndTurnsOnce)
{
    auto circle = manager->circularMotion(object, 100, 100, 10, 90, true, 1);
    // The start position is set at creation, before any step. The y axis points down, so 90 is
    // above the centre and a quarter turn leads to the right.
    EXPECT_NEAR(circle->x, 100, 1e-12);
    EXPECT_NEAR(circle->y, 90, 1e-12);
    EXPECT_DOUBLE_EQ(circle->get_circumference(), 62.83185307179586);
    step(0.25);
    EXPECT_NEAR(circle->x, 110, 1e-12);
    EXPECT_NEAR(circle->y, 100, 1e-12);
    step(0.25);
    EXPECT_NEAR(circle->x, 100, 1e-12);
    EXPECT_NEAR(circle->y, 110, 1e-12);

    // The circumference passed as a speed makes one turn last a second. Turning the other way from
    // angle 0, a quarter turn ends above the centre.
    auto counter = manager->circularMotion(object, 100, 100, 10, 0, false, 62.83185307179586, false);
    EXPECT_NEAR(counter->duration, 1, 1e-12);
    step(0.25);
    EXPECT_NEAR(counter->x, 100, 1e-12);
    EXPECT_NEAR(counter->y, 90, 1e-12);
}

TEST_F(MotionTest, ObjectIsImmovableWhileTheMotionRuns)
{
    const struct
    {
        const char* label;
        bool before;
        std::int32_t type;
        double run;
        bool during, after;
    } CASES[] = {
        {"movable, one-shot", false, GxTween::ONESHOT, 2, true, false},
        {"immovable before", true, GxTween::ONESHOT, 2, true, true},
        {"looping keeps it across runs", false, GxTween::LOOPING, 3.5, true, true},
    };
    for (const auto& c : CASES)
    {
        SetUp();
        object->immovable = c.before;
        GxTweenOptions options;
        options.type = c.type;
        manager->linearMotion(object, 0, 0, 10, 0, 1, true, options);
        EXPECT_EQ(object->immovable, c.during) << c.label;
        // A run of 2 makes four steps, well past the one-second motion. The looping case makes
        // seven and stops in the middle of its fourth run, with the flag still held.
        step(0.5, static_cast<int>(c.run / 0.5));
        EXPECT_EQ(object->immovable, c.after) << c.label;
    }
}

TEST_F(MotionTest, SecondMotionOnTheSameObjectRecordsTheFirstsFlag)
{
    manager->linearMotion(object, 0, 0, 10, 0, 1);
    // Made while the first motion holds the flag, so it records true as the earlier value. The
    // first gives back false after one second, then this one gives back true.
    manager->linearMotion(object, 0, 0, 10, 0, 2);
    step(1, 2);
    EXPECT_TRUE(object->immovable);
}

TEST_F(MotionTest, CancelRestoresTheFlagButAStateSwitchDoesNot)
{
    auto cancelled = manager->linearMotion(object, 0, 0, 10, 0, 1);
    cancelled->cancel();
    EXPECT_FALSE(object->immovable);
    manager->linearMotion(object, 0, 0, 10, 0, 1);
    // Only the signal is sent, with no real switch of states; the motion must not put back the
    // recorded false.
    GxG::signals->stateSwitched.dispatch();
    EXPECT_TRUE(object->immovable);
}

TEST_F(MotionTest, FreedObjectIsLeftAlone)
{
    auto line = manager->linearMotion(object, 0, 0, 10, 0, 1);
    // Gives up the test's own reference; the line must still move its own point to the end and
    // leave the manager.
    object.reset();
    step(0.5, 2);
    EXPECT_DOUBLE_EQ(line->x, 10);
    EXPECT_FALSE(listed(*line));
}
