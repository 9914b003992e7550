// The overlays that open over the map: a map screen played up to its first turn banner, the game music
// layers running as the introduction leaves them.
#pragma once
#include "ScreensFixture.h"

#include "vava/GameAssets.h"
#include "vava/entities/Region.h"
#include "vava/states/GameState.h"
#include "vava/states/PlayerTurnState.h"

#include "gx/system/GxSound.h"
#include "gx/system/frontEnds/SoundFrontEnd.h"

#include <string>

namespace screenstest
{
class MapOverlayTest : public ScreensTest
{
protected:
    /// The map for a game whose first player plays `side`, waiting under its first turn banner.
    vava::GameState& openMap(const std::string& side = "Vava", bool single = true)
    {
        vava::Reg::playerOne = vava::Reg::curPlayer = side;
        vava::Reg::playerTwo = side == "Vava" ? "Pigs" : "Vava";
        vava::Reg::singlePlayer = single;
        effects.clear();
        start(&vava::GameState::CLASS_INFO());
        vava::Reg::musicGameLayer01 = GxG::sound->load(vava::GameAssets::MUS_GAME_LAYER_01, 0.3);
        vava::Reg::musicGameLayer02 = GxG::sound->load(vava::GameAssets::MUS_GAME_LAYER_02, 0);
        for (const auto& layer : {vava::Reg::musicGameLayer01, vava::Reg::musicGameLayer02})
        {
            layer->persist = layer->looped = true;
            layer->play();
        }
        EXPECT_TRUE(waitFor<vava::PlayerTurnState>(10)) << "the map's opening ends with a turn banner";
        return map();
    }
    vava::GameState& map() { return *current<vava::GameState>(); }

    /// Dismisses the banner that is open and waits for the map to be the innermost screen again.
    void dismissBanner()
    {
        ASSERT_TRUE(driver->runUntil([this] { return !innermost<vava::PlayerTurnState>()->tweening; }, 2));
        driver->pressKey(GxKey::ENTER);
        ASSERT_TRUE(driver->runUntil([this] { return innermost<vava::GameState>() != nullptr; }, 2));
        driver->step();
        effects.clear();
    }

    [[nodiscard]] bool regionsActive()
    {
        for (const auto& region : map().allRegions())
            if (!region->active)
                return false;
        return true;
    }
    [[nodiscard]] bool regionsInactive()
    {
        for (const auto& region : map().allRegions())
            if (region->active)
                return false;
        return true;
    }
};
} // namespace screenstest

using vava::GameState;
