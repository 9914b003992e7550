/*
 * Checks the motion, touch flags, overlap tests, point ownership and pair separation of a GxObject
 * without drawing anything. Most tests build objects directly, run update() with a chosen elapsed
 * time and compare exact numbers. An update first records the position in last and shifts touching
 * into wasTouching, and separation later reads the movement of the step from that record. The
 * separation tests therefore go through moved(), which builds this history before two objects are
 * pushed apart. The fixture supplies the camera and a 1920 by 1080 game, on which the screen tests
 * rely.
 */
#include "gx/GxObject.h"

#include "ObjectsFixture.h"

#include "gx/group/GxTypedGroup.h"
#include "gx/math/GxPoint.h"
#include "gx/math/GxRect.h"
#include "gx/tile/GxBaseTilemap.h"

#include "core/Error.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
class GxObjectTest : public ObjectsFixture
{
};

std::shared_ptr<GxObject> box(double x, double y, double width, double height)
{
    return std::make_shared<GxObject>(x, y, width, height);
}
} // namespace

TEST_F(GxObjectTest, NewObjectHasItsDefaults)
{
    GxObject object;
    EXPECT_EQ(object.engineType, 1);
    EXPECT_EQ(object.touching, GxObject::NONE);
    EXPECT_EQ(object.wasTouching, GxObject::NONE);
    // The same mask that set_solid(true) writes, so a new object can be hit from all sides.
    EXPECT_EQ(object.allowCollisions, 0x1111);
    EXPECT_TRUE(object.get_solid());
    EXPECT_EQ(object.maxVelocity->x, 10000);
    EXPECT_EQ(object.maxVelocity->y, 10000);
    EXPECT_EQ(object.maxAngular, 10000);
    EXPECT_EQ(object.mass, 1);
    EXPECT_EQ(object.health, 1);
    EXPECT_EQ(object.scrollFactor->x, 1);
    EXPECT_EQ(object.scrollFactor->y, 1);
    EXPECT_TRUE(object.moves);
    EXPECT_FALSE(object.pixelPerfectPosition);
    EXPECT_FALSE(object.pixelPerfectRender.has_value());
}

TEST_F(GxObjectTest, SolidSetsAllOrNoSides)
{
    GxObject object;
    // Starting from a single side shows that set_solid replaces a partial mask, both when it
    // clears and when it fills.
    object.set_allowCollisions(GxObject::LEFT);
    object.set_solid(false);
    EXPECT_EQ(object.allowCollisions, 0);
    object.set_allowCollisions(GxObject::UP);
    object.set_solid(true);
    EXPECT_EQ(object.allowCollisions, 0x1111);
}

TEST_F(GxObjectTest, MotionIntegratesInHalfSteps)
{
    // Position moves by the mean of the old and new velocity, times elapsed. From rest: 0 + 100 *
    // 0.1 = 10, mean 5, step 0.5. Drag: 10 - 50 * 0.1 = 5, mean 7.5, step 0.75. Drag larger than
    // the speed ends at 0 instead of turning back: 2 becomes 0, mean 1, step 0.1. The default
    // limit applies before the mean is taken: 9990 + 100 is cut to 10000, mean 9995, step 999.5.
    const struct
    {
        const char* name;
        double velocity, acceleration, drag, elapsed;
        double expectedVelocity, expectedStep;
    } CASES[] = {
        {"from rest with acceleration", 0, 100, 0, 0.1, 10, 0.5},
        {"drag slows", 10, 0, 50, 0.1, 5, 0.75},
        {"drag stops at 0", 2, 0, 50, 0.1, 0, 0.1},
        {"clamped at the limit", 9990, 1000, 0, 0.1, 10000, 999.5},
    };
    for (const auto& c : CASES)
    {
        GxObject object(0, 0);
        object.velocity->set(c.velocity, 0);
        object.acceleration->set(c.acceleration, 0);
        object.drag->set(c.drag, 0);
        object.update(c.elapsed);
        EXPECT_DOUBLE_EQ(object.velocity->x, c.expectedVelocity) << c.name;
        EXPECT_DOUBLE_EQ(object.x, c.expectedStep) << c.name;
        // last holds the position before the step, so it stays at 0 although x has moved.
        EXPECT_DOUBLE_EQ(object.last->x, 0) << c.name;
    }
}

