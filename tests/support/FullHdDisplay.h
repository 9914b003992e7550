// A faked display of 1920 x 1080 for runs of the whole game, so the title's full-screen setting keeps the stage
// at the game's own size instead of the headless display's. vava::Util::useRealDisplay() undoes it.
#pragma once
#include "vava/util/Util.h"

#include "kit/Stage.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace support
{
inline void useFullHdDisplay()
{
    auto state = std::make_shared<kit::StageDisplayState>(kit::StageDisplayState::NORMAL);
    vava::Util::Display display;
    display.screenWidth = [] { return 1920.0; };
    display.screenHeight = [] { return 1080.0; };
    display.displayState = [state] { return *state; };
    display.setDisplayState = [state](kit::StageDisplayState s) { *state = s; };
    display.resizeWindow = [](std::int32_t, std::int32_t) {};
    vava::Util::setDisplay(std::move(display));
}
} // namespace support
