// The credits overlay over a plain screen: the opening lock, the keys and click that close it, and the page
// leaving the screen before the overlay closes.
#include "vava/states/CreditsState.h"

#include "support/GameDriver.h"

#include "vava/Reg.h"
#include "vava/states/VavaState.h"

#include "gx/GxG.h"
#include "gx/GxSprite.h"
#include "gx/input/keyboard/GxKey.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
using vava::CreditsState;
using vava::Reg;

// The driver owns the running game, while openCredits() hands back a plain reference to an overlay
// the current state holds. That reference can be used only while isOpen() is true, so a check that
// may run after the closing has to ask isOpen() first.
class CreditsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Reg::resetForTests();
        Reg::soundVolume = 0;
        driver = std::make_unique<support::GameDriver>(&vava::VavaState::CLASS_INFO());
        driver->step();
    }
    void TearDown() override
    {
        // The game goes before the shared settings are reset, so nothing still running sees them
        // change.
        driver.reset();
        Reg::resetForTests();
    }
    /// Opens the overlay; it is in place after the next frame.
    CreditsState& openCredits()
    {
        auto credits = std::make_shared<CreditsState>();
        GxG::get_state()->openSubState(credits);
        driver->step();
        return *credits;
    }
    bool isOpen() const { return GxG::get_state()->subState != nullptr; }

    std::unique_ptr<support::GameDriver> driver;
};

TEST_F(CreditsTest, InputWaitsForThePageThenEachClosingInputSlidesItOut)
{
    const struct
    {
        const char* name;
        std::function<void(support::GameDriver&)> act;
    } CASES[] = {
        {"click", [](support::GameDriver& d) { d.click(960, 540); }},
        {"ENTER", [](support::GameDriver& d) { d.pressKey(GxKey::ENTER); }},
        {"SPACE", [](support::GameDriver& d) { d.pressKey(GxKey::SPACE); }},
        {"ESCAPE", [](support::GameDriver& d) { d.pressKey(GxKey::ESCAPE); }},
    };
    for (const auto& c : CASES)
    {
        // The overlay is opened afresh for each input, since the previous round ended with it
        // closed.
        CreditsState& credits = openCredits();
        EXPECT_EQ(credits.bg->x, -200);
        EXPECT_EQ(credits.bg->width, 1920 + 400);
        EXPECT_EQ(credits.newspaper->x, 114);
        // 0.6 s in: the page is still rising and input is locked.
        driver->step(34);
        // The same input is given twice: here it must be ignored, and once the page has settled it
        // must close the overlay.
        c.act(*driver);
        EXPECT_TRUE(credits.tweeningIn) << c.name;
        EXPECT_FALSE(credits.tweeningOut) << c.name;
        driver->step(20);
        ASSERT_FALSE(credits.tweeningIn) << c.name;
        EXPECT_EQ(credits.newspaper->y, 60);
        EXPECT_NEAR(credits.bg->alpha, 0.6, 1e-9);

        c.act(*driver);
        EXPECT_TRUE(credits.tweeningOut) << c.name;
        const double closingFrom = driver->seconds();
        bool pageGoneFirst = false;
        ASSERT_TRUE(driver->runUntil(
            [&] {
                // isOpen() comes first because credits may no longer exist after the closing. A y
                // of 1100 lies below the 1080-pixel screen, so the page is fully out of sight.
                if (isOpen() && credits.newspaper && credits.newspaper->y == 1100)
                    pageGoneFirst = true;
                return !isOpen();
            },
            2))
            << c.name;
        EXPECT_TRUE(pageGoneFirst) << c.name << ": the page is off screen before the overlay closes";
        EXPECT_NEAR(driver->seconds() - closingFrom, 0.5, 3.5 / 60) << c.name;
    }
}

TEST_F(CreditsTest, OtherKeysLeaveItOpenAndAClosingIsNotRestarted)
{
    CreditsState& credits = openCredits();
    // Sixty frames are more than the 34 + 20 after which the other test finds the lock gone, so a
    // key ignored here is ignored for what it is.
    driver->step(60);
    for (const std::int32_t key : {GxKey::P, GxKey::A, GxKey::TAB})
        driver->pressKey(key);
    EXPECT_FALSE(credits.tweeningOut);
    EXPECT_TRUE(isOpen());

    driver->pressKey(GxKey::ENTER);
    const double closingFrom = driver->seconds();
    // Ten frames are about 0.17 s. A closing started over by the next inputs would end near 0.67
    // s, outside the 0.5 s and its slack of about 0.06 s.
    driver->step(10);
    driver->pressKey(GxKey::ESCAPE);
    driver->click(100, 100);
    ASSERT_TRUE(driver->runUntil([&] { return !isOpen(); }, 2));
    EXPECT_NEAR(driver->seconds() - closingFrom, 0.5, 3.5 / 60) << "a second request does not start over";
}
} // namespace