TEST_F(GxObjectTest, AngularMotionTurnsByTheMeanVelocity)
{
    GxObject object;
    object.angularAcceleration = 90;
    // The velocity goes from 0 to 90 within the second, and the angle turns by the mean, 45.
    object.update(1);
    EXPECT_DOUBLE_EQ(object.angularVelocity, 90);
    EXPECT_DOUBLE_EQ(object.angle, 45);
}

TEST_F(GxObjectTest, AnObjectThatDoesNotMoveStillRecordsItsStep)
{
    GxObject object(5, 6);
    object.set_moves(false);
    object.velocity->set(100, 100);
    // Set by hand in place of a collision, to show that the flags are shifted even when motion is
    // switched off.
    object.touching = GxObject::FLOOR;
    object.update(0.5);
    EXPECT_EQ(object.x, 5);
    EXPECT_EQ(object.last->x, 5);
    EXPECT_EQ(object.last->y, 6);
    EXPECT_EQ(object.wasTouching, GxObject::FLOOR);
    EXPECT_EQ(object.touching, GxObject::NONE);
}

TEST_F(GxObjectTest, JustTouchedOnlyInTheFirstStep)
{
    GxObject object;
    object.touching = GxObject::FLOOR;
    EXPECT_TRUE(object.justTouched(GxObject::FLOOR));
    // Zero elapsed time moves nothing but still shifts the flags. The floor contact is now in
    // wasTouching, so touching the floor again is no longer a first touch.
    object.update(0);
    object.touching = GxObject::FLOOR;
    EXPECT_FALSE(object.justTouched(GxObject::FLOOR));
    EXPECT_TRUE(object.isTouching(GxObject::FLOOR));
}

TEST_F(GxObjectTest, HurtToExactlyZeroKills)
{
    GxObject object;
    // Health starts at 1, so the second hurt lands on exactly 0. Halves are exact in binary, which
    // makes this a true test of the boundary.
    object.hurt(0.5);
    EXPECT_TRUE(object.alive);
    object.hurt(0.5);
    EXPECT_FALSE(object.alive);
    EXPECT_FALSE(object.exists);
    // A velocity other than 0, so that the check after reset can tell clearing from leaving alone.
    object.velocity->set(3, 4);
    object.reset(7, 8);
    EXPECT_TRUE(object.alive && object.exists);
    EXPECT_EQ(object.x, 7);
    EXPECT_EQ(object.last->y, 8);
    EXPECT_EQ(object.velocity->x, 0);
}

TEST_F(GxObjectTest, ScreenCenterUsesTheGameSize)
{
    GxObject object(0, 0, 100, 50);
    // (1920 - 100) / 2 = 910 and (1080 - 50) / 2 = 515.
    object.screenCenter();
    EXPECT_EQ(object.x, 910);
    EXPECT_EQ(object.y, 515);
    GxObject onlyX(0, 3, 100, 50);
    onlyX.screenCenter(GxAxes::X);
    EXPECT_EQ(onlyX.x, 910);
    EXPECT_EQ(onlyX.y, 3);
}

TEST_F(GxObjectTest, PixelPerfectPositionRoundsBeforeTheScroll)
{
    GxObject object(10.7, 0);
    object.pixelPerfectPosition = true;
    // 10.7 is rounded down to 10 first, then the scroll is taken off: 9.5. Rounding after the
    // scroll would turn 10.2 into 10.
    camera->scroll->set(0.5, 0);
    GxPoint point;
    object.getScreenPosition(&point, camera.get());
    EXPECT_DOUBLE_EQ(point.x, 9.5);
}

