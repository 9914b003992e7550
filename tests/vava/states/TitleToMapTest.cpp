// A player's road from the title screen onto the map: Play, one player, the Pigs, the three introduction
// pages, the map with its first turn banner.
#include "ScreensFixture.h"

#include "vava/entities/ClickIcon.h"
#include "vava/states/GameState.h"
#include "vava/states/IntroState.h"
#include "vava/states/PlayerSelectState.h"
#include "vava/states/PlayerTurnState.h"
#include "vava/util/TypeText.h"

#include "gx/GxSprite.h"
#include "gx/ui/GxButton.h"

using namespace vava;
using screenstest::ScreensTest;

TEST_F(ScreensTest, PlaysFromTheTitleThroughSelectionAndIntroductionOntoTheMap)
{
    start();
    ASSERT_NE(current<TitleState>(), nullptr);
    run(0.6);
    clickOn(*current<TitleState>()->btnPlay);
    ASSERT_TRUE(driver->runUntil([this] { return current<PlayerSelectState>() != nullptr; }, 2));

    run(0.5); // the page shows through its fade-in from black
    driver->click(1225, 192); // one player
    auto* select = current<PlayerSelectState>();
    ASSERT_TRUE(select->selNumPlayers);
    clickOn(*select->pigs);
    ASSERT_TRUE(driver->runUntil([this] { return current<IntroState>() != nullptr; }, 2));
    EXPECT_TRUE(Reg::singlePlayer);
    EXPECT_EQ(Reg::playerOne, "Pigs");
    EXPECT_EQ(Reg::playerTwo, "Vava");
    EXPECT_FALSE(Reg::musicTitle->get_playing());

    for (int page = 0; page < 3; ++page)
    {
        auto* intro = current<IntroState>();
        ASSERT_NE(intro, nullptr) << "page " << page + 1;
        // Read at the typewriter's own pace, then go on with ENTER.
        ASSERT_TRUE(waitForIntroPage(*intro)) << "page " << page + 1;
        driver->pressKey(GxKey::ENTER);
    }
    ASSERT_TRUE(driver->runUntil([this] { return current<GameState>() != nullptr; }, 2));
    EXPECT_TRUE(Reg::musicGameLayer01->get_playing());
    EXPECT_EQ(Reg::curPlayer, "Pigs") << "the first player starts";
    ASSERT_TRUE(waitFor<PlayerTurnState>(10)) << "the map's opening ends with the first turn banner";
    EXPECT_EQ(innermost<PlayerTurnState>()->character, "Pigs");
}
