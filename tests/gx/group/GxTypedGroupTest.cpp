/*
 * Exercises a typed group's slot bookkeeping: adding, removing, inserting, sorting, recycling,
 * shrinking and walking members, mostly with plain objects told apart by their y. A removed member
 * normally leaves an empty slot behind, so length counts slots rather than objects, and later adds
 * fill the holes; several tests follow the slots through a chain of such changes. The last part
 * checks lifetime: helper objects drop themselves from the group inside their own update or draw
 * while the group is their only owner, and record in static fields whether they survived the call.
 */
#include "gx/group/GxTypedGroup.h"
#include "gx/math/GxPoint.h"

#include "../ObjectsFixture.h"

#include "gx/GxObject.h"
#include "gx/GxSprite.h"
#include "gx/util/GxSort.h"

#include "core/Error.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
class GxTypedGroupTest : public ObjectsFixture
{
};

using ObjectGroup = GxTypedGroup<GxObject>;

std::shared_ptr<GxObject> at(double y)
{
    return std::make_shared<GxObject>(0, y);
}

/// Counts its destroy calls, so a double destroy shows.
class Counted : public GxObject
{
public:
    void destroy() override
    {
        ++destroyCalls;
        GxObject::destroy();
    }
    int destroyCalls = 0;
};
} // namespace

TEST_F(GxTypedGroupTest, EmptyGroupsCountMinusOne)
{
    ObjectGroup group;
    EXPECT_EQ(group.engineType, 2);
    // -1 and 0 mean different things: -1 says that no slot holds an object, 0 that there are
    // objects but none in the state asked for. The dead object at the end turns countLiving from
    // -1 to 0.
    EXPECT_EQ(group.countLiving(), -1);
    EXPECT_EQ(group.countDead(), -1);
    EXPECT_EQ(group.getFirstNull(), -1);
    auto a = at(0);
    group.add(a);
    group.remove(a);
    EXPECT_EQ(group.countLiving(), -1) << "only empty slots";
    EXPECT_EQ(group.getFirstNull(), 0);
    auto dead = at(0);
    dead->set_alive(false);
    group.add(dead);
    EXPECT_EQ(group.countLiving(), 0);
    EXPECT_EQ(group.countDead(), 1);
}

TEST_F(GxTypedGroupTest, AddIgnoresDuplicatesAndFillsHolesFirst)
{
    ObjectGroup group;
    auto a = at(0), b = at(1), c = at(2), d = at(3);
    group.add(a);
    EXPECT_EQ(group.add(a), a);
    EXPECT_EQ(group.length, 1);
    group.add(b);
    group.add(c);
    EXPECT_EQ(group.remove(b), b);
    // Without splice, remove empties slot 1 but keeps it, so the length stays 3 and d lands in
    // that slot instead of at index 3.
    EXPECT_EQ(group.length, 3);
    group.add(d);
    EXPECT_EQ(group.members[1], d);
    EXPECT_EQ(group.remove(at(9)), nullptr) << "not a member";
    EXPECT_EQ(group.add(nullptr), nullptr);
}

