// The overlays that open over the map: a map screen played up to its first turn banner, the game music
// layers running as the introduction leaves them.
#pragma once
#include "ScreensFixture.h"

#include "vava/GameAssets.h"
#include "vava/entities/Region.h"
#include "vava/states/GameState.h"
#include "vava/states/PlayerTurnState.h"

#include "gx/GxSprite.h"
#include "gx/math/GxPoint.h"
#include "gx/system/GxSound.h"
#include "gx/system/frontEnds/SoundFrontEnd.h"
#include "gx/text/GxText.h"

#include "kit/BitmapData.h"

#include <cmath>
#include <cstdint>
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

    /// Where, in the banner picture, the text's drawn frame first covers something other than the plain dark
    /// cloth (stitching, a star, the edge or the clear outside), as "x,y"; empty when it covers cloth only.
    [[nodiscard]] static std::string markUnder(const GxSprite& banner, GxText& text)
    {
        const auto pixels = banner.get_pixels();
        if (!pixels)
            return "no picture";
        (void)text.get_height(); // renders the text, so its frame has the current size
        const int left = static_cast<int>(std::floor(text.x - text.offset->x - banner.x));
        const int top = static_cast<int>(std::floor(text.y - text.offset->y - banner.y));
        for (int y = top; y < top + text.frameHeight; ++y)
            for (int x = left; x < left + text.frameWidth; ++x)
            {
                const std::uint32_t argb = pixels->getPixel32(x, y);
                const bool cloth = (argb >> 24) == 0xff && ((argb >> 16) & 0xff) < 0x90 &&
                                   ((argb >> 8) & 0xff) < 0x90 && (argb & 0xff) < 0x90;
                if (!cloth)
                    return std::to_string(x) + "," + std::to_string(y);
            }
        return "";
    }
};
} // namespace screenstest

using vava::GameState;
