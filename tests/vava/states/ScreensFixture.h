// The whole game on the headless stage for the title, selection, introduction and overlay screens: a fake
// display (its size, full-screen state and window sizes are recorded), every effect sound those screens play
// recorded by path and volume, and the program's exit caught instead of taken.
#pragma once
#include "support/GameDriver.h"

#include "vava/Reg.h"
#include "vava/entities/ClickIcon.h"
#include "vava/states/IntroState.h"
#include "vava/states/PausedState.h"
#include "vava/states/ScreenUtil.h"
#include "vava/states/TitleState.h"
#include "vava/util/TypeText.h"
#include "vava/util/Util.h"

#include "gx/GxG.h"
#include "gx/GxObject.h"
#include "gx/GxState.h"
#include "gx/input/keyboard/GxKey.h"
#include "gx/system/GxSound.h"
#include "gx/system/frontEnds/SoundFrontEnd.h"

#include "kit/Stage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace screenstest
{
struct FakeDisplay
{
    double width = 1920;
    double height = 1080;
    kit::StageDisplayState state = kit::StageDisplayState::NORMAL;
    std::vector<kit::StageDisplayState> stateChanges;
    std::vector<std::pair<int, int>> windowSizes;
};

struct Effect
{
    std::string path;
    double volume = 0;
};

class ScreensTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vava::Reg::resetForTests();
        display = std::make_shared<FakeDisplay>();
        const std::shared_ptr<FakeDisplay> shown = display;
        vava::Util::Display fake;
        fake.screenWidth = [shown] { return shown->width; };
        fake.screenHeight = [shown] { return shown->height; };
        fake.displayState = [shown] { return shown->state; };
        fake.setDisplayState = [shown](kit::StageDisplayState state)
        {
            shown->state = state;
            shown->stateChanges.push_back(state);
        };
        fake.resizeWindow = [shown](std::int32_t w, std::int32_t h) { shown->windowSizes.emplace_back(w, h); };
        vava::Util::setDisplay(std::move(fake));
        vava::ScreenUtil::effectObserver = [this](const std::string& path, double volume) {
            effects.push_back({path, volume});
        };
        vava::TitleState::exitProgram = [this](int code) { exitCodes.push_back(code); };
        vava::PausedState::exitProgram = [this](int code) { exitCodes.push_back(code); };
    }

    void TearDown() override
    {
        // The registry's sound handles belong to the engine that the driver takes down.
        vava::Reg::resetForTests();
        driver.reset();
        vava::ScreenUtil::effectObserver = nullptr;
        vava::TitleState::exitProgram = nullptr;
        vava::PausedState::exitProgram = nullptr;
        vava::Util::useRealDisplay();
    }

    /// The real game from its title screen, or a game whose first state is `first`.
    support::GameDriver& start(const core::ClassInfo* first = nullptr)
    {
        driver = std::make_unique<support::GameDriver>(first);
        return *driver;
    }

    template <typename T> [[nodiscard]] T* innermost() const { return dynamic_cast<T*>(driver->innermost()); }
    template <typename T> [[nodiscard]] T* current() const { return dynamic_cast<T*>(GxG::get_state().get()); }
    /// Runs until T is the innermost screen; false after `seconds`.
    template <typename T> bool waitFor(double seconds = 5)
    {
        return driver->runUntil([this] { return innermost<T>() != nullptr; }, seconds);
    }
    void run(double seconds) { driver->step(static_cast<int>(seconds * 60 + 0.5)); }
    /// Runs until the introduction's page is read out at the typewriter's own pace and waits for the player;
    /// false after 20 s.
    bool waitForIntroPage(const vava::IntroState& intro)
    {
        return driver->runUntil(
            [&intro]
            {
                return intro.buttonClick->visible && !intro.transitioning && !intro.introTypeTxt01->typing &&
                       !intro.introTypeTxt02->typing && !intro.introTypeTxt03->typing;
            },
            20);
    }

    /// The middle of an object's hit box.
    static std::pair<double, double> middle(GxObject& object)
    {
        return {object.x + object.get_width() / 2, object.y + object.get_height() / 2};
    }
    void clickOn(GxObject& object)
    {
        const auto [x, y] = middle(object);
        driver->click(x, y);
    }
    void moveOnto(GxObject& object)
    {
        const auto [x, y] = middle(object);
        driver->moveMouse(x, y);
    }

    [[nodiscard]] int played(const std::string& path) const
    {
        return static_cast<int>(
            std::count_if(effects.begin(), effects.end(), [&](const Effect& e) { return e.path == path; }));
    }
    [[nodiscard]] double lastVolume(const std::string& path) const
    {
        for (auto it = effects.rbegin(); it != effects.rend(); ++it)
            if (it->path == path)
                return it->volume;
        return -1;
    }
    /// Whether the sound was loaded from that asset.
    [[nodiscard]] static bool isSound(const std::shared_ptr<GxSound>& sound, const std::string& path)
    {
        return sound != nullptr && sound->loadedSound() != nullptr && sound->loadedSound() == GxG::sound->cache(path);
    }

    std::unique_ptr<support::GameDriver> driver;
    std::shared_ptr<FakeDisplay> display;
    std::vector<Effect> effects;
    std::vector<int> exitCodes;
};
} // namespace screenstest
