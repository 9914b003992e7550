// Pictures of the title, selection, introduction and overlay screens for a person to look at: written only
// when MARROWICK_SHOTS names a folder (under xvfb-run or the offscreen driver); skipped otherwise.
#include "MapOverlayFixture.h"

#include "vava/entities/ClickIcon.h"
#include "vava/states/IntroState.h"
#include "vava/states/NewspaperState.h"
#include "vava/states/PlayerSelectState.h"
#include "vava/states/SettingsState.h"

#include "gx/GxSprite.h"
#include "gx/ui/GxButton.h"

#include <cstdlib>

using namespace vava;
using screenstest::MapOverlayTest;

namespace
{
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
    Reg::curDay = 1;
    Reg::openedNewspaper = true;
    map().openSubState(std::make_shared<NewspaperState>());
    run(1.2);
    shot("newspaper");
}