TEST_F(GxObjectTest, OnScreenExcludesTheEdges)
{
    const struct
    {
        double x;
        // The object is 10 wide. At -10 its right edge lies on 0 and at 1920 its left edge lies on
        // the view's right border; touching a border does not count as being on screen.
        bool onScreen;
    } CASES[] = {{-10, false}, {-9.5, true}, {1919, true}, {1920, false}};
    for (const auto& c : CASES)
    {
        GxObject object(c.x, 0, 10, 10);
        EXPECT_EQ(object.isOnScreen(), c.onScreen) << "x " << c.x;
    }
}

TEST_F(GxObjectTest, OverlapsExcludeSharedEdges)
{
    auto a = box(0, 0, 10, 10);
    EXPECT_FALSE(a->overlaps(box(10, 0, 10, 10).get()));
    EXPECT_FALSE(a->overlaps(box(0, 10, 10, 10).get()));
    EXPECT_TRUE(a->overlaps(box(9.5, 9.5, 10, 10).get()));
    // The box is imagined at 20..30, where it meets the one at 25. The next line's box at 5
    // overlaps the real position 0..10 but not the imagined one.
    EXPECT_TRUE(a->overlapsAt(20, 0, box(25, 0, 10, 10).get()));
    EXPECT_FALSE(a->overlapsAt(20, 0, box(5, 0, 10, 10).get()));

    // A point on the left edge is inside and one on the right edge is outside, so two boxes side
    // by side do not both claim it.
    GxPoint left(0, 5), right(10, 5);
    EXPECT_TRUE(a->overlapsPoint(&left));
    EXPECT_FALSE(a->overlapsPoint(&right));
}

TEST_F(GxObjectTest, ScreenSpaceOverlapsApplyEachScrollFactor)
{
    // The world box at 100 appears at screen 100 - 100 = 0. The hud box has scroll factor 0 and
    // stays at screen 0, so the two meet on screen while lying 100 apart in the world.
    camera->scroll->set(100, 0);
    auto world = box(100, 0, 10, 10);
    auto hud = box(0, 0, 10, 10);
    hud->scrollFactor->set(0, 0);
    EXPECT_FALSE(world->overlaps(hud.get()));
    EXPECT_TRUE(world->overlaps(hud.get(), true));
    // In screen space the imagined position plays no part.
    EXPECT_TRUE(world->overlapsAt(5000, 5000, hud.get(), true));
    GxPoint screenPoint(105, 5); // world point, screen (5, 5)
    EXPECT_TRUE(hud->overlapsPoint(&screenPoint, true));
}

TEST_F(GxObjectTest, ScreenSpaceOverlapTakesNothingFromThePool)
{
    auto a = box(0, 0, 10, 10);
    auto b = box(5, 5, 10, 10);
    // The length counts the free points. Ten calls make an imbalance add up, for instance a
    // temporary that is put back without having come from the pool.
    const auto before = GxPoint::get_pool().get_length();
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(a->overlaps(b.get(), true));
    EXPECT_EQ(GxPoint::get_pool().get_length(), before);
}

TEST_F(GxObjectTest, OverlapsAGroupAtItsFirstMember)
{
    auto a = box(0, 0, 10, 10);
    GxTypedGroup<GxObject> group;
    EXPECT_FALSE(a->overlaps(&group)) << "empty group";
    group.add(box(50, 50, 1, 1));
    // Removing leaves an empty slot in members instead of shortening it, so the overlap walk has
    // to step over null entries.
    group.remove(group.members[0]);
    EXPECT_FALSE(a->overlaps(&group)) << "only empty slots";
    // This member is a miss, so the hit on the next one shows that the walk goes on past members
    // that do not overlap.
    group.add(box(100, 0, 1, 1));
    group.add(box(5, 5, 1, 1));
    EXPECT_TRUE(a->overlaps(&group));
}

