/*
 * Tests how side events are drawn from a region's list and how unlockers free locked events,
 * possibly in another list. SideEventUtil looks up a list by region and side through a list
 * finder, which the fixture replaces with a search of its own map. Arrays in core::Dynamic are
 * shared between copies, so the handle a test keeps shows the changes made through the finder.
 * getSideEvent applies the chosen event's unlocker and then removes the event, while
 * checkResultForUnlocker applies one carried by a result; an event that gets unlocked moves to the
 * end, where the next draw starts.
 */
#include "vava/util/SideEventUtil.h"

#include "core/Json.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

using vava::SideEventUtil;

namespace
{
// Small side-event lists standing in for the map's regions, keyed by region and side.
class SideEventUtilTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The lambda holds this, so the finder must be replaced in TearDown before the fixture is
        // destroyed.
        SideEventUtil::setListFinder(
            [this](const std::string& region, bool vava) -> core::Dynamic
            {
                // find, and not the index operator, so that asking for an unknown region adds no
                // entry; such a region yields a null list.
                const auto found = lists.find({region, vava});
                return found == lists.end() ? core::Dynamic() : found->second;
            });
    }
    void TearDown() override { SideEventUtil::useMapRegions(); }

    // Stores a parsed list and returns a reference to it. Entries of a std::map stay where they
    // are, so adding a second list does not invalidate the first reference.
    core::Dynamic& list(const std::string& region, bool vava, const char* json)
    {
        return lists[{region, vava}] = core::parseJson(json, "test list");
    }

    static std::vector<std::string> ids(const core::Dynamic& events)
    {
        std::vector<std::string> out;
        // Ids may be numbers or strings in the data; as text they can be compared in one way.
        for (const auto& e : events.elements())
            out.push_back(e["sideEventId"].toString());
        return out;
    }

    // The Boolean is true for the Vava's list and false for the Pigs'.
    std::map<std::pair<std::string, bool>, core::Dynamic> lists;
};

using Ids = std::vector<std::string>;

TEST_F(SideEventUtilTest, DrawsTheLastUnlockedEvent)
{
    // The search runs from the end: C is locked and passed over, B is taken, and the locked events
    // keep their order.
    core::Dynamic events = list("Barn", true, R"([{"sideEventId": "A", "isLocked": true}, {"sideEventId": "B"},
                              {"sideEventId": "C", "isLocked": true}])");
    EXPECT_EQ(SideEventUtil::getSideEvent(events)["sideEventId"], core::Dynamic("B"));
    EXPECT_EQ(ids(events), (Ids{"A", "C"}));
    EXPECT_TRUE(SideEventUtil::getSideEvent(events).isNull()) << "only locked events left";
    EXPECT_EQ(ids(events), (Ids{"A", "C"}));
}

TEST_F(SideEventUtilTest, DrawsFromTheEndUntilTheListIsEmpty)
{
    // One event has no isLocked and the other has false; both count as unlocked, so the draws give
    // 2 and then 1.
    core::Dynamic events = list("Barn", true, R"([{"sideEventId": 1}, {"sideEventId": 2, "isLocked": false}])");
    EXPECT_EQ(SideEventUtil::getSideEvent(events)["sideEventId"], core::Dynamic(2));
    EXPECT_EQ(SideEventUtil::getSideEvent(events)["sideEventId"], core::Dynamic(1));
    EXPECT_TRUE(SideEventUtil::getSideEvent(events).isNull());
    EXPECT_EQ(events.size(), 0U);
    EXPECT_TRUE(SideEventUtil::getSideEvent(core::Dynamic()).isNull()) << "a story without a list";
}

TEST_F(SideEventUtilTest, OnlyATrueLocks)
{
    // y comes last but is locked by a true Boolean. The text "yes" is not one, so x can be drawn.
    core::Dynamic events = list("Lake", false, R"([{"sideEventId": "x", "isLocked": "yes"}, {"sideEventId": "y",
        "isLocked": true}])");
    EXPECT_EQ(SideEventUtil::getSideEvent(events)["sideEventId"], core::Dynamic("x"));
}

