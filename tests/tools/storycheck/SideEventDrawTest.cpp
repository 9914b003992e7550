#include "storycheck/SideEventDraw.h"

#include "core/Json.h"

#include <gtest/gtest.h>

#include <string>

using storycheck::Side;
using storycheck::SideEventDraw;

namespace
{
constexpr int LAKE_INDEX = 5;
constexpr int BARN_INDEX = 1;

// The ids of a list, in order, with a * after each locked one.
std::string ids(const core::Dynamic& list)
{
    std::string text;
    for (const auto& event : list.elements())
        text += event["sideEventId"].toString() +
                (event["isLocked"].isBool() && event["isLocked"].asBool() ? "*" : "") + " ";
    return text;
}

std::string drawn(SideEventDraw& draw, int region, Side side)
{
    const core::Dynamic event = draw.draw(region, side);
    return event.isNull() ? "none" : event["sideEventId"].toString();
}
} // namespace

TEST(SideEventDraw, DrawsTheLastUnlockedEvent)
{
    SideEventDraw draw;
    draw.setList(LAKE_INDEX, Side::Pigs,
                 core::parseJson(R"([{"sideEventId": "A", "isLocked": true},
        {"sideEventId": "B"}, {"sideEventId": "C", "isLocked": true}])",
                                 "list"));
    EXPECT_EQ(drawn(draw, LAKE_INDEX, Side::Pigs), "B");
    EXPECT_EQ(ids(draw.list(LAKE_INDEX, Side::Pigs)), "A* C* ");
    EXPECT_EQ(drawn(draw, LAKE_INDEX, Side::Pigs), "none");
    EXPECT_EQ(ids(draw.list(LAKE_INDEX, Side::Pigs)), "A* C* ") << "an empty draw changes nothing";
}

TEST(SideEventDraw, UsesEachEventOnce)
{
    SideEventDraw draw;
    draw.setList(BARN_INDEX, Side::Vava,
                 core::parseJson(R"([{"sideEventId": "A"}, {"sideEventId": "B", "isLocked": false}])", "list"));
    EXPECT_EQ(drawn(draw, BARN_INDEX, Side::Vava), "B");
    EXPECT_EQ(drawn(draw, BARN_INDEX, Side::Vava), "A");
    EXPECT_EQ(drawn(draw, BARN_INDEX, Side::Vava), "none");
}

TEST(SideEventDraw, UnlockingMovesTheEventToTheEnd)
{
    SideEventDraw draw;
    draw.setList(LAKE_INDEX, Side::Pigs,
                 core::parseJson(R"([{"sideEventId": "X", "isLocked": true},
        {"sideEventId": "Y"}, {"sideEventId": "Z"}])",
                                 "list"));
    draw.applyUnlocker(core::parseJson(
        R"({"sideEventUnlocker": {"unlocksAtRegion": "Lake", "unlocksForCharacter": "Pigs", "unlocksId": "X"}})", "r"));
    EXPECT_EQ(ids(draw.list(LAKE_INDEX, Side::Pigs)), "Y Z X ");
    EXPECT_EQ(drawn(draw, LAKE_INDEX, Side::Pigs), "X");

    draw.applyUnlocker(core::parseJson(
        R"({"sideEventUnlocker": {"unlocksAtRegion": "Lake", "unlocksForCharacter": "Pigs", "unlocksId": "Q"}})", "r"));
    EXPECT_EQ(ids(draw.list(LAKE_INDEX, Side::Pigs)), "Y Z ") << "an id that matches nothing changes nothing";
}

TEST(SideEventDraw, ComparesIdsAsText)
{
    SideEventDraw draw;
    draw.setList(BARN_INDEX, Side::Pigs,
                 core::parseJson(R"([{"sideEventId": "3", "isLocked": true}, {"sideEventId": 4}])", "list"));
    draw.applyUnlocker(core::parseJson(
        R"({"sideEventUnlocker": {"unlocksAtRegion": "Barn", "unlocksForCharacter": "anyone", "unlocksId": 3}})", "r"));
    EXPECT_EQ(ids(draw.list(BARN_INDEX, Side::Pigs)), "4 3 ") << "3 matches \"3\"; any character but Vava means the Pigs";
}

TEST(SideEventDraw, RunsTheEventsUnlockerWhenItIsDrawn)
{
    SideEventDraw draw;
    draw.setList(BARN_INDEX, Side::Vava,
                 core::parseJson(R"([{"sideEventId": "sequel", "isLocked": true}, {"sideEventId": "x"},
        {"sideEventId": "first", "sideEventUnlocker":
            {"unlocksAtRegion": "Barn", "unlocksForCharacter": "Vava", "unlocksId": "sequel"}}])",
                                 "list"));
    EXPECT_EQ(drawn(draw, BARN_INDEX, Side::Vava), "first");
    EXPECT_EQ(ids(draw.list(BARN_INDEX, Side::Vava)), "x sequel ");
    EXPECT_EQ(drawn(draw, BARN_INDEX, Side::Vava), "sequel") << "the unlocked event is drawn next";
}

TEST(SideEventDraw, AnEventThatUnlocksItselfIsStillTaken)
{
    SideEventDraw draw;
    draw.setList(LAKE_INDEX, Side::Vava,
                 core::parseJson(R"([{"sideEventId": "other"}, {"sideEventId": "self",
        "sideEventUnlocker": {"unlocksAtRegion": "Lake", "unlocksForCharacter": "Vava", "unlocksId": "self"}},
        {"sideEventId": "last", "isLocked": true}])",
                                 "list"));
    EXPECT_EQ(drawn(draw, LAKE_INDEX, Side::Vava), "self");
    EXPECT_EQ(ids(draw.list(LAKE_INDEX, Side::Vava)), "other last* ");
}
