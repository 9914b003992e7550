// The stage under a real window manager, which grants, refuses and changes the window's size and full-screen
// state when it gets to it: every wait is for the state itself, with a generous deadline, never for a time.
#include "kit/Lib.h"
#include "kit/Stage.h"

#include "support/DesktopWindow.h"
#include "support/KitHarness.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace
{
using kit::StageDisplayState;
using kit::test::KitHarness;
using support::DesktopWindow;

constexpr int WIDTH = 320, HEIGHT = 200;

void waitForTheWindowManager(KitHarness& h, DesktopWindow& desktop)
{
    ASSERT_TRUE(desktop.awaitWindowManager([&] { h.frame(); }));
}

bool stageHasTheWindowsSize(KitHarness& h, const DesktopWindow& desktop)
{
    return h.stage().get_stageWidth() == desktop.width() && h.stage().get_stageHeight() == desktop.height();
}

class StageUnderAWindowManager : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!desktop.hasWindowManager())
            GTEST_SKIP() << "needs an X display with a window manager";
        h.settleWindow();
    }

    KitHarness h{WIDTH, HEIGHT, 0x204060, kit::Lib::RESIZABLE};
    DesktopWindow desktop;
};

TEST_F(StageUnderAWindowManager, ARefusedResizeLeavesTheStageAtTheSizeTheWindowHas)
{
    desktop.askState(true, "MAXIMIZED_VERT", "MAXIMIZED_HORZ");
    ASSERT_TRUE(h.frameUntil([&] { return desktop.width() > WIDTH && stageHasTheWindowsSize(h, desktop); }));
    const int maxWidth = desktop.width(), maxHeight = desktop.height();

    // A maximised window keeps its size: the request is refused, and the window manager says so in a notice of the
    // size the window keeps. SDL believes the size it asked for until the kit tells it otherwise, after the notice:
    // the stage never takes that size, not even at the notice itself.
    desktop.watchNotices(h.stage());
    h.stage().resize(WIDTH, HEIGHT);
    ASSERT_TRUE(h.frameUntil([&] { return !desktop.notices().empty(); })) << "the window manager's answer";
    waitForTheWindowManager(h, desktop);
    ASSERT_EQ(desktop.width(), maxWidth) << "the window manager kept the window maximised";
    EXPECT_EQ(h.stage().get_stageWidth(), maxWidth);
    EXPECT_EQ(h.stage().get_stageHeight(), maxHeight);
    for (const auto& notice : desktop.notices())
        EXPECT_TRUE(notice.stageWidth == maxWidth && notice.stageHeight == maxHeight)
            << "at a notice of " << notice.width << " x " << notice.height << ": a stage of " << notice.stageWidth
            << " x " << notice.stageHeight;
    // The GL buffers take a new window size at a swap, as after each of the loop's frames.
    h.stage().present();
    h.frame();
    EXPECT_EQ(h.pixels().size(), static_cast<std::size_t>(maxWidth) * static_cast<std::size_t>(maxHeight))
        << "the frame is drawn at the window's size";
    EXPECT_EQ(h.pixel(maxWidth - 1, maxHeight - 1), kit::test::Argb{0xFF204060}) << "and fills it";

    // The pointer reaches the whole window, beyond the size asked for.
    desktop.movePointer(maxWidth - 5, maxHeight - 5);
    EXPECT_TRUE(h.frameUntil([&] { return h.stage().pointerX() == maxWidth - 5; }))
        << "pointer at " << h.stage().pointerX() << ", " << h.stage().pointerY();
    EXPECT_EQ(h.stage().pointerY(), maxHeight - 5);

    // Once restored, the window takes the size asked for, and the stage with it.
    desktop.askState(false, "MAXIMIZED_VERT", "MAXIMIZED_HORZ");
    ASSERT_TRUE(h.frameUntil([&] { return desktop.width() < maxWidth; }));
    h.stage().resize(WIDTH + 40, HEIGHT + 20);
    EXPECT_TRUE(h.frameUntil([&] { return desktop.width() == WIDTH + 40 && stageHasTheWindowsSize(h, desktop); }))
        << desktop.width() << " x " << desktop.height() << ", stage " << h.stage().get_stageWidth();
}