// Add keeps an index of members and empty slots; every way of emptying or moving slots must keep it true:
// the lowest empty slot is filled first, and an object removed (or moved out) can be added again.
TEST_F(GxTypedGroupTest, AddFillsTheLowestEmptySlotAfterAnyChange)
{
    auto a = at(0), b = at(1), c = at(2), d = at(3), e = at(4), f = at(5);
    ObjectGroup group;
    for (const auto& m : {a, b, c, d})
        group.add(m);
    group.remove(d);
    group.remove(b); // empty: 1 and 3, the lower one first
    group.add(e);
    EXPECT_EQ(group.members[1], e);
    group.add(f);
    EXPECT_EQ(group.members[3], f);
    EXPECT_EQ(group.length, 4);

    // The slots are now a, e, c, f. Clearing 0 and replacing c with null leaves e at 1 and f at 3,
    // so c goes back into slot 0 only if replace also took it out of the index; otherwise add
    // would treat it as a duplicate.
    group.clearSlotAt(0);
    group.replace(c, nullptr); // empty: 0 and 2
    group.add(c);
    EXPECT_EQ(group.members[0], c) << "a member replaced away is no member any more";
    group.add(group.members[1]);
    EXPECT_EQ(group.length, 4) << "still a member";

    // The comparator reads y through both pointers, so sort has to keep empty slots away from it.
    group.sort([](std::int32_t, const std::shared_ptr<GxObject>& x, const std::shared_ptr<GxObject>& y) {
        return x->y < y->y ? -1 : 1;
    }); // c(2), e(4), f(5), empty
    group.add(a);
    EXPECT_EQ(group.members[3], a) << "the empty slot sorted to the end";

    // Emptying the slot also nulls the argument, so remove must not rely on the reference after
    // that. The add of c shows that the index forgot c itself: a leftover entry would make add
    // ignore it.
    group.remove(group.members[0]); // a reference to the slot itself
    group.add(c);
    EXPECT_EQ(group.members[0], c);

    // No slot is empty here, so the insert grows the group to five and moves each old member up by
    // one. e goes from 1 to 2, and removing it must open slot 2, where d then lands.
    group.insert(0, b); // shifts every slot: b, c, e, f, a
    group.remove(e);
    group.add(d);
    EXPECT_EQ(group.members[2], d);
    group.remove(c, true); // b, d, f, a
    group.add(c);
    EXPECT_EQ(group.members[4], c) << "no empty slot: appended";
    EXPECT_EQ(group.length, 5);
}

TEST_F(GxTypedGroupTest, RemoveWithSpliceClosesTheSlot)
{
    ObjectGroup group;
    auto a = at(0), b = at(1), c = at(2), d = at(3);
    group.add(a);
    group.add(b);
    group.add(c);
    group.remove(b, true);
    EXPECT_EQ(group.length, 2);
    EXPECT_EQ(group.members[1], c);
    group.add(d);
    EXPECT_EQ(group.members[2], d);
}

TEST_F(GxTypedGroupTest, AFullGroupRefusesQuietly)
{
    ObjectGroup group(3);
    for (int i = 0; i < 3; ++i)
        group.add(at(i));
    auto fourth = at(4);
    // add and insert hand back the object even when they refuse it, so the return value does not
    // tell success. The unchanged length does, and replace answering null shows that the fourth
    // object never became a member.
    EXPECT_EQ(group.add(fourth), fourth);
    EXPECT_EQ(group.insert(0, fourth), fourth);
    EXPECT_EQ(group.length, 3);
    EXPECT_EQ(group.replace(fourth, at(5)), nullptr);
}

TEST_F(GxTypedGroupTest, InsertTakesAnEmptySlotOrShiftsTheRest)
{
    ObjectGroup group;
    auto a = at(0), b = at(1), c = at(2), d = at(3);
    group.add(a);
    group.add(b);
    group.insert(0, c);
    EXPECT_EQ(group.members, (std::vector<std::shared_ptr<GxObject>>{c, a, b}));
    group.insert(99, d);
    EXPECT_EQ(group.members.back(), d);
    group.remove(a);
    auto e = at(4);
    // Slot 1 is the hole left by a, so e goes in without shifting b and d, and the length stays 4.
    group.insert(1, e);
    EXPECT_EQ(group.members[1], e);
    EXPECT_EQ(group.length, 4);
}

