// The engine's twelve signals, through which code hooks into the life of the game object. Only the game
// object dispatches them; everybody else adds and removes listeners.
#pragma once
#include "gx/util/GxSignal.h"

#include <cstdint>

class GxState;

class SignalFrontEnd
{
public:
    SignalFrontEnd() = default;
    SignalFrontEnd(const SignalFrontEnd&) = delete;
    SignalFrontEnd& operator=(const SignalFrontEnd&) = delete;

    /// During a switch, before the old state is destroyed.
    GxSignal0 stateSwitched;
    /// During a switch, with the new state, before its create().
    GxSignal1<GxState*> preStateCreate;
    /// With the stage's width and height, after the scale mode and the state saw the new size.
    GxSignal2<std::int32_t, std::int32_t> gameResized;
    GxSignal0 preGameReset;
    GxSignal0 postGameReset;
    /// Once per game start, after the first state's create().
    GxSignal0 gameStarted;
    GxSignal0 preUpdate;
    GxSignal0 postUpdate;
    GxSignal0 preDraw;
    GxSignal0 postDraw;
    GxSignal0 focusGained;
    GxSignal0 focusLost;
};
