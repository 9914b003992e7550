/*
 * Checks a group that is itself a sprite: setting its position, alpha, scale or cameras acts on
 * its members too. Members take on the group's values when they are added and lose its offset when
 * they are removed. The tests also cover when this passing on is held back, as for a group or
 * member that does not exist, and which sprite operations the group ignores.
 */
#include "gx/group/GxTypedSpriteGroup.h"

#include "../ObjectsFixture.h"

#include "gx/GxSprite.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
class GxTypedSpriteGroupTest : public ObjectsFixture
{
};

using SpriteGroup = GxTypedSpriteGroup<GxSprite>;

std::shared_ptr<GxSprite> sprite(double x, double y)
{
    return std::make_shared<GxSprite>(x, y);
}
} // namespace

TEST_F(GxTypedSpriteGroupTest, MembersMoveWithTheGroup)
{
    SpriteGroup group(100, 50);
    EXPECT_EQ(group.engineType, 4);
    auto s = sprite(10, 5);
    group.add(s);
    EXPECT_EQ(s->x, 110);
    EXPECT_EQ(s->y, 55);
    // The group moves from 100 to 130 and hands on the difference of 30, so the sprite goes from
    // 110 to 140. Removal then takes off the current position: 140 - 130 = 10 and 55 - 50 = 5.
    group.set_x(130);
    EXPECT_EQ(s->x, 140);
    EXPECT_EQ(group.remove(s), s);
    EXPECT_EQ(s->x, 10);
    EXPECT_EQ(s->y, 5);
}

TEST_F(GxTypedSpriteGroupTest, OnlyRealMembersAreTransformed)
{
    SpriteGroup group(100, 0, 1);
    auto member = sprite(0, 0);
    group.add(member);
    group.add(member);
    EXPECT_EQ(member->x, 100) << "a second add does not offset again";
    auto refused = sprite(0, 0);
    group.add(refused);
    EXPECT_EQ(refused->x, 0) << "a full group does not take it";
    auto stranger = sprite(7, 0);
    EXPECT_EQ(group.remove(stranger), nullptr);
    EXPECT_EQ(stranger->x, 7);
}

TEST_F(GxTypedSpriteGroupTest, SetPositionMovesOnlyExistingMembers)
{
    SpriteGroup group;
    auto gone = sprite(0, 0);
    group.add(gone);
    gone->set_exists(false);
    // set_x also shifts a member that does not exist, while setPosition passes over it; after both
    // calls the group is at 0 and the sprite still at 200.
    group.set_x(200);
    EXPECT_EQ(gone->x, 200);
    group.setPosition(0, 0);
    EXPECT_EQ(gone->x, 200);
    EXPECT_EQ(group.x, 0);
}

TEST_F(GxTypedSpriteGroupTest, AGroupThatDoesNotExistChangesOnlyItself)
{
    SpriteGroup group;
    auto s = sprite(0, 0);
    group.add(s);
    group.set_exists(false);
    EXPECT_FALSE(s->exists) << "exists always reaches the members";
    group.set_x(50);
    group.set_angle(30);
    group.set_color(0xff0000);
    EXPECT_EQ(s->x, 0);
    EXPECT_EQ(s->angle, 0);
    EXPECT_EQ(s->color, 0xffffffu);
    group.scale->set(2, 2);
    EXPECT_EQ(s->scale->x, 2) << "scale always reaches the members";
}

TEST_F(GxTypedSpriteGroupTest, AlphaScalesTheMembersAndComesBackFromZero)
{
    SpriteGroup group;
    auto full = sprite(0, 0), half = sprite(0, 0);
    half->set_alpha(0.5);
    group.add(full);
    group.add(half);
    group.set_alpha(0.5);
    EXPECT_DOUBLE_EQ(full->alpha, 0.5);
    EXPECT_DOUBLE_EQ(half->alpha, 0.25);
    EXPECT_EQ(group.set_alpha(1.5), 1) << "clamped";
    // The members go to 0, and 0 times any factor stays 0, so their own alphas of 1 and 0.5 cannot
    // be worked out from the current values; coming back to them needs them remembered.
    group.set_alpha(0);
    EXPECT_EQ(full->alpha, 0);
    group.set_alpha(1);
    EXPECT_DOUBLE_EQ(full->alpha, 1);
    EXPECT_DOUBLE_EQ(half->alpha, 0.5);
}

