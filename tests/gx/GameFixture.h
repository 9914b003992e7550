// A running game on a real (offscreen) stage, stepped frame by frame with a fake clock, for the suites that
// test the frame loop, start-up and the screens' display objects.
#pragma once
#include "gx/GxG.h"
#include "gx/GxGame.h"
#include "gx/GxState.h"

#include "kit/BuiltInAssets.h"
#include "kit/Event.h"
#include "kit/FocusEvent.h"
#include "kit/Lib.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

class GameFixture : public ::testing::Test
{
protected:
    /// Fresh engine statics and a stage of the given size.
    void openStage(int width = 1920, int height = 1080)
    {
        registerBuiltInFonts();
        GxG::initStatics();
        kit::Lib::createStage(width, height, 60, 0x000000, 0, "test");
    }

    void SetUp() override { openStage(); }

    /// The fonts the asset catalogue registers at program start, so texts draw in the engine's own font.
    static void registerBuiltInFonts()
    {
        static const bool registered = (kit::BuiltInAssets::registerFonts(), true);
        (void)registered;
    }

    void TearDown() override
    {
        if (game && game->get_parent() != nullptr)
            game->get_parent()->removeChild(game);
        game.reset();
        GxG::releaseStatics();
    }

    /// A game of 1920x1080 on the fake clock, added to the stage (so it creates its first state).
    std::shared_ptr<GxGame> startGame(const core::ClassInfo* initialState, std::int32_t updateRate = 60,
                                      std::int32_t drawRate = 60, bool skipSplash = true)
    {
        game = makeGame(initialState, updateRate, drawRate, skipSplash);
        kit::Lib::current()->addChild(game);
        return game;
    }

    /// The same, not yet on the stage.
    std::shared_ptr<GxGame> makeGame(const core::ClassInfo* initialState, std::int32_t updateRate = 60,
                                     std::int32_t drawRate = 60, bool skipSplash = true)
    {
        auto made = std::make_shared<GxGame>(1920, 1080, initialState, 1.0, updateRate, drawRate, skipSplash, false);
        made->getTimer = [this] { return nowMs; };
        return made;
    }

    /// One platform frame, ms milliseconds after the previous one.
    void frame(std::int32_t ms)
    {
        nowMs += ms;
        kit::Lib::stage()->dispatchEnterFrame();
    }

    void focusOut()
    {
        kit::FocusEvent event(kit::FocusEvent::FOCUS_OUT);
        kit::Lib::stage()->dispatchEvent(event);
    }

    void focusIn()
    {
        kit::FocusEvent event(kit::FocusEvent::FOCUS_IN);
        kit::Lib::stage()->dispatchEvent(event);
    }

    std::int32_t nowMs = 1000;
    std::shared_ptr<GxGame> game;
};
