#include "vava/entities/EntityFixture.h"

#include "vava/Reg.h"
#include "vava/entities/hud/PigsHud.h"
#include "vava/entities/hud/VavaHud.h"
#include "vava/util/StatsUtil.h"

#include "gx/graphics/GxGraphic.h"
#include "gx/math/GxPoint.h"
#include "gx/text/GxText.h"

#include <gtest/gtest.h>

using vava::PigsHud;
using vava::Reg;
using vava::VavaHud;

namespace
{
std::string star(int n)
{
    return "assets/images/gameState/hud/star0" + std::to_string(n) + ".png";
}

std::string shown(const GxSprite& sprite)
{
    return sprite.graphic && sprite.graphic->assetsKey ? *sprite.graphic->assetsKey : std::string("(none)");
}

class HudTest : public vavatest::EntityFixture
{
};
} // namespace

TEST(HudValues, ReputationWealthAndDayTexts)
{
    // Five per point of reputation, truncated.
    const struct
    {
        int rep;
        const char* text;
    } REPS[] = {{0, "0%"}, {7, "35%"}, {13, "65%"}, {20, "100%"}};
    for (const auto& r : REPS)
        EXPECT_EQ(VavaHud::repText(r.rep), r.text) << r.rep;
    EXPECT_EQ(VavaHud::wealthText(-3), "$-3");
    EXPECT_EQ(VavaHud::wealthText(0), "$0");
    EXPECT_EQ(VavaHud::wealthText(124), "$124");
    const struct
    {
        int day;
        const char* name;
    } DAYS[] = {{1, "DAY ONE"}, {3, "DAY THREE"}, {6, "DAY SIX"}, {7, "DAY SEVEN"}, {0, "DAY SEVEN"}, {8, "DAY SEVEN"}};
    for (const auto& d : DAYS)
        EXPECT_EQ(VavaHud::dayName(d.day), d.name) << d.day;
}

TEST(HudValues, StarsFillInFiveStepsEach)
{
    const struct
    {
        int quality;
        int stars[5];
    } CASES[] = {
        {0, {0, 0, 0, 0, 0}},  {5, {5, 0, 0, 0, 0}},  {6, {5, 1, 0, 0, 0}},
        {12, {5, 5, 2, 0, 0}}, {25, {5, 5, 5, 5, 5}}, {30, {5, 5, 5, 5, 5}},
    };
    for (const auto& c : CASES)
        for (int k = 1; k <= 5; ++k)
            EXPECT_EQ(VavaHud::starPicture(k, c.quality), star(c.stars[k - 1])) << "quality " << c.quality << " star " << k;
}

TEST_F(HudTest, PanelsShowTheStatsAndFollowThemEveryFrame)
{
    Reg::stats->repVava = 13;
    Reg::stats->wealthVava = -3;
    Reg::stats->restaurantQuality = 12;
    Reg::stats->repPigs = 20;
    Reg::stats->wealthPigs = 7;
    auto vava = std::make_shared<VavaHud>();
    auto pigs = std::make_shared<PigsHud>();
    map().add(vava);
    map().add(pigs);
    EXPECT_EQ(vava->vavaRep->get_text(), "REP:");
    EXPECT_EQ(vava->vavaRepVal->get_text(), "65%");
    EXPECT_EQ(vava->vavaWealth->get_text(), "$-3");
    EXPECT_EQ(pigs->pigsRepVal->get_text(), "100%");
    EXPECT_EQ(pigs->pigsWealth->get_text(), "$7");
    const GxSprite* stars[] = {vava->star01.get(), vava->star02.get(), vava->star03.get(), vava->star04.get(),
                               vava->star05.get()};
    const int twelve[] = {5, 5, 2, 0, 0};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(shown(*stars[k]), star(twelve[k])) << "star " << k + 1;

    Reg::stats->repVava = 0;
    Reg::stats->wealthPigs = 11;
    Reg::stats->restaurantQuality = 6;
    step();
    EXPECT_EQ(vava->vavaRepVal->get_text(), "0%");
    EXPECT_EQ(pigs->pigsWealth->get_text(), "$11");
    EXPECT_EQ(shown(*vava->star02), star(1));
    EXPECT_EQ(shown(*vava->star03), star(0));
}