TEST_F(GxTypedGroupTest, MaxSizeShrinksByDestroyingTheTail)
{
    ObjectGroup group;
    std::vector<std::shared_ptr<GxObject>> made;
    for (int i = 0; i < 5; ++i)
        made.push_back(group.add(at(i)));
    group._marker = 3;
    EXPECT_EQ(group.set_maxSize(-5), 5);
    EXPECT_EQ(group.length, 5);
    group.set_maxSize(2);
    EXPECT_EQ(group.length, 2);
    // The marker stood at 3, which is no slot of a group cut to two, so shrinking sets it back to
    // 0.
    EXPECT_EQ(group._marker, 0);
    EXPECT_TRUE(made[1]->exists);
    for (int i = 2; i < 5; ++i)
        EXPECT_FALSE(made[static_cast<std::size_t>(i)]->exists) << "slot " << i;
    group.set_maxSize(0);
    EXPECT_EQ(group.length, 2);
}

TEST_F(GxTypedGroupTest, AFullRingHandsOutItsSlotsInTurn)
{
    // At its maximum of 2, recycle makes nothing new and takes the slots in order, alive or not: b
    // is handed out although it has not been killed yet.
    ObjectGroup group(2);
    auto a = at(0), b = at(1);
    group.add(a);
    group.add(b);
    a->kill();
    const std::vector<std::shared_ptr<GxObject>> expected = {a, b, a, b};
    for (const auto& e : expected)
        EXPECT_EQ(group.recycle(), e);
    EXPECT_TRUE(a->exists) << "revived";
    b->kill();
    // Four calls have brought the turn back to slot 0. The last argument turns reviving off, so b
    // is handed out dead.
    EXPECT_EQ(group.recycle(nullptr, nullptr, false, false), a);
    EXPECT_EQ(group.recycle(nullptr, nullptr, false, false), b);
    EXPECT_FALSE(b->exists) << "not revived";
}

TEST_F(GxTypedGroupTest, AGrowingGroupReusesADeadMemberOfTheClass)
{
    GxTypedGroup<GxObject> group;
    auto sprite = std::make_shared<GxSprite>();
    group.add(sprite);
    sprite->kill();
    // Without force a subclass matches, so the dead GxSprite is handed out for the class GxObject,
    // and nothing is added.
    EXPECT_EQ(group.recycle(&GxObject::CLASS_INFO()), sprite);
    EXPECT_TRUE(sprite->exists);
    EXPECT_EQ(group.length, 1);
    sprite->kill();
    // With force, a subclass does not count: a new object is made.
    const auto made = group.recycle(&GxObject::CLASS_INFO(), nullptr, true);
    ASSERT_TRUE(made);
    EXPECT_NE(made, sprite);
    EXPECT_EQ(group.length, 2);
    EXPECT_EQ(group.getFirstAvailable(nullptr, true), nullptr);
    EXPECT_EQ(group.recycle(nullptr, nullptr) , sprite) << "any dead member without a class";
    sprite->kill();
    GxTypedGroup<GxObject> empty;
    EXPECT_EQ(empty.recycle(), nullptr) << "nothing to make it from";
    EXPECT_EQ(empty.length, 0);
}

TEST_F(GxTypedGroupTest, SortIsStableAndPutsEmptySlotsLast)
{
    ObjectGroup group;
    // Two objects share y 5, so their order after the sort shows stability; gone leaves a hole at
    // slot 2, which must end up last.
    auto first5 = at(5), one = at(1), second5 = at(5), three = at(3), gone = at(0);
    for (const auto& m : {first5, one, gone, second5, three})
        group.add(m);
    group.remove(gone);
    auto byY = [](std::int32_t order, const std::shared_ptr<GxObject>& a, const std::shared_ptr<GxObject>& b) {
        return GxSort::byValues(order, a->y, b->y);
    };
    group.sort(byY);
    EXPECT_EQ(group.members,
              (std::vector<std::shared_ptr<GxObject>>{one, three, first5, second5, nullptr}));
    EXPECT_THROW(group.sort(nullptr), core::Error);
}