TEST_F(SideEventUtilTest, AResultUnlocksAnEventOfAnotherRegionAndSide)
{
    core::Dynamic lake = list("Lake", false, R"([{"sideEventId": "7", "isLocked": true}, {"sideEventId": "Y"},
        {"sideEventId": "Z"}])");
    core::Dynamic vavaLake = list("Lake", true, R"([{"sideEventId": "7", "isLocked": true}])");
    // The id is compared as text: the number 7 matches "7".
    SideEventUtil::checkResultForUnlocker(core::parseJson(
        R"({"resultTxt": "t", "sideEventUnlocker": {"unlocksAtRegion": "Lake", "unlocksForCharacter": "Pigs",
            "unlocksId": 7}})",
        "result"));
    // The unlocked event has moved from position 0 to the end, which makes it the next one drawn.
    EXPECT_EQ(ids(lake), (Ids{"Y", "Z", "7"}));
    EXPECT_EQ(lake[2]["isLocked"], core::Dynamic(false));
    EXPECT_EQ(vavaLake[0]["isLocked"], core::Dynamic(true)) << "the Vava's list is another list";
    EXPECT_EQ(SideEventUtil::getSideEvent(lake)["sideEventId"], core::Dynamic("7"));
}

TEST_F(SideEventUtilTest, AnyOtherCharacterNameMeansThePigs)
{
    // "vava" in lower case is not "Vava", so the unlocker is applied to the Pigs' list of the
    // barn.
    core::Dynamic pigs = list("Barn", false, R"([{"sideEventId": "a", "isLocked": true}, {"sideEventId": "b"}])");
    SideEventUtil::checkResultForUnlocker(core::parseJson(
        R"({"sideEventUnlocker": {"unlocksAtRegion": "Barn", "unlocksForCharacter": "vava", "unlocksId": "a"}})",
        "result"));
    EXPECT_EQ(ids(pigs), (Ids{"b", "a"}));
}

TEST_F(SideEventUtilTest, ADrawnEventUnlocksBeforeItIsTaken)
{
    // Drawing C unlocks A in the same list and B in the Pigs' list of the barn.
    core::Dynamic vava = list("Marrowick", true, R"([{"sideEventId": "A", "isLocked": true}, {"sideEventId": "C",
        "sideEventUnlocker": {"unlocksAtRegion": "Marrowick", "unlocksForCharacter": "Vava", "unlocksId": "A"}}])");
    core::Dynamic pigs = list("Barn", false, R"([{"sideEventId": "B", "isLocked": true}, {"sideEventId": "D"}])");
    // C stands at position 1 when chosen. Its unlocker moves A behind it, so the list becomes C, A
    // before C is removed. Removing by the old position would take A instead, and the check on the
    // next line would fail.
    EXPECT_EQ(SideEventUtil::getSideEvent(vava)["sideEventId"], core::Dynamic("C"));
    EXPECT_EQ(ids(vava), (Ids{"A"}));
    EXPECT_EQ(SideEventUtil::getSideEvent(vava)["sideEventId"], core::Dynamic("A"));

    // This handle shares its record with the list, so the unlocker set on it belongs to the event
    // that is drawn below.
    core::Dynamic last = pigs[1];
    last.set(
        "sideEventUnlocker",
        core::parseJson(R"({"unlocksAtRegion": "Barn", "unlocksForCharacter": "Pigs", "unlocksId": "B"})", "unlocker"));
    // D is the only unlocked event at first. Drawing it frees B, which the next draw then returns.
    EXPECT_EQ(SideEventUtil::getSideEvent(pigs)["sideEventId"], core::Dynamic("D"));
    EXPECT_EQ(ids(pigs), (Ids{"B"}));
    EXPECT_EQ(SideEventUtil::getSideEvent(pigs)["sideEventId"], core::Dynamic("B"));
}

TEST_F(SideEventUtilTest, AnEventThatUnlocksItselfIsStillTaken)
{
    // The unlocker names the very event being drawn. The draw must still return S and take it out
    // of the list, leaving the locked T.
    core::Dynamic events = list("Barn", true, R"([{"sideEventId": "S", "sideEventUnlocker": {"unlocksAtRegion":
        "Barn", "unlocksForCharacter": "Vava", "unlocksId": "S"}}, {"sideEventId": "T", "isLocked": true}])");
    EXPECT_EQ(SideEventUtil::getSideEvent(events)["sideEventId"], core::Dynamic("S"));
    EXPECT_EQ(ids(events), (Ids{"T"}));
}