TEST_F(GxObjectTest, DestroyGivesBackOnlyPooledPointsAndOnlyOnce)
{
    auto object = box(0, 0, 1, 1);
    // A pooled point put in place of the object's own velocity is the object's to give back.
    object->velocity = GxPoint::get(3, 4);
    // Counted after the pooled velocity was taken, so a rise of one means that this point alone
    // came back.
    const auto points = GxPoint::get_pool().get_length();
    const auto rects = GxRect::get_pool().get_length();
    object->destroy();
    EXPECT_EQ(GxPoint::get_pool().get_length(), points + 1) << "the object's own points never enter the pool";
    EXPECT_EQ(GxRect::get_pool().get_length(), rects);
    EXPECT_EQ(object->velocity, nullptr);
    // The first destroy cleared the pointers, so a second finds nothing to return. Putting one
    // point back twice would let the pool lend it to two owners.
    object->destroy();
    EXPECT_EQ(GxPoint::get_pool().get_length(), points + 1);
    EXPECT_FALSE(object->exists);
    object->update(1); // a no-op, not a crash
}

TEST_F(GxObjectTest, OwnPointsSurviveBeingPutAndStayApartFromThePool)
{
    GxObject object(5, 6);
    GxObject other;
    // put() on an object's own point (as a caller done with a borrowed one would) must not hand it to the
    // pool: the next pooled point would then be another object's velocity.
    object.velocity->put();
    // These values are the probe: had the pool received the point, get(0, 0) below could hand it
    // out and overwrite them.
    object.velocity->set(7, 8);
    GxPoint* lent = GxPoint::get(0, 0);
    EXPECT_NE(lent, object.velocity);
    EXPECT_NE(lent, other.velocity);
    lent->put();
    EXPECT_EQ(object.velocity->x, 7);
    EXPECT_EQ(object.last->x, 5);
    // Setting up motion again puts a pooled replacement back and returns to the object's own point.
    object.acceleration = GxPoint::get(1, 1);
    // Counted after the replacement was taken from the pool, so initMotionVars must raise it by
    // exactly one.
    const auto points = GxPoint::get_pool().get_length();
    object.initMotionVars();
    EXPECT_EQ(GxPoint::get_pool().get_length(), points + 1);
    EXPECT_EQ(object.acceleration->x, 0);
    EXPECT_EQ(object.velocity->x, 0);
}

// ---------------------------------------------------------------- separation

namespace
{
/// An object that moved from (lastX, lastY) to (x, y) in this step.
std::shared_ptr<GxObject> moved(double lastX, double lastY, double x, double y, double width, double height)
{
    // The order matters: the object starts at the old position, update(0) records that in last
    // without moving it, and setPosition then changes x and y but not last. The difference is what
    // separation takes as this step's movement.
    auto object = box(lastX, lastY, width, height);
    object->update(0);
    object->setPosition(x, y);
    return object;
}
} // namespace

TEST_F(GxObjectTest, SeparateXPushesBothMovableObjectsApart)
{
    // First moved 5 to the right and spans 0..10, second rests at 8, so they overlap by 2. Both
    // can move, so each gives way by 1.
    auto first = moved(-5, 0, 0, 0, 10, 10);
    auto second = moved(8, 0, 8, 0, 10, 10);
    first->velocity->set_x(10);
    EXPECT_TRUE(GxObject::separateX(first.get(), second.get()));
    EXPECT_DOUBLE_EQ(first->x, -1);
    EXPECT_DOUBLE_EQ(second->x, 9);
    EXPECT_EQ(first->touching, GxObject::RIGHT);
    EXPECT_EQ(second->touching, GxObject::LEFT);
    // With equal masses, the velocities 10 and 0 both become their mean, 5.
    EXPECT_DOUBLE_EQ(first->velocity->x, 5);
    EXPECT_DOUBLE_EQ(second->velocity->x, 5);
}

TEST_F(GxObjectTest, AnOverlapBeyondTheMovementIsNotSeparated)
{
    // First spans 0..38 and second starts at 8: an overlap of 30 after a movement of 20. That is
    // too deep to have arisen in this step, so neither object is moved or flagged.
    auto first = moved(-20, 0, 0, 0, 38, 10);
    auto second = moved(8, 0, 8, 0, 10, 10);
    EXPECT_FALSE(GxObject::separateX(first.get(), second.get()));
    EXPECT_EQ(first->touching, GxObject::NONE);
    EXPECT_EQ(first->x, 0);
    // Updating the flags alone has no such depth limit, so the same pair is marked as touching.
    EXPECT_TRUE(GxObject::updateTouchingFlagsX(first.get(), second.get()));
    EXPECT_EQ(first->touching, GxObject::RIGHT);
    EXPECT_EQ(second->touching, GxObject::LEFT);
}