TEST_F(GxTypedGroupTest, RecursiveWalksVisitMembersBeforeTheirGroup)
{
    GxTypedGroup<GxBasic> outer;
    auto inner = std::make_shared<GxTypedGroup<GxBasic>>();
    auto a = std::make_shared<GxBasic>(), b = std::make_shared<GxBasic>();
    inner->add(b);
    outer.add(a);
    outer.add(inner);
    std::vector<GxBasic*> seen;
    // With recursion the walk goes into a group before calling back for the group itself, hence b
    // before inner. Without it, below, inner counts as a plain member and b is not seen.
    outer.forEach([&](const std::shared_ptr<GxBasic>& m) { seen.push_back(m.get()); }, true);
    EXPECT_EQ(seen, (std::vector<GxBasic*>{a.get(), b.get(), inner.get()}));
    seen.clear();
    outer.forEach([&](const std::shared_ptr<GxBasic>& m) { seen.push_back(m.get()); });
    EXPECT_EQ(seen, (std::vector<GxBasic*>{a.get(), inner.get()}));
    EXPECT_THROW(outer.forEach(nullptr), core::Error);
}

TEST_F(GxTypedGroupTest, DeadWalksAndKillSkipWhatDoesNotExist)
{
    ObjectGroup group;
    auto ghost = at(0);
    ghost->set_exists(false); // alive, but not there
    group.add(ghost);
    int calls = 0;
    group.forEachDead([&](const std::shared_ptr<GxObject>&) { ++calls; });
    EXPECT_EQ(calls, 0);
    group.kill();
    EXPECT_TRUE(ghost->alive) << "kill passes over it";
    EXPECT_FALSE(group.exists);
}

TEST_F(GxTypedGroupTest, IteratorSkipsHolesAndRefusedMembers)
{
    ObjectGroup group;
    auto a = at(0), hole = at(1), b = at(2), c = at(3);
    for (const auto& m : {a, hole, b, c})
        group.add(m);
    group.remove(hole);
    auto it = group.iterator([&](const std::shared_ptr<GxObject>& m) { return m != b; });
    EXPECT_EQ(it.next(), a);
    EXPECT_EQ(it.next(), c);
    EXPECT_FALSE(it.hasNext());
    EXPECT_EQ(it.next(), nullptr);
}

TEST_F(GxTypedGroupTest, GetRandomOfOneMemberIsThatMember)
{
    ObjectGroup group;
    auto only = at(0);
    group.add(only);
    EXPECT_EQ(group.getRandom(), only);
}

TEST_F(GxTypedGroupTest, AnObjectInTwoGroupsIsDestroyedOnce)
{
    ObjectGroup first, second;
    auto shared = std::make_shared<Counted>();
    first.add(shared);
    second.add(shared);
    shared->velocity = GxPoint::get(); // a pooled point in place of its own, given back by its destroy
    // Measured while the velocity point is out of the pool, so its return shows as exactly one
    // more.
    const auto points = GxPoint::get_pool().get_length();
    first.destroy();
    second.destroy();
    // Both groups call destroy, and the local pointer keeps the object allocated in between. What
    // must happen only once is giving the point back, so the pool below grows by 1, not 2.
    EXPECT_EQ(shared->destroyCalls, 2);
    EXPECT_EQ(GxPoint::get_pool().get_length(), points + 1) << "its pooled point went back once";
    first.destroy(); // only the basic part runs again
    EXPECT_TRUE(first.members.empty());
}

TEST_F(GxTypedGroupTest, OverlapsOfANullGroupCallsNothing)
{
    bool called = false;
    EXPECT_FALSE(ObjectGroup::overlaps(
        [&](GxBasic*, double, double, bool, GxCamera*) {
            called = true;
            return true;
        },
        nullptr, 0, 0, false, nullptr));
    EXPECT_FALSE(called);
}

namespace
{
/// Removes itself from its group during its own update or draw, then notes whether it is still alive.
class SelfRemover : public GxObject
{
public:
    // update and draw get no group argument, so the test passes its group in here. It points to a
    // local of the test and is set anew in each round.
    static inline ObjectGroup* group = nullptr;
    // Weak, so that watching does not itself keep the object alive.
    static inline std::weak_ptr<GxObject> watched;
    static inline bool aliveAfterRemove = false;

