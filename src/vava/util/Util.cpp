/*
 * Applies the game's window, cursor and music settings by reading and writing the shared Reg
 * values. Window queries and changes go through one replaceable set of functions, so a test can
 * swap the platform out, while cursor and music work goes straight to the engine.
 * Reg::dirtyResolution ties two steps together: resizeScreen sets it and checkScreenSize clears
 * it.
 */
#include "vava/util/Util.h"

#include "vava/Reg.h"
#include "vava/enumeration/EResolution.h"
#include "vava/util/SaveFileUtil.h"

#include "gx/GxG.h"
#include "gx/GxGame.h"
#include "gx/GxSprite.h"
#include "gx/input/mouse/GxMouse.h"
#include "gx/system/GxSound.h"
#include "gx/math/GxPoint.h"
#include "gx/system/scaleModes/BaseScaleMode.h"

#include "kit/Capabilities.h"
#include "kit/Lib.h"

#include <memory>

namespace vava
{
namespace
{
Util::Display realDisplay()
{
    Util::Display display;
    display.screenWidth = [] { return kit::Capabilities::screenResolutionX(); };
    display.screenHeight = [] { return kit::Capabilities::screenResolutionY(); };
    display.displayState = []
    {
        // The stage is looked up at each call, so these functions can be built before a stage
        // exists; until then the state reads as NORMAL.
        const kit::Stage* stage = kit::Lib::stage();
        return stage != nullptr ? stage->get_displayState() : kit::StageDisplayState::NORMAL;
    };
    display.setDisplayState = [](kit::StageDisplayState state)
    {
        if (kit::Stage* stage = kit::Lib::stage())
            stage->set_displayState(state);
    };
    display.resizeWindow = [](std::int32_t width, std::int32_t height) { GxG::resizeWindow(width, height); };
    return display;
}

Util::Display& display()
{
    // Built on first use and later replaced by assignment, so a reference from currentDisplay sees
    // whichever set is installed at the time.
    static Util::Display current = realDisplay();
    return current;
}
} // namespace

void Util::resizeScreen()
{
    if (Reg::fullScreen)
    {
        Reg::resolution = EResolution::FullHD;
        display().setDisplayState(kit::StageDisplayState::FULL_SCREEN_INTERACTIVE);
    }
    else
    {
        display().setDisplayState(kit::StageDisplayState::NORMAL);
        // A damaged save may hold any number; only the three sizes exist.
        Reg::resolution = EResolution::clamp(SaveFileUtil::getResoltion());
        // dims is dereferenced unchecked, which relies on the clamp just above.
        const auto dims = EResolution::dimsByResolution(Reg::resolution);
        display().resizeWindow((*dims)[0], (*dims)[1]);
    }
    Reg::dirtyResolution = true;
}

void Util::checkScreenSize()
{
    // Either dimension is enough: a game 1920 wide goes full screen on a display 1366 wide, but an
    // exact fit changes nothing but the dirty mark.
    const double screenWidth = display().screenWidth();
    const double screenHeight = display().screenHeight();
    // A display of unknown size (0) is no reason to leave the window.
    if (GxG::scaleMode != nullptr && screenWidth > 0 && screenHeight > 0 &&
        (GxG::scaleMode->gameSize->x > screenWidth || GxG::scaleMode->gameSize->y > screenHeight))
    {
        Reg::resolution = EResolution::FullHD;
        Reg::fullScreen = true;
        display().setDisplayState(kit::StageDisplayState::FULL_SCREEN_INTERACTIVE);
    }
    Reg::dirtyResolution = false;
}

void Util::goFullScreen()
{
    // Unlike resizeScreen, this leaves Reg::resolution and the dirty mark as they were.
    Reg::fullScreen = true;
    display().setDisplayState(kit::StageDisplayState::FULL_SCREEN_INTERACTIVE);
}

void Util::centerGame(std::int32_t resolution)
{
    const auto dims = EResolution::dimsByResolution(EResolution::clamp(resolution));
    const double screenWidth = display().screenWidth();
    const double screenHeight = display().screenHeight();
    // An exact fit also returns here, as does a display of unknown size (0).
    if (screenWidth <= (*dims)[0] || screenHeight <= (*dims)[1])
        return;
    // Centring against the display would misplace the game inside a smaller window; the scale mode knows
    // the window and puts the game in its middle.
    if (GxG::scaleMode != nullptr)
        GxG::scaleMode->updateGamePosition();
}

bool Util::isFullScreen()
{
    return display().displayState() == kit::StageDisplayState::FULL_SCREEN_INTERACTIVE;
}

void Util::setMouseCursor(const std::string& path)
{
    if (GxG::mouse == nullptr)
        return;
    auto sprite = std::make_shared<GxSprite>(0, 0);
    sprite->loadGraphic(path);
    const double scale = GxG::scaleMode != nullptr ? GxG::scaleMode->scale->x : 1.0;
    // The mouse keeps its own copy of the pixels, so the sprite can go at once.
    GxG::mouse->load(sprite->get_pixels(), scale, 0, 0);
    sprite->destroy();
}

double Util::getMusicVolume()
{
    // A volume of 50 gives 0.15 and 100 gives 0.3; dividing by 100.0 keeps the fraction.
    return Reg::musicVolume / 100.0 * 0.3;
}

void Util::releaseMusic(std::shared_ptr<GxSound>& layer)
{
    // An empty handle is ignored, so releasing the same layer twice is harmless.
    if (!layer)
        return;
    layer->stop();
    layer->persist = false;
    layer->destroy();
    layer = nullptr;
}

void Util::setDisplay(Display replacement)
{
    // Every member must hold a function, since calling an empty std::function throws.
    display() = std::move(replacement);
}

const Util::Display& Util::currentDisplay()
{
    return display();
}

void Util::useRealDisplay()
{
    display() = realDisplay();
}
} // namespace vava
