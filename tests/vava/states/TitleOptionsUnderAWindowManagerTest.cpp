// The title's Options under a real window manager, which maximises the game and makes it full screen as a desktop
// does: the frame fills the window, a click lands where its button is drawn, and Settings says what is on screen.
// The window manager answers when it gets to it: every wait is for a state, on the real clock, with a deadline.
#include "vava/states/SettingsState.h"
#include "vava/states/TitleState.h"

#include "gx/text/GxText.h"
#include "gx/ui/GxButton.h"

#include "kit/Lib.h"

#include "support/DesktopWindow.h"
#include "support/GameDriver.h"
#include "support/SdlEvents.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace
{
using namespace vava;
using support::DesktopWindow;
using support::GameDriver;

class TitleOptionsUnderAWindowManager : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!desktop.hasWindowManager())
            GTEST_SKIP() << "needs an X display with a window manager";
    }

    /// Game frames until done() holds, for at most a minute of real time.
    bool frameUntil(const std::function<bool()>& done)
    {
        const Uint32 start = SDL_GetTicks();
        // The answer of the check that ended the wait: asked again, a state seen between two reports may be gone.
        bool reached = done();
        while (!reached && SDL_GetTicks() - start < 60000)
        {
            driver.step();
            SDL_Delay(2);
            reached = done();
        }
        return reached;
    }
    template <typename T> [[nodiscard]] T* innermost() const { return dynamic_cast<T*>(driver.innermost()); }
    [[nodiscard]] bool fillsTheWindow()
    {
        return driver.harness().stage().get_stageWidth() == desktop.width() &&
               driver.harness().stage().get_stageHeight() == desktop.height();
    }

    /// Clicks the middle of the object where the window shows it: the game's 1920 x 1080 fitted into the window's
    /// real size, the pointer moved by the server (only the server moves it here). False when it cannot get there.
    [[nodiscard]] bool clickWhereDrawn(const GxObject& button)
    {
        // Placed by the window's size once the window manager is done with it.
        if (!desktop.awaitWindowManager([&] { driver.step(); }))
            return false;
        // Aimed again at every frame until the pointer is there and the stage fills the window: a window still
        // moving or resizing takes the pointer along with it.
        int x = 0, y = 0;
        const bool there = frameUntil(
            [&]
            {
                const double scale = std::min(desktop.width() / 1920.0, desktop.height() / 1080.0);
                x = static_cast<int>((desktop.width() - 1920 * scale) / 2 + (button.x + button.width / 2) * scale);
                y = static_cast<int>((desktop.height() - 1080 * scale) / 2 + (button.y + button.height / 2) * scale);
                int px = 0, py = 0;
                SDL_GetMouseState(&px, &py);
                if (px == x && py == y && fillsTheWindow())
                    return true;
                desktop.movePointer(x, y);
                return false;
            });
        sdltest::pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y);
        driver.step();
        sdltest::pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y);
        driver.step();
        return there;
    }
    [[nodiscard]] SettingsState* openOptions()
    {
        auto* title = innermost<TitleState>();
        if (title == nullptr || !clickWhereDrawn(*title->btnOptions))
            return nullptr;
        if (!frameUntil([&] { return innermost<SettingsState>() != nullptr; }))
            return nullptr;
        auto* settings = innermost<SettingsState>();
        // Its buttons take clicks once the opening has ended.
        if (!frameUntil([&] { return settings->confirmBtn->active; }))
            return nullptr;
        return settings;
    }

    GameDriver driver{nullptr, false, kit::Lib::RESIZABLE};
    DesktopWindow desktop;
};

TEST_F(TitleOptionsUnderAWindowManager, AWindowMaximisedThenMadeFullScreenKeepsTheFrameAndTheClicksOnTheWindow)
{
    // A first start: full screen, then a window chosen in Settings.
    ASSERT_TRUE(frameUntil([&] { return innermost<TitleState>() != nullptr && desktop.hasState("FULLSCREEN"); }));
    driver.step(60);
    SettingsState* settings = openOptions();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->fullScreenChoice->get_text(), "Yes");
    ASSERT_TRUE(clickWhereDrawn(*settings->fullScreenChoice));
    ASSERT_EQ(settings->fullScreenChoice->get_text(), "No");
    ASSERT_TRUE(clickWhereDrawn(*settings->confirmBtn));
    ASSERT_TRUE(frameUntil([&] { return innermost<TitleState>() != nullptr && !desktop.hasState("FULLSCREEN"); }));
    ASSERT_TRUE(frameUntil([&] { return desktop.width() == 960 && fillsTheWindow(); }));

    // The window manager maximises the window, then makes it full screen.
    desktop.askState(true, "MAXIMIZED_VERT", "MAXIMIZED_HORZ");
    ASSERT_TRUE(frameUntil([&] { return desktop.width() > 960 && fillsTheWindow(); }));
    desktop.askState(true, "FULLSCREEN");
    ASSERT_TRUE(frameUntil([&] { return desktop.hasState("FULLSCREEN"); }));
    // The state is set before the window takes the screen's size.
    ASSERT_TRUE(desktop.awaitWindowManager([&] { driver.step(); }));
    ASSERT_TRUE(frameUntil([&] { return fillsTheWindow(); }));

    // Options re-applies the saved window; whatever the window manager makes of it, the game fills the window.
    settings = openOptions();
    ASSERT_NE(settings, nullptr) << "Options was clicked where it is drawn";
    // Settings may open before the window manager has answered what Options asked of the window.
    ASSERT_TRUE(desktop.awaitWindowManager([&] { driver.step(); }));
    EXPECT_TRUE(frameUntil([&] { return fillsTheWindow(); }))
        << "stage " << driver.harness().stage().get_stageWidth() << " x " << driver.harness().stage().get_stageHeight()
        << ", window " << desktop.width() << " x " << desktop.height();
    EXPECT_EQ(settings->fullScreenChoice->get_text(), desktop.hasState("FULLSCREEN") ? "Yes" : "No");
    ASSERT_TRUE(clickWhereDrawn(*settings->confirmBtn));
    EXPECT_TRUE(frameUntil([&] { return innermost<TitleState>() != nullptr; })) << "Confirm closes Settings";
    ASSERT_TRUE(frameUntil([&] { return fillsTheWindow(); }));
    auto* title = innermost<TitleState>();
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(clickWhereDrawn(*title->btnExit));
    EXPECT_TRUE(driver.harness().stage().isExitRequested()) << "Exit ends the game";
}
} // namespace