    void update(double) override { leave(); }
    void draw() override { leave(); }

private:
    // Touches only the statics after the remove: with the fault, this object is gone by then.
    static void leave()
    {
        if (std::shared_ptr<GxObject> self = watched.lock())
        {
            group->remove(self);
            // This local reference would also keep the object alive, so it is dropped before the
            // check; what still holds the object then is the walk that called it.
            self.reset();
        }
        aliveAfterRemove = !watched.expired();
    }
};
} // namespace

namespace
{
/// Drops itself from its group during its own update by the way it is given, then notes whether it is alive.
class Leaver : public GxObject
{
public:
    using Way = void (*)(ObjectGroup&, const std::shared_ptr<GxObject>&);
    static inline ObjectGroup* group = nullptr;
    static inline std::weak_ptr<GxObject> watched;
    static inline Way way = nullptr;
    static inline bool aliveAfterLeaving = false;

    void update(double) override
    {
        if (std::shared_ptr<GxObject> self = watched.lock())
        {
            way(*group, self);
            self.reset();
        }
        aliveAfterLeaving = !watched.expired();
    }
};
} // namespace

TEST_F(GxTypedGroupTest, EveryWayOfDroppingAMemberDuringItsUpdateKeepsItAliveUntilTheWalkEnds)
{
    const struct
    {
        const char* label;
        Leaver::Way way;
    } CASES[] = {
        {"remove spliced", [](ObjectGroup& g, const std::shared_ptr<GxObject>& m) { g.remove(m, true); }},
        {"replace", [](ObjectGroup& g, const std::shared_ptr<GxObject>& m) { g.replace(m, nullptr); }},
        {"clear", [](ObjectGroup& g, const std::shared_ptr<GxObject>&) { g.clear(); }},
        {"smaller maximum", [](ObjectGroup& g, const std::shared_ptr<GxObject>&) { g.set_maxSize(1); }},
        {"slot cleared", [](ObjectGroup& g, const std::shared_ptr<GxObject>&) { g.clearSlotAt(1); }},
        {"group destroyed", [](ObjectGroup& g, const std::shared_ptr<GxObject>&) { g.destroy(); }},
    };
    for (const auto& c : CASES)
    {
        ObjectGroup group;
        Leaver::group = &group;
        Leaver::way = c.way;
        // Takes slot 0, so that the Leaver sits at 1: a maximum of 1 then cuts off just the
        // Leaver, and clearSlotAt(1) hits it.
        group.add(std::make_shared<GxObject>());
        {
            // The block ends the test's own reference, which leaves the group as the only owner
            // before the walk starts.
            auto member = std::make_shared<Leaver>();
            Leaver::watched = member;
            group.add(member); // slot 1
        }
        // Reset so that a true from the previous row cannot pass for this one if the member's
        // update does not run.
        Leaver::aliveAfterLeaving = false;
        group.update(1.0 / 60);
        EXPECT_TRUE(Leaver::aliveAfterLeaving) << c.label << ": freed during its own call";
        EXPECT_TRUE(Leaver::watched.expired()) << c.label << ": released once the walk returned";
    }
}

TEST_F(GxTypedGroupTest, AMemberThatRemovesItselfOutlivesItsOwnCall)
{
    for (const bool drawing : {false, true})
    {
        SCOPED_TRACE(drawing ? "draw" : "update");
        ObjectGroup group;
        SelfRemover::group = &group;
        {
            auto member = std::make_shared<SelfRemover>();
            SelfRemover::watched = member;
            group.add(member);
        }
        SelfRemover::aliveAfterRemove = false;
        if (drawing)
            group.draw();
        else
            group.update(1.0 / 60);
        EXPECT_TRUE(SelfRemover::aliveAfterRemove) << "freed during its own call";
        EXPECT_TRUE(SelfRemover::watched.expired()) << "released once the call returned";
        EXPECT_EQ(group.members[0], nullptr);
    }
}
