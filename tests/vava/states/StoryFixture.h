// The map of a running offscreen game, past its opening and first turn banner, for the story screen's suites:
// the clock is fake, input goes in as SDL events, and the regions' stories can be replaced by small ones.
#pragma once
#include "vava/Reg.h"
#include "vava/entities/Region.h"
#include "vava/states/GameState.h"
#include "vava/states/StoryState.h"
#include "vava/util/StatsUtil.h"
#include "vava/util/TypeText.h"

#include "gx/GxG.h"
#include "gx/GxGame.h"
#include "gx/util/GxSave.h"

#include "kit/Assets.h"
#include "kit/Lib.h"
#include "kit/LoaderInfo.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"

#include "core/Json.h"

#include "support/KitHarness.h"
#include "support/SdlEvents.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace vava
{
inline void PrintTo(EState value, std::ostream* os) { *os << toString(value); }
inline void PrintTo(EChoice value, std::ostream* os) { *os << toString(value); }
} // namespace vava

class StoryFixture : public ::testing::Test
{
protected:
    static constexpr double FRAME_MS = 1000.0 / 60;
    /// Where the pointer rests: over no box, no button and no region picture of the story screen.
    static constexpr int REST_X = 1800, REST_Y = 600;

    void SetUp() override
    {
        GxG::initStatics();
        harness = std::make_unique<kit::test::KitHarness>(1920, 1080);
        kit::Lib::current()->set_loaderInfo(kit::LoaderInfo::create(nullptr));
        kit::Assets::initialize();
        vava::Reg::resetForTests();
        // A slot that is never bound: the records stay in memory, fresh for every test.
        vava::Reg::masterSave = std::make_shared<GxSave>();
        vava::Reg::masterSave->data = core::Dynamic::object();
        vava::Reg::playerOne = "Vava";
        vava::Reg::playerTwo = "Pigs";
        vava::Reg::curPlayer = "Vava";
        vava::Reg::singlePlayer = false;
        game = std::make_shared<GxGame>(1920, 1080, &vava::GameState::CLASS_INFO(), 1.0, 60, 60, true, false);
        kit::Lib::current()->addChild(game);
        moveMouse(REST_X, REST_Y);
        runSeconds(3.5);
        // The first turn banner closes on ENTER once it has come in.
        for (int tries = 0; tries < 20 && map().subState != nullptr; ++tries)
        {
            tapKey(SDL_SCANCODE_RETURN, SDLK_RETURN);
            runSeconds(0.5);
        }
        ASSERT_EQ(map().subState, nullptr) << "the first turn banner closed";
        ASSERT_FALSE(map().transitioning);
    }

    void TearDown() override
    {
        if (game && game->get_parent() != nullptr)
            game->get_parent()->removeChild(game);
        game.reset();
        GxG::releaseStatics();
        harness.reset();
        vava::Reg::resetForTests();
    }

    [[nodiscard]] vava::GameState& map() const
    {
        auto state = std::dynamic_pointer_cast<vava::GameState>(GxG::get_state());
        EXPECT_NE(state, nullptr);
        return *state;
    }

    /// One frame of the platform: events, then the game's frame (not rendered, unless asked).
    void step(bool render = false)
    {
        ++steps;
        harness->advance(FRAME_MS);
        harness->pumpEvents();
        harness->stage().dispatchEnterFrame();
        if (render)
            harness->stage().render();
    }
    void runSeconds(double seconds)
    {
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i)
            step();
    }

    void moveMouse(int x, int y)
    {
        sdltest::pushMotion(x, y);
        step();
    }
    /// Press in one frame, release in the next: the release frame is the click.
    void click(int x, int y)
    {
        sdltest::pushMotion(x, y);
        sdltest::pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y);
        step();
        sdltest::pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y);
        step();
    }
    void tapKey(SDL_Scancode scancode, SDL_Keycode sym)
    {
        sdltest::pushKey(SDL_KEYDOWN, scancode, sym);
        step();
        sdltest::pushKey(SDL_KEYUP, scancode, sym);
        step();
    }
    void pressEnter() { tapKey(SDL_SCANCODE_RETURN, SDLK_RETURN); }
    void pressEscape() { tapKey(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE); }

    /// Replaces the side's story of a region by a record written as JSON.
    void setStory(vava::Region& region, const std::string& side, const std::string& json)
    {
        (side == "Vava" ? region.storyVava : region.storyPigs) = core::parseJson(json, "test story");
    }

    /// Opens the story screen as a region click does: the pick is recorded, then the screen opens.
    std::shared_ptr<vava::StoryState> openStory(const std::string& key, bool cpuTurn = false)
    {
        auto& choices = vava::Reg::curPlayer == "Vava" ? vava::Reg::vavaChoices : vava::Reg::pigsChoices;
        choices.push_back(key);
        map().showStoryState(key, map().regionByKey(key), cpuTurn);
        step();
        auto story = std::dynamic_pointer_cast<vava::StoryState>(map().subState);
        EXPECT_NE(story, nullptr) << "the story screen opened";
        return story;
    }

    /// Runs frames until the condition holds or the time is up; returns whether it held.
    template <typename Condition> bool runUntil(Condition condition, double maxSeconds = 10)
    {
        for (int i = 0, n = static_cast<int>(maxSeconds * 60); i < n; ++i)
        {
            if (condition())
                return true;
            step();
        }
        return condition();
    }

    /// Clicks (or presses ENTER) through the typed sentences until the phase is reached.
    bool advanceUntil(const std::shared_ptr<vava::StoryState>& story, vava::EState phase, bool useEnter = false)
    {
        for (int i = 0; i < 40 && story->state != phase; ++i)
        {
            runUntil([&] { return !story->storyTypeTxt->typing; }, 3);
            if (story->state == phase)
                break;
            if (useEnter)
                pressEnter();
            else
                click(REST_X, REST_Y);
        }
        return story->state == phase;
    }

    [[nodiscard]] bool isOpen(const std::shared_ptr<vava::StoryState>& story) const
    {
        return map().subState == story;
    }

    /// Runs frames until `seconds` have passed since the frame count `since`.
    void runUntilTime(int since, double seconds)
    {
        while (steps - since < static_cast<int>(seconds * 60 + 0.5))
            step();
    }

    /// Frames run so far.
    int steps = 0;
    std::unique_ptr<kit::test::KitHarness> harness;
    std::shared_ptr<GxGame> game;
};