TEST_F(SideEventUtilTest, UnlockersThatNameNothingChangeNothing)
{
    // A is first and B last, so if an unlocker wrongly matched A, the order would change to B, A
    // and the ids would show it.
    core::Dynamic events = list("Barn", true, R"([{"sideEventId": "A", "isLocked": true}, {"sideEventId": "B"}])");
    const char* UNLOCKERS[] = {
        R"({"unlocksAtRegion": "Barn", "unlocksForCharacter": "Vava", "unlocksId": "Q"})",   // no such id
        R"({"unlocksAtRegion": "Castle", "unlocksForCharacter": "Vava", "unlocksId": "A"})", // no such region
        R"({"unlocksAtRegion": "barn", "unlocksForCharacter": "Vava", "unlocksId": "A"})",   // keys are exact
        R"({"unlocksAtRegion": "Lake", "unlocksForCharacter": "Vava", "unlocksId": "A"})",   // region without a list
        R"({"unlocksForCharacter": "Vava", "unlocksId": "A"})",
        R"({"unlocksAtRegion": "Barn", "unlocksForCharacter": "Vava"})",
        R"({"unlocksAtRegion": "Barn", "unlocksForCharacter": "Vava", "unlocksId": null})",
        R"("Barn")",
    };
    for (const char* unlocker : UNLOCKERS)
    {
        // The unlocker is wrapped in a new result each time, since checkResultForUnlocker looks
        // for it under that key.
        core::Dynamic result = core::Dynamic::object();
        result.set("sideEventUnlocker", core::parseJson(unlocker, "unlocker"));
        SideEventUtil::checkResultForUnlocker(result);
        EXPECT_EQ(ids(events), (Ids{"A", "B"})) << unlocker;
        EXPECT_EQ(events[0]["isLocked"], core::Dynamic(true)) << unlocker;
    }
    SideEventUtil::checkEventForUnlocker(core::parseJson(R"({"sideEventId": "plain"})", "event"));
    EXPECT_EQ(ids(events), (Ids{"A", "B"}));
}

TEST_F(SideEventUtilTest, RepeatedIdsAreEachVisitedOnceAsTheListShifts)
{
    // Every position is visited once while matches move to the end: the first X moves to the end, the second
    // slides into position 0 and is passed over, so it stays locked where it is.
    core::Dynamic events = list("Barn", true, R"([{"sideEventId": "X", "n": 1, "isLocked": true},
        {"sideEventId": "X", "n": 2, "isLocked": true}, {"sideEventId": "Y"}])");
    // From X1, X2, Y the pass turns position 0 into X2, Y, X1. Position 1 is then Y, and position
    // 2 is X1 again, already at the end, so the order stays.
    SideEventUtil::applyUnlocker(
        core::parseJson(R"({"unlocksAtRegion": "Barn", "unlocksForCharacter": "Vava", "unlocksId": "X"})", "u"));
    // The size shows that the move neither lost nor doubled an event; ASSERT guards the indexing
    // below.
    ASSERT_EQ(events.size(), 3U);
    EXPECT_EQ(events[0]["n"], core::Dynamic(2));
    EXPECT_EQ(events[0]["isLocked"], core::Dynamic(true));
    EXPECT_EQ(events[1]["sideEventId"], core::Dynamic("Y"));
    EXPECT_EQ(events[2]["n"], core::Dynamic(1));
    EXPECT_EQ(events[2]["isLocked"], core::Dynamic(false));
}

TEST_F(SideEventUtilTest, IdsCompareAsText)
{
    EXPECT_EQ(SideEventUtil::idText(core::Dynamic(3)), "3");
    // A whole float is written without a fraction, so 3.0 and 3 name the same event, while the
    // string "03" keeps its zero and matches neither.
    EXPECT_EQ(SideEventUtil::idText(core::Dynamic(3.0)), "3");
    EXPECT_EQ(SideEventUtil::idText(core::Dynamic(2.5)), "2.5");
    EXPECT_EQ(SideEventUtil::idText(core::Dynamic("03")), "03");
    // Null and Booleans give no id at all, so an unlocker whose unlocksId is null has nothing to
    // match.
    EXPECT_EQ(SideEventUtil::idText(core::Dynamic()), std::nullopt);
    EXPECT_EQ(SideEventUtil::idText(core::Dynamic(true)), std::nullopt);
}

// A plain TEST without the fixture, so no substitute list finder is installed. Region keys are
// recognised even though no region can be found without the map, and they are compared with their
// case.
TEST(SideEventUtilMap, WithoutTheMapNoRegionIsFound)
{
    EXPECT_EQ(SideEventUtil::getRegion("Barn"), nullptr);
    EXPECT_TRUE(SideEventUtil::isRegionKey("WitchsHut"));
    EXPECT_FALSE(SideEventUtil::isRegionKey("witchsHut"));
}
} // namespace