TEST_F(GxObjectTest, NoSeparationWithoutCause)
{
    const struct
    {
        const char* name;
        bool bothImmovable, sameMove, secondHasNoLeft;
    } CASES[] = {{"both immovable", true, false, false},
                 {"moved alike", false, true, false},
                 {"second open on the left", false, false, true}};
    for (const auto& c : CASES)
    {
        auto first = moved(-5, 0, 0, 0, 10, 10);
        // In the alike case both move by 5, so neither has moved relative to the other and no side
        // can be called the one that was hit.
        auto second = c.sameMove ? moved(3, 0, 8, 0, 10, 10) : moved(8, 0, 8, 0, 10, 10);
        if (c.bothImmovable)
        {
            first->set_immovable(true);
            second->set_immovable(true);
        }
        if (c.secondHasNoLeft)
            second->set_allowCollisions(GxObject::ANY & ~GxObject::LEFT);
        EXPECT_FALSE(GxObject::separate(first.get(), second.get())) << c.name;
        EXPECT_EQ(first->touching, GxObject::NONE) << c.name;
        EXPECT_EQ(second->touching, GxObject::NONE) << c.name;
    }
}

TEST_F(GxObjectTest, OnlyTheMovableObjectBouncesBack)
{
    auto first = moved(-5, 0, 0, 0, 10, 10);
    auto wall = moved(8, 0, 8, 0, 10, 10);
    wall->set_immovable(true);
    first->velocity->set_x(10);
    first->elasticity = 0.5;
    // The wall does not yield, so first takes the whole overlap of 2 and ends at -2. Its velocity
    // turns round and is scaled by the elasticity: -10 * 0.5 = -5.
    EXPECT_TRUE(GxObject::separateX(first.get(), wall.get()));
    EXPECT_DOUBLE_EQ(first->x, -2);
    EXPECT_DOUBLE_EQ(wall->x, 8);
    EXPECT_DOUBLE_EQ(first->velocity->x, -5);
}

TEST_F(GxObjectTest, AMovingPlatformCarriesWhatLandsOnIt)
{
    // The faller's bottom reaches 10 and the platform's top is at 8, so it is lifted by 2. The
    // platform also moved 3 to the right in this step, and the faller is carried by that amount.
    auto faller = moved(0, -5, 0, 0, 20, 10);
    auto platform = moved(0, 8, 3, 8, 50, 10);
    platform->set_immovable(true);
    EXPECT_TRUE(GxObject::separateY(faller.get(), platform.get()));
    EXPECT_DOUBLE_EQ(faller->y, -2);
    EXPECT_DOUBLE_EQ(faller->x, 3);
    EXPECT_EQ(faller->touching, GxObject::FLOOR);
    EXPECT_EQ(platform->touching, GxObject::CEILING);
}

TEST_F(GxObjectTest, APairWithATilemapIsHandedToTheTilemap)
{
    auto object = moved(-5, 0, 0, 0, 10, 10);
    auto tilemap = std::make_shared<GxBaseTilemap>();
    // Both orders are tried because separate has to recognise a tilemap in either place. The base
    // tilemap throws from its overlap method, and that error is the proof that the pair was handed
    // over.
    for (const bool tilemapFirst : {true, false})
    {
        GxObject* a = tilemapFirst ? static_cast<GxObject*>(tilemap.get()) : object.get();
        GxObject* b = tilemapFirst ? object.get() : static_cast<GxObject*>(tilemap.get());
        try
        {
            (void)GxObject::separate(a, b);
            ADD_FAILURE() << "no error";
        }
        catch (const core::Error& e)
        {
            EXPECT_STREQ(e.what(), "overlapsWithCallback must be implemented");
        }
    }
}
