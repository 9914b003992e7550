// The screen bases' window check: a change of scale is seen by each screen on its own next update, a
// pending resize is handled once, and a scale that is not a usable number is left alone.
#include "vava/states/VavaState.h"

#include "support/GameDriver.h"

#include "vava/GameAssets.h"
#include "vava/Reg.h"
#include "vava/states/VavaSubState.h"
#include "vava/util/Util.h"

#include "gx/GxG.h"
#include "gx/input/mouse/GxMouse.h"
#include "gx/math/GxPoint.h"
#include "gx/system/scaleModes/BaseScaleMode.h"

#include "kit/Assets.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace
{
using vava::Reg;
using vava::VavaState;

class ScreenBaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Reg::resetForTests();
        // A display far larger than the game, so no check switches to full screen.
        vava::Util::Display display;
        display.screenWidth = [] { return 10000.0; };
        display.screenHeight = [] { return 10000.0; };
        display.displayState = [] { return kit::StageDisplayState::NORMAL; };
        display.setDisplayState = [](kit::StageDisplayState) {};
        // The window takes the size asked for, as a window manager would.
        display.resizeWindow = [this](std::int32_t w, std::int32_t h) { driver->harness().pushResize(w, h); };
        vava::Util::setDisplay(display);
        driver = std::make_unique<support::GameDriver>(&VavaState::CLASS_INFO());
        driver->step();
    }
    void TearDown() override
    {
        driver.reset();
        vava::Util::useRealDisplay();
        Reg::resetForTests();
    }
    VavaState& screen() { return dynamic_cast<VavaState&>(*GxG::get_state()); }
    static void setScale(double scale) { GxG::scaleMode->scale->set(scale, scale); }

    std::unique_ptr<support::GameDriver> driver;
};

TEST_F(ScreenBaseTest, CreateTakesTheScaleAndAPendingResizeIsCheckedOnce)
{
    EXPECT_EQ(screen().lastScaleVal, GxG::scaleMode->scale->x);
    Reg::dirtyResolution = true;
    double last = screen().lastScaleVal;
    EXPECT_TRUE(VavaState::checkWindow(last, true));
    EXPECT_FALSE(Reg::dirtyResolution);
    EXPECT_FALSE(VavaState::checkWindow(last, true)) << "nothing left to check";

    Reg::dirtyResolution = true;
    driver->step();
    EXPECT_FALSE(Reg::dirtyResolution) << "the screen's own update checked";
}

TEST_F(ScreenBaseTest, AScaleChangeUnderAnOverlayIsSeenByTheOverlayThenByTheScreenBeneath)
{
    auto overlay = std::make_shared<vava::VavaSubState>();
    screen().openSubState(overlay);
    driver->step();
    ASSERT_EQ(screen().subState, overlay);
    const double before = screen().lastScaleVal;

    setScale(0.5);
    driver->step();
    EXPECT_EQ(overlay->lastScaleVal, 0.5);
    EXPECT_EQ(screen().lastScaleVal, before) << "not updated while the overlay is open";

    overlay->close();
    driver->step(2);
    EXPECT_EQ(screen().lastScaleVal, 0.5) << "its own check after the overlay closed";
}

TEST_F(ScreenBaseTest, AScaleThatIsNoUsableNumberSkipsTheCheck)
{
    for (const double bad : {std::numeric_limits<double>::quiet_NaN(), 0.0, -1.0,
                             std::numeric_limits<double>::infinity()})
    {
        setScale(bad);
        Reg::dirtyResolution = true;
        double last = 1.0;
        EXPECT_FALSE(VavaState::checkWindow(last, true)) << bad;
        EXPECT_EQ(last, 1.0) << bad;
        EXPECT_TRUE(Reg::dirtyResolution) << bad << ": kept for a usable scale";
        driver->step();
    }
    setScale(1.0);
    driver->step();
    EXPECT_FALSE(Reg::dirtyResolution);
}

// The cursor follows the game's scale (the game's own pointer picture drawn at the scale the game is drawn at),
// so it keeps its size against the game at every window size the settings offer.
TEST_F(ScreenBaseTest, TheScreenBasesReloadTheCursorAtTheGamesScaleForEveryWindowSize)
{
    const auto pointer = kit::Assets::getBitmapData(vava::GameAssets::MOUSE_ICON);
    ASSERT_TRUE(pointer);
    const struct
    {
        int width, height;
        double scale;
    } SIZES[] = {{960, 540, 0.5}, {1280, 720, 2.0 / 3.0}, {1920, 1080, 1.0}};
    for (const bool overlay : {false, true})
    {
        std::shared_ptr<vava::VavaSubState> sub;
        if (overlay)
        {
            sub = std::make_shared<vava::VavaSubState>();
            screen().openSubState(sub);
            driver->step();
        }
        for (const auto& size : SIZES)
        {
            const std::string row = std::to_string(size.width) + "x" + std::to_string(size.height) +
                                    (overlay ? " under an overlay" : "");
            GxG::mouse->load(); // the engine's arrow, so a reload shows
            vava::Util::currentDisplay().resizeWindow(size.width, size.height);
            driver->step(2);
            ASSERT_NEAR(GxG::scaleMode->scale->x, size.scale, 1e-9) << row;
            const auto& cursor = GxG::mouse->_cursor;
            ASSERT_TRUE(cursor && cursor->get_bitmapData()) << row;
            EXPECT_EQ(cursor->get_bitmapData()->get_width(), pointer->get_width()) << row << ": the game's pointer";
            EXPECT_EQ(cursor->get_bitmapData()->get_height(), pointer->get_height()) << row;
            EXPECT_NEAR(cursor->get_scaleX(), size.scale, 1e-9) << row;
            EXPECT_NEAR(cursor->get_scaleY(), size.scale, 1e-9) << row;
            EXPECT_NEAR(cursor->get_width(), pointer->get_width() * size.scale, 1e-6) << row << ": on screen";
        }
        if (sub)
        {
            sub->close();
            driver->step(2);
        }
    }
}
} // namespace