TEST_F(GxTypedSpriteGroupTest, AMemberAddedAtZeroAlphaShowsWhenTheGroupFadesIn)
{
    SpriteGroup group;
    group.set_alpha(0);
    auto s = sprite(0, 0);
    group.add(s);
    EXPECT_EQ(s->alpha, 0);
    group.set_alpha(0.5);
    EXPECT_DOUBLE_EQ(s->alpha, 0.5);
}

TEST_F(GxTypedSpriteGroupTest, SizeIsTheMembersBounds)
{
    SpriteGroup group;
    auto a = sprite(0, 0), b = sprite(30, 4);
    a->set_width(10);
    a->set_height(2);
    b->set_width(5);
    b->set_height(10);
    group.add(a);
    group.add(b);
    // Measured between the outermost edges: a spans 0 to 10 and b 30 to 35, so the width is 35;
    // vertically b reaches 4 + 10 = 14. Setting a width does not change the result.
    EXPECT_EQ(group.get_width(), 35);
    EXPECT_EQ(group.get_height(), 14);
    group.set_width(500);
    EXPECT_EQ(group.get_width(), 35);
    group.remove(a);
    group.remove(b);
    EXPECT_EQ(group.get_width(), 0) << "only empty slots";
}

TEST_F(GxTypedSpriteGroupTest, PointsAreCopiedIntoEveryMember)
{
    SpriteGroup group;
    auto s = sprite(0, 0);
    group.add(s);
    group.scale->set(2, 2);
    // Setting a single axis is passed on as well, and y keeps the 2 set before.
    group.scale->set_x(3);
    EXPECT_EQ(s->scale->x, 3);
    EXPECT_EQ(s->scale->y, 2);
    group.scrollFactor->set(0, 0.5);
    auto late = sprite(0, 0);
    group.add(late);
    EXPECT_EQ(late->scrollFactor->y, 0.5);
}

TEST_F(GxTypedSpriteGroupTest, KillAndReviveFlagEveryMember)
{
    SpriteGroup group;
    auto s = sprite(0, 0);
    group.add(s);
    group.kill();
    EXPECT_FALSE(s->alive);
    EXPECT_FALSE(s->exists);
    group.revive();
    EXPECT_TRUE(s->alive && s->exists);
    s->kill();
    group.revive();
    EXPECT_TRUE(s->exists) << "the inner group brings it back";
}

TEST_F(GxTypedSpriteGroupTest, MembersShareTheGroupsCameraList)
{
    SpriteGroup group;
    auto own = std::make_shared<GxCameraList>(GxCameraList{camera});
    group.set_cameras(own);
    auto s = sprite(0, 0);
    group.add(s);
    // Compares the pointers, so the member holds the same list and not an equal copy. Adding
    // replaces a list the sprite brought along: t ends with the defaults.
    EXPECT_EQ(s->get_cameras(), own);
    SpriteGroup plain;
    auto t = sprite(0, 0);
    t->set_cameras(own);
    plain.add(t);
    EXPECT_EQ(t->get_cameras(), GxCamera::defaultCameras);
}

TEST_F(GxTypedSpriteGroupTest, SpriteOperationsAreIgnoredAndHelpersExist)
{
    SpriteGroup group;
    EXPECT_EQ(&group.loadGraphic("assets/none.png"), &group);
    EXPECT_EQ(group.get_pixels(), nullptr);
    EXPECT_NE(group.last, nullptr);
    EXPECT_NE(group._point, nullptr);
    EXPECT_NE(group._rect, nullptr);
    auto s = sprite(5, 5);
    s->set_width(10);
    s->set_height(10);
    group.add(s);
    EXPECT_TRUE(group.overlaps(s.get(), true)) << "screen space needs the helpers";
    group.destroy();
    EXPECT_FALSE(s->exists);
    // A repeated destroy has to pass without needing what the first one released.
    group.destroy();
}
