// Clicks and key taps whose press and release reach the game before one update step (a touchpad tap, a slow
// frame) on every kind of button the game has: the engine's buttons and the widgets that read the mouse's release
// themselves. A click that comes with the pointer's move, even one the pointer leaves again before the step,
// lands on what lies under its press.
#include "ScreensFixture.h"

#include "vava/entities/ClickIcon.h"
#include "vava/entities/Region.h"
#include "vava/states/CreditsState.h"
#include "vava/states/GameState.h"
#include "vava/states/IntroState.h"
#include "vava/states/PausedState.h"
#include "vava/states/PlayerSelectState.h"
#include "vava/states/PlayerTurnState.h"
#include "vava/states/SettingsState.h"
#include "vava/states/StoryState.h"
#include "vava/util/TypeText.h"

#include "gx/GxSprite.h"
#include "gx/text/GxText.h"
#include "gx/ui/GxButton.h"

using namespace vava;
using screenstest::ScreensTest;

namespace
{
/// How a quick click reaches the game.
enum class Arrival
{
    AfterTheMove,     // the pointer rests there a step, then press and release come before one step
    WithTheMove,      // the move, the press and the release come before one step
    BeforeMovingAway, // the same, and the pointer moves away before that step too
};

class QuickClickTest : public ScreensTest, public ::testing::WithParamInterface<Arrival>
{
protected:
    /// A click at the point whose press and release land before the same update step.
    void quickClick(double x, double y)
    {
        if (GetParam() == Arrival::AfterTheMove)
            driver->moveMouse(x, y);
        driver->queueButton(x, y, true);
        driver->queueButton(x, y, false);
        if (GetParam() == Arrival::BeforeMovingAway)
            driver->queueMove(AWAY_X, AWAY_Y);
        driver->step(2);
    }
    // Over no button, region or choice of any screen.
    static constexpr double AWAY_X = 1, AWAY_Y = 1;
    /// The key goes down and up before the same update step.
    void quickTap(std::int32_t keyCode)
    {
        driver->queueKey(keyCode, true);
        driver->queueKey(keyCode, false);
        driver->step(2);
    }
    void quickClickOn(GxObject& object)
    {
        const auto [x, y] = middle(object);
        quickClick(x, y);
    }
};

TEST_P(QuickClickTest, EveryKindOfButtonTakesAClickWithinOneStep)
{
    start();
    run(0.6);
    auto* title = current<TitleState>();
    ASSERT_NE(title, nullptr);

    // The engine's buttons: the title's and the settings'.
    quickClickOn(*title->btnOptions);
    ASSERT_TRUE(waitFor<SettingsState>(2)) << "Options";
    run(1);
    quickClickOn(*innermost<SettingsState>()->cancelBtn);
    ASSERT_TRUE(waitFor<TitleState>(2)) << "Cancel";
    quickClickOn(*title->btnOptions);
    ASSERT_TRUE(waitFor<SettingsState>(2));
    run(1);
    quickClickOn(*innermost<SettingsState>()->confirmBtn);
    ASSERT_TRUE(waitFor<TitleState>(2)) << "Confirm";
    quickClickOn(*title->btnCredits);
    ASSERT_TRUE(waitFor<CreditsState>(2)) << "Credits";
    run(1);
    quickClick(960, 540);
    ASSERT_TRUE(waitFor<TitleState>(2)) << "a click closes the credits";
    quickClickOn(*title->btnPlay);
    ASSERT_TRUE(driver->runUntil([this] { return current<PlayerSelectState>() != nullptr; }, 2)) << "Play";

    // Widgets that read the release themselves: player selection, the introduction, the banner, a region.
    run(0.6);
    quickClick(1225, 192);
    auto* select = current<PlayerSelectState>();
    ASSERT_TRUE(select->selNumPlayers) << "one player";
    run(0.6);
    quickClickOn(*select->pigs);
    ASSERT_TRUE(driver->runUntil([this] { return current<IntroState>() != nullptr; }, 2)) << "the Pigs";
    for (int page = 0; page < 3; ++page)
    {
        auto* intro = current<IntroState>();
        ASSERT_NE(intro, nullptr) << "page " << page + 1;
        ASSERT_TRUE(waitForIntroPage(*intro)) << "page " << page + 1;
        quickClick(960, 540);
    }
    ASSERT_TRUE(driver->runUntil([this] { return current<GameState>() != nullptr; }, 2));
    ASSERT_TRUE(waitFor<PlayerTurnState>(10));
    ASSERT_TRUE(driver->runUntil([this] { return !innermost<PlayerTurnState>()->tweening; }, 3));
    quickClick(960, 540);
    GameState& map = *current<GameState>();
    ASSERT_TRUE(driver->runUntil([&map] { return map.subState == nullptr && !map.transitioning; }, 3))
        << "the banner";

    Region& lake = *map.lake;
    const double lakeX = lake.x + lake.width / 2, lakeY = lake.y + lake.height / 2;
    quickClick(lakeX, lakeY);
    ASSERT_TRUE(waitFor<StoryState>(1)) << "a region";
    run(0.6);
    auto* story = innermost<StoryState>();
    quickClickOn(*story->backBtn);
    EXPECT_TRUE(story->goingBackToMap) << "the story screen's back arrow";
    ASSERT_TRUE(driver->runUntil([&map] { return map.subState == nullptr; }, 2));

    run(0.2);
    quickClick(lakeX, lakeY);
    ASSERT_TRUE(waitFor<StoryState>(1));
    run(0.6);
    story = innermost<StoryState>();
    quickClickOn(*story->choiceOneBox);
    EXPECT_EQ(story->state, EState::StoryWrite) << "a main choice";
    for (int i = 0; i < 400 && story->state != EState::SideEventChoices && story->state != EState::Outro; ++i)
        driver->pressKey(GxKey::ENTER);
    ASSERT_EQ(story->state, EState::SideEventChoices) << "the Lake draws a side event";
    run(0.6);
    quickClickOn(*story->seBoxOne);
    EXPECT_NE(story->state, EState::SideEventChoices) << "a side-event choice";

    quickTap(GxKey::P);
    ASSERT_TRUE(waitFor<PausedState>(1)) << "P tapped within one step";
    run(0.6);
    auto* pause = innermost<PausedState>();
    quickClickOn(*pause->resumeTxt);
    EXPECT_TRUE(pause->tweening) << "a pause option";
    EXPECT_TRUE(waitFor<StoryState>(1));
}

TEST_P(QuickClickTest, ExitTakesAClickWithinOneStep)
{
    start();
    run(0.6);
    quickClickOn(*current<TitleState>()->btnExit);
    run(1);
    EXPECT_EQ(exitCodes, std::vector<int>{0});
}

std::string arrivalName(const ::testing::TestParamInfo<Arrival>& arrival)
{
    switch (arrival.param)
    {
    case Arrival::AfterTheMove:
        return "AfterTheMove";
    case Arrival::WithTheMove:
        return "WithTheMove";
    default:
        return "BeforeMovingAway";
    }
}

INSTANTIATE_TEST_SUITE_P(Arrivals, QuickClickTest,
                         ::testing::Values(Arrival::AfterTheMove, Arrival::WithTheMove, Arrival::BeforeMovingAway),
                         arrivalName);
} // namespace
