// A running game on the headless test stage whose state is a bare map: the entities under test are added to
// it and updated by the real frame loop, the pointer and keys come in as SDL events through the kit, and the
// story screen a click asks for is recorded instead of opened.
#pragma once
#include "support/KitHarness.h"
#include "support/SdlEvents.h"

#include "vava/Reg.h"
#include "vava/states/GameState.h"
#include "vava/util/StatsUtil.h"

#include "gx/GxG.h"
#include "gx/GxGame.h"
#include "gx/GxSprite.h"
#include "gx/GxState.h"
#include "gx/graphics/GxGraphic.h"

#include "kit/BuiltInAssets.h"
#include "kit/Lib.h"
#include "kit/Sprite.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vavatest
{
/// The picture a sprite shows, by its asset key.
inline std::string shown(const GxSprite& sprite)
{
    return sprite.graphic && sprite.graphic->assetsKey ? *sprite.graphic->assetsKey : std::string("(none)");
}

/// The map screen without its own set-up or turn flow: only its members update.
class BareMap : public vava::GameState
{
public:
    void create() override {}
    void update(double elapsed) override
    {
        // The members only, skipping the map's turn logic and the screen-size checks.
        GxState::update(elapsed);
        ++updates;
        if (_requestedSubState)
        {
            ++storyRequests;
            _requestedSubState.reset();
        }
    }

    static const core::ClassInfo& CLASS_INFO()
    {
        static const core::ClassInfo info = core::makeClassInfo<BareMap>("test.BareMap", &GxState::CLASS_INFO());
        return info;
    }
    [[nodiscard]] const core::ClassInfo* classInfo() const override { return &CLASS_INFO(); }

    /// How many story screens were asked for.
    int storyRequests = 0;
    /// Update steps of every bare map.
    static inline int updates = 0;
};

class EntityFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static const bool fonts = (kit::BuiltInAssets::registerFonts(), true);
        (void)fonts;
        GxG::initStatics();
        harness = std::make_unique<kit::test::KitHarness>(1920, 1080);
        harness->setTime(1000);
        BareMap::updates = 0;
        vava::Reg::resetForTests();
        vava::Reg::stats = std::make_shared<vava::StatsUtil>();
        vava::Reg::curPlayer = "Vava";
        vava::Reg::singlePlayer = false;
        game = std::make_shared<GxGame>(1920, 1080, &BareMap::CLASS_INFO(), 1.0, 60, 60, true, false);
        game->getTimer = [this] { return static_cast<std::int32_t>(harness->now()); };
        kit::Lib::current()->addChild(game);
        step();
    }

    void TearDown() override
    {
        if (game && game->get_parent() != nullptr)
            game->get_parent()->removeChild(game);
        game.reset();
        vava::Reg::resetForTests();
        GxG::releaseStatics();
        harness.reset();
    }

    /// The map the game runs.
    BareMap& map() { return static_cast<BareMap&>(*GxG::get_state()); }

    /// Exactly one update step of 1/60 s: the events, then as many platform frames as the step needs (the
    /// game's clock counts whole milliseconds, so a frame of 1/60 s would now and then run zero or two).
    void step()
    {
        const int before = BareMap::updates;
        harness->advance(16);
        harness->pumpEvents();
        kit::Lib::stage()->dispatchEnterFrame();
        for (int guard = 0; BareMap::updates == before && guard < 100; ++guard)
        {
            harness->advance(1);
            kit::Lib::stage()->dispatchEnterFrame();
        }
    }
    void steps(int count)
    {
        for (int i = 0; i < count; ++i)
            step();
    }
    /// Frames covering that many seconds.
    void run(double seconds) { steps(static_cast<int>(seconds * 60 + 0.5)); }

    void moveTo(int x, int y)
    {
        sdltest::pushMotion(x, y);
        step();
    }
    /// Press and release at (x, y) in one frame.
    void clickAt(int x, int y)
    {
        sdltest::pushMotion(x, y);
        sdltest::pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y);
        sdltest::pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y);
        // Both land before one step: that step sees the press, the next the release.
        step();
        step();
    }
    void pressKey(SDL_Scancode code, SDL_Keycode sym)
    {
        sdltest::pushKey(SDL_KEYDOWN, code, sym);
        step();
        sdltest::pushKey(SDL_KEYUP, code, sym);
    }

    std::unique_ptr<kit::test::KitHarness> harness;
    std::shared_ptr<GxGame> game;
};
} // namespace vavatest
