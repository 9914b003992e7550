// Pictures of the title, selection, introduction and overlay screens for a person to look at: written only
// when MARROWICK_SHOTS names a folder (under xvfb-run or the offscreen driver); skipped otherwise.
#include "MapOverlayFixture.h"

#include "vava/entities/ClickIcon.h"
#include "vava/entities/hud/PigsHud.h"
#include "vava/entities/hud/Pin.h"
#include "vava/entities/hud/RegionLabel.h"
#include "vava/entities/hud/VavaHud.h"
#include "vava/states/IntroState.h"
#include "vava/states/NewspaperState.h"
#include "vava/states/PlayerSelectState.h"
#include "vava/states/SettingsState.h"
#include "vava/states/StoryState.h"
#include "vava/util/StatsUtil.h"

#include "gx/GxSprite.h"
#include "gx/ui/GxButton.h"

#include "core/Dynamic.h"

#include <cstdlib>
#include <string>

using namespace vava;
using screenstest::MapOverlayTest;

namespace
{
// With no folder named, the skip returns from SetUp before the base fixture's own SetUp, and
// GoogleTest then leaves out the test body but still runs TearDown.
class ScreenShots : public MapOverlayTest
{
protected:
    void SetUp() override
    {
        const char* dir = std::getenv("MARROWICK_SHOTS");
        if (dir == nullptr || *dir == '\0')
            GTEST_SKIP() << "set MARROWICK_SHOTS to a folder to write the pictures";
        folder = dir;
        MapOverlayTest::SetUp();
    }
    // The name becomes the file name, so two shots with one name in a run go to the same path. A
    // picture that can't be written fails the test without stopping it, so the later ones are
    // still taken.
    void shot(const std::string& name) { EXPECT_TRUE(driver->screenshot(folder + "/" + name + ".png")) << name; }
    std::string folder;
};
} // namespace

TEST_F(ScreenShots, TitleSelectionAndIntroduction)
{
    start();
    run(1);
    shot("title");
    clickOn(*current<TitleState>()->btnOptions);
    run(0.8);
    shot("settings");
    driver->pressKey(GxKey::ESCAPE);
    run(0.8);
    clickOn(*current<TitleState>()->btnPlay);
    // The state is awaited with an ASSERT because the lines below dereference it without a null
    // check.
    ASSERT_TRUE(driver->runUntil([this] { return current<PlayerSelectState>() != nullptr; }, 2));
    run(1);
    driver->moveMouse(1225, 192);
    shot("select_count");
    driver->click(1225, 192);
    moveOnto(*current<PlayerSelectState>()->vava);
    shot("select_side");
    clickOn(*current<PlayerSelectState>()->vava);
    ASSERT_TRUE(driver->runUntil([this] { return current<IntroState>() != nullptr; }, 2));
    auto* intro = current<IntroState>();
    // Waits on the widget itself, for up to 20 seconds, since the picture is meant to include it.
    ASSERT_TRUE(driver->runUntil([intro] { return intro->buttonClick->visible; }, 20));
    run(0.3);
    shot("intro1");
}

TEST_F(ScreenShots, MapOverlays)
{
    openMap("Vava", true);
    run(0.7);
    shot("banner_vava");
    dismissBanner();
    driver->pressKey(GxKey::P);
    run(1.4);
    shot("pause");
    driver->pressKey(GxKey::P);
    run(1);
    // The page is opened directly instead of by playing a day out, so the day is set before the
    // state is made.
    Reg::curDay = 1;
    Reg::openedNewspaper = true;
    map().openSubState(std::make_shared<NewspaperState>());
    run(1.2);
    shot("newspaper");
}

TEST_F(ScreenShots, MapHoversPanelsAtTheirExtremesAndStoryChoices)
{
    openMap("Vava", false);
    dismissBanner();
    // Wealth runs against the other two values: the full row pairs its high reputation and quality
    // with a negative wealth, the empty row pairs zeros with a positive one.
    const struct
    {
        const char* name;
        int rep, wealth, quality;
    } PANELS[] = {{"panels_full", 20, -257786, 25}, {"panels_empty", 0, 257806, 0}};
    for (const auto& p : PANELS)
        for (const char* player : {"Pigs", "Vava"})
        {
            // Both sides get the same numbers, so the two pictures of a row differ only by whose
            // turn it is, as in panels_full_Pigs_on_turn and panels_full_Vava_on_turn.
            Reg::stats->repVava = Reg::stats->repPigs = p.rep;
            Reg::stats->wealthVava = Reg::stats->wealthPigs = p.wealth;
            Reg::stats->restaurantQuality = p.quality;
            Reg::curPlayer = player;
            // The HUDs are updated after the stats and the current player are assigned; updated
            // earlier, they would work from the previous round's values.
            map().vavaHud->updateVavaHud();
            map().pigsHud->updatePigsHud();
            run(0.1);
            shot(std::string(p.name) + "_" + player + "_on_turn");
        }
    for (const auto& region : map().allRegions())
    {
        map().displayIcon("Vava", region->regionEnum);
        map().displayIcon("Pigs", region->regionEnum);
        driver->moveMouse(region->pin->x + 22, region->pin->y + 22);
        run(0.8);
        shot("hover_" + region->regionEnum);
    }
    // Takes the pointer off the last region's pin, so its hover does not carry into the story
    // pictures.
    driver->moveMouse(1800, 1000);
    run(0.5);
    // The Barn's side events of two and of three choices, each drawn next by putting a copy of it back last.
    const core::Dynamic& events = map().barn->storyVava["sideEvents"];
    for (const bool three : {false, true})
    {
        for (std::size_t i = 0; i < events.size(); ++i)
            if (events[i]["choiceThree"].isNull() != three &&
                !(events[i]["isLocked"].isBool() && events[i]["isLocked"].asBool()))
            {
                map().barn->putBackSideEvent(core::Dynamic(events[i]), "Vava");
                break;
            }
        map().showStoryState("Barn", map().barn);
        run(0.8);
        auto* story = innermost<StoryState>();
        ASSERT_NE(story, nullptr);
        // Taken in the first round only, as the file name does not tell the rounds apart.
        if (!three)
        {
            moveOnto(*story->choiceTwoBox);
            run(0.2);
            shot("story_choice_hovered");
        }
        clickOn(*story->choiceTwoBox);
        // Clicks through the text every half second until the side event's choices are up, for at
        // most 30 game seconds.
        for (int i = 0; i < 60 && story->state != vava::EState::SideEventChoices; ++i)
        {
            run(0.5);
            driver->click(1800, 1000);
        }
        run(0.8);
        const std::string name = three ? "story_side_event_three" : "story_side_event_two";
        driver->moveMouse(1800, 1000);
        run(0.2);
        shot(name + "_plain");
        // The third box is hovered only in the round whose event has a third choice.
        moveOnto(three ? *story->seBoxThree : *story->seBoxOne);
        run(0.2);
        shot(name + "_hovered");
        // Back to the map before the next round opens a story screen of its own; the story pointer
        // is not used past this point and is fetched anew.
        map().closeSubState();
        run(0.2);
    }
}