TEST_F(HudTest, TheFramesShowWhoseTurnItIs)
{
    const struct
    {
        const char* player;
        bool vavaActive, pigsActive;
    } CASES[] = {{"Vava", true, false}, {"Pigs", false, true}, {"", false, false}};
    for (const auto& c : CASES)
    {
        Reg::curPlayer = c.player;
        VavaHud vava;
        PigsHud pigs;
        EXPECT_EQ(vava.hudVava->visible, c.vavaActive) << c.player;
        EXPECT_EQ(vava.hudVavaInactive->visible, !c.vavaActive) << c.player;
        EXPECT_EQ(pigs.hudPigs->visible, c.pigsActive) << c.player;
        EXPECT_EQ(pigs.hudPigsInactive->visible, !c.pigsActive) << c.player;
        Reg::curPlayer = c.vavaActive ? "Pigs" : "Vava";
        vava.updateVavaHud();
        EXPECT_NE(vava.hudVava->visible, c.vavaActive) << "swapped for " << c.player;
    }
}

TEST_F(HudTest, TheDayTextKeepsItsPlaceAndChangesOnlyItsWords)
{
    Reg::curDay = 1;
    auto vava = std::make_shared<VavaHud>();
    EXPECT_EQ(vava->curDay->get_text(), "DAY ONE");
    EXPECT_DOUBLE_EQ(vava->curDay->x, 770);
    EXPECT_DOUBLE_EQ(vava->curDay->y, 25);
    EXPECT_DOUBLE_EQ(vava->curDay->alpha, 0);
    Reg::curDay = 3;
    vava->updateDay();
    EXPECT_EQ(vava->curDay->get_text(), "DAY THREE");
    EXPECT_DOUBLE_EQ(vava->curDay->x, 770);
    EXPECT_DOUBLE_EQ(vava->curDay->y, 25);
    Reg::curDay = 3;
    const auto third = std::make_shared<VavaHud>();
    EXPECT_DOUBLE_EQ(third->curDay->x, 745);
    EXPECT_DOUBLE_EQ(third->curDay->y, 27);
}

TEST_F(HudTest, TheDropLandsThePanelsAndOnlyThenTheStarsComeIn)
{
    auto vava = std::make_shared<VavaHud>();
    auto pigs = std::make_shared<PigsHud>();
    map().add(vava);
    map().add(pigs);
    EXPECT_DOUBLE_EQ(vava->hudVava->y, -390);
    EXPECT_DOUBLE_EQ(pigs->pigsWealth->y, -234);
    vava->tween(0.75, 1.45);
    pigs->tween(0.75, 1.45);
    run(1.4);
    EXPECT_DOUBLE_EQ(vava->hudVava->y, -390) << "still waiting for the start delay";
    EXPECT_DOUBLE_EQ(vava->star01->alpha, 0);
    run(0.9);
    const struct
    {
        const GxSprite* sprite;
        double y;
    } RESTING[] = {{vava->hudVava.get(), -40},   {vava->hudVavaInactive.get(), -5}, {vava->vavaRep.get(), 84},
                   {vava->vavaRepVal.get(), 69}, {vava->vavaWealth.get(), 53},      {pigs->hudPigs.get(), -45},
                   {pigs->hudPigsInactive.get(), -10}, {pigs->pigsRep.get(), 87},   {pigs->pigsRepVal.get(), 100},
                   {pigs->pigsWealth.get(), 116}};
    for (const auto& r : RESTING)
        EXPECT_DOUBLE_EQ(r.sprite->y, r.y);
    EXPECT_DOUBLE_EQ(vava->star01->alpha, 1) << "shown once the frame has landed";
    EXPECT_DOUBLE_EQ(vava->star01->scale->x, 0) << "and grown only after its own delay";
    run(1.5);
    for (const GxSprite* s : {vava->star01.get(), vava->star05.get()})
    {
        EXPECT_DOUBLE_EQ(s->scale->x, 1);
        EXPECT_DOUBLE_EQ(s->scale->y, 1);
        EXPECT_NEAR(s->angle, 0, 1e-9);
    }
    EXPECT_DOUBLE_EQ(vava->star01->x, 30) << "the stars are not moved";
    vava->tweenInDay();
    run(0.3);
    EXPECT_DOUBLE_EQ(vava->curDay->alpha, 1);
}
