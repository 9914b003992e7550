// A running offscreen game for the button suites: real SDL mouse events go into the kit, touch events go to
// the stage, and a button's four events are written into one log, "." marking the end of every update step.
#pragma once
#include "gx/input/InputFixture.h"

#include "gx/GxG.h"
#include "gx/GxState.h"
#include "gx/system/frontEnds/InputFrontEnd.h"
#include "gx/ui/GxTypedButton.h"

#include "kit/TouchEvent.h"

#include "support/SdlEvents.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

/// One scripted thing the player does; STEP runs one frame with one update step.
struct ButtonAction
{
    enum Kind
    {
        MOVE,
        PRESS,
        RELEASE,
        RIGHT_PRESS,
        RIGHT_RELEASE,
        TOUCH_BEGIN,
        TOUCH_MOVE,
        TOUCH_END,
        /// The inputs reset, as a state switch or a sub-state opening does.
        RESET,
        STEP
    };
    Kind kind = STEP;
    int x = 0;
    int y = 0;
};

class ButtonFixture : public InputFixture
{
public:
    /// Where the pointer rests at the start: over no button of the suites.
    static constexpr int REST_X = 400, REST_Y = 400;

protected:
    static constexpr int TOUCH_ID = 3;

    void SetUp() override
    {
        InputFixture::SetUp();
        pushMotion(REST_X, REST_Y);
        step();
    }

    /// Every event of the button is appended to log by its name: "over", "down", "up", "out".
    template <typename L> void record(GxTypedButton<L>& button)
    {
        button.onOver.callback = [this] { note("over"); };
        button.onDown.callback = [this] { note("down"); };
        button.onUp.callback = [this] { note("up"); };
        button.onOut.callback = [this] { note("out"); };
    }

    void note(const std::string& word)
    {
        if (!log.empty())
            log += ' ';
        log += word;
    }

    /// Does the actions in order; every event is handled at once, as the kit does between frames.
    void run(const std::vector<ButtonAction>& actions)
    {
        for (const ButtonAction& a : actions)
        {
            switch (a.kind)
            {
            case ButtonAction::MOVE:
                pushMotion(a.x, a.y);
                break;
            case ButtonAction::PRESS:
                pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, a.x, a.y);
                break;
            case ButtonAction::RELEASE:
                pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, a.x, a.y);
                break;
            case ButtonAction::RIGHT_PRESS:
                pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, a.x, a.y);
                break;
            case ButtonAction::RIGHT_RELEASE:
                pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, a.x, a.y);
                break;
            case ButtonAction::TOUCH_BEGIN:
                sendTouch(kit::TouchEvent::TOUCH_BEGIN, a.x, a.y);
                break;
            case ButtonAction::TOUCH_MOVE:
                sendTouch(kit::TouchEvent::TOUCH_MOVE, a.x, a.y);
                break;
            case ButtonAction::TOUCH_END:
                sendTouch(kit::TouchEvent::TOUCH_END, a.x, a.y);
                break;
            case ButtonAction::RESET:
                GxG::inputs->reset();
                break;
            case ButtonAction::STEP:
                step();
                note(".");
                break;
            }
        }
    }

    /// Puts the button into the running state, which updates and draws it.
    void addToState(const std::shared_ptr<GxBasic>& button) { GxG::get_state()->add(button); }

    void pushMotion(int x, int y)
    {
        sdltest::pushMotion(x, y);
        stage().pumpEvents();
    }

    void pushButton(Uint32 type, Uint8 sdlButton, int x, int y)
    {
        sdltest::pushButton(type, sdlButton, x, y);
        stage().pumpEvents();
    }

    void sendTouch(const char* type, int x, int y)
    {
        kit::TouchEvent event(type, true, false, TOUCH_ID);
        event.stageX = x;
        event.stageY = y;
        dispatch(event);
    }

    std::string log;
};

inline ButtonAction moveTo(int x, int y)
{
    return {ButtonAction::MOVE, x, y};
}
inline ButtonAction pressAt(int x, int y)
{
    return {ButtonAction::PRESS, x, y};
}
inline ButtonAction releaseAt(int x, int y)
{
    return {ButtonAction::RELEASE, x, y};
}
inline ButtonAction rightPressAt(int x, int y)
{
    return {ButtonAction::RIGHT_PRESS, x, y};
}
inline ButtonAction rightReleaseAt(int x, int y)
{
    return {ButtonAction::RIGHT_RELEASE, x, y};
}
inline ButtonAction touchBegin(int x, int y)
{
    return {ButtonAction::TOUCH_BEGIN, x, y};
}
inline ButtonAction touchMove(int x, int y)
{
    return {ButtonAction::TOUCH_MOVE, x, y};
}
inline ButtonAction touchEnd(int x, int y)
{
    return {ButtonAction::TOUCH_END, x, y};
}
inline ButtonAction inputsReset()
{
    return {ButtonAction::RESET};
}
inline ButtonAction stepOnce()
{
    return {ButtonAction::STEP};
}