// Any program on the display may send the window a configure notice of any size; the stage and SDL keep the size
// the server gives the window, at the notice and after it.
TEST_F(StageUnderAWindowManager, AConfigureNoticeAnotherProgramSendsLeavesTheStageAtTheWindowsSize)
{
    const int width = desktop.width(), height = desktop.height();
    ASSERT_TRUE(h.frameUntil([&] { return stageHasTheWindowsSize(h, desktop); }));
    desktop.watchNotices(h.stage());
    const struct
    {
        int width, height;
    } SENT[] = {{16384, 16384}, {1, 1}, {width + 100, height}};
    for (const auto& sent : SENT)
    {
        desktop.sendConfigureNotice(sent.width, sent.height);
        const auto seen = [&]
        {
            for (const auto& notice : desktop.notices())
                if (notice.sent && notice.width == sent.width && notice.height == sent.height)
                    return true;
            return false;
        };
        ASSERT_TRUE(h.frameUntil(seen)) << sent.width << " x " << sent.height;
        EXPECT_EQ(desktop.notices().back().stageWidth, width) << sent.width << " x " << sent.height;
        EXPECT_EQ(desktop.notices().back().stageHeight, height) << sent.width << " x " << sent.height;
        EXPECT_TRUE(stageHasTheWindowsSize(h, desktop)) << sent.width << " x " << sent.height;
        int sdlWidth = 0, sdlHeight = 0;
        SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &sdlWidth, &sdlHeight);
        EXPECT_TRUE(sdlWidth == width && sdlHeight == height)
            << "SDL, which places the pointer by it, believes " << sdlWidth << " x " << sdlHeight;
    }
}

TEST_F(StageUnderAWindowManager, TheDisplayStateFollowsTheWindowManagerAndTheStagesRequestsStillAct)
{
    desktop.askState(true, "FULLSCREEN");
    ASSERT_TRUE(h.frameUntil([&] { return h.stage().get_displayState() != StageDisplayState::NORMAL; }));
    EXPECT_EQ(h.stage().get_displayState(), StageDisplayState::FULL_SCREEN_INTERACTIVE);
    EXPECT_TRUE(h.frameUntil([&] { return desktop.width() > WIDTH && stageHasTheWindowsSize(h, desktop); }));

    // Out of the full screen the window manager made: the stage asks, and the window leaves it.
    h.stage().set_displayState(StageDisplayState::NORMAL);
    EXPECT_EQ(h.stage().get_displayState(), StageDisplayState::NORMAL) << "read back as set, at once";
    EXPECT_TRUE(h.frameUntil([&] { return !desktop.hasState("FULLSCREEN"); }));
    waitForTheWindowManager(h, desktop);
    EXPECT_EQ(h.stage().get_displayState(), StageDisplayState::NORMAL);

    h.stage().set_displayState(StageDisplayState::FULL_SCREEN_INTERACTIVE);
    EXPECT_EQ(h.stage().get_displayState(), StageDisplayState::FULL_SCREEN_INTERACTIVE);
    EXPECT_TRUE(h.frameUntil([&] { return desktop.hasState("FULLSCREEN"); }));
    waitForTheWindowManager(h, desktop);
    EXPECT_EQ(h.stage().get_displayState(), StageDisplayState::FULL_SCREEN_INTERACTIVE);

    desktop.askState(false, "FULLSCREEN");
    ASSERT_TRUE(h.frameUntil([&] { return h.stage().get_displayState() == StageDisplayState::NORMAL; }));
    EXPECT_TRUE(h.frameUntil([&] { return !desktop.hasState("FULLSCREEN") && stageHasTheWindowsSize(h, desktop); }));
}
} // namespace
