// The screen bases' window check: a change of scale is seen by each screen on its own next update, a
// pending resize is handled once, and a scale that is not a usable number is left alone.
#include "vava/states/VavaState.h"

#include "support/GameDriver.h"

#include "vava/Reg.h"
#include "vava/states/VavaSubState.h"
#include "vava/util/Util.h"

#include "gx/GxG.h"
#include "gx/math/GxPoint.h"
#include "gx/system/scaleModes/BaseScaleMode.h"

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
        display.resizeWindow = [](std::int32_t, std::int32_t) {};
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
} // namespace
