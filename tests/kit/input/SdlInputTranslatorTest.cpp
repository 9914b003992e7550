/*
 * Feeds made-up SDL events through the harness and checks the keyboard, mouse and touch events
 * that come out at the stage. Each test pushes to SDL's queue, calls pumpEvents to have the queue
 * handled, then reads what a Recorder listening on the stage has stored. The harness is declared
 * before the recorder, so the recorder is destroyed first and can still remove its listeners. The
 * touch mode and the cursor's visibility are set through static calls and not through the harness,
 * so the tests that change them put them back.
 */
#include "kit/KeyboardEvent.h"
#include "kit/Lib.h"
#include "kit/Mouse.h"
#include "kit/MouseEvent.h"
#include "kit/Multitouch.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"
#include "kit/TouchEvent.h"

#include "support/KitHarness.h"
#include "support/SdlEvents.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using kit::test::KitHarness;

// One record for keyboard, mouse and touch events alike. Fields that the event's kind does not
// have keep their zero or false.
struct Seen
{
    std::string type;
    int keyCode = 0, charCode = 0, keyLocation = 0;
    bool ctrl = false;
    double stageX = 0, stageY = 0;
    int delta = 0;
    int touchPointID = 0;
    bool primary = false;
};

// Records every input event the stage dispatches, in order.
class Recorder
{
public:
    explicit Recorder(kit::Stage& stage) : _stage(stage)
    {
        // The destructor walks the same list and binds the same method again, so removal relies on
        // two binds of one object and method counting as the same listener.
        for (const char* type : TYPES)
            _stage.addEventListener(type, kit::EventDispatcher::Listener::bind(this, &Recorder::onEvent));
    }
    ~Recorder()
    {
        for (const char* type : TYPES)
            _stage.removeEventListener(type, kit::EventDispatcher::Listener::bind(this, &Recorder::onEvent));
    }
    // A copy would have no listeners of its own and would record nothing, as they are bound to the
    // address of the first recorder.
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // The order of events alone, for tests that compare a whole sequence at once.
    [[nodiscard]] std::vector<std::string> types() const
    {
        std::vector<std::string> out;
        for (const Seen& s : seen)
            out.push_back(s.type);
        return out;
    }

    // Tests clear this between steps to look at the next events on their own.
    std::vector<Seen> seen;

private:
    // Mouse moves are not in this list, so they leave no record. A type added here is both
    // listened for and removed.
    static constexpr const char* TYPES[] = {
        "keyDown",      "keyUp",      "mouseDown",  "mouseUp",    "middleMouseDown", "middleMouseUp", "rightMouseDown",
        "rightMouseUp", "mouseWheel", "mouseLeave", "touchBegin", "touchMove",       "touchEnd"};

    void onEvent(kit::Event& event)
    {
        // The values are copied out, so the tests can read them after the dispatch is over.
        Seen s;
        s.type = event.type();
        if (const auto* key = dynamic_cast<const kit::KeyboardEvent*>(&event))
        {
            s.keyCode = key->keyCode;
            s.charCode = key->charCode;
            s.keyLocation = key->keyLocation;
            s.ctrl = key->ctrlKey;
        }
        if (const auto* mouse = dynamic_cast<const kit::MouseEvent*>(&event))
        {
            s.stageX = mouse->stageX;
            s.stageY = mouse->stageY;
            s.delta = mouse->delta;
        }
        if (const auto* touch = dynamic_cast<const kit::TouchEvent*>(&event))
        {
            s.stageX = touch->stageX;
            s.stageY = touch->stageY;
            s.touchPointID = touch->touchPointID;
            s.primary = touch->isPrimaryTouchPoint;
        }
        seen.push_back(s);
    }

    // Not owned: the stage must outlive the recorder.
    kit::Stage& _stage;
};

using sdltest::pushButton;
using sdltest::pushKey;
using sdltest::pushMotion;
using sdltest::pushWheel;
using sdltest::windowId;

void pushLeave()
{
    // Zeroed, so fields not set below have a known value. SDL_PushEvent copies the event into the
    // queue, so a local one will do.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_LEAVE;
    e.window.windowID = windowId();
    SDL_PushEvent(&e);
}

// SDL gives finger positions as fractions of the window, 0 to 1, not in pixels.
void pushFinger(Uint32 type, SDL_FingerID finger, float x, float y)
{
    SDL_Event e{};
    e.type = type;
    // The same touch device for all, so fingers differ only by fingerId.
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
}

TEST(SdlInputTranslator, KeysCarryTheEngineCodesAndOneCharCodeForDownAndUp)
{
    KitHarness h;
    Recorder r(h.stage());
    // Rows where scancode and sym disagree show which one counts. A Latin letter goes by the sym:
    // SDLK_a at the Q position gives 65. A Cyrillic letter falls back on the position for both
    // codes: 0x0437 at P gives 80 and 'p'. An accented letter on a digit or sign key keeps the
    // position's key code but types its own character: 0xE9 at 2 gives 50 and 0xE9.
    const struct
    {
        const char* label;
        SDL_Scancode scancode;
        SDL_Keycode sym;
        // The location is 1 for a left key, 2 for a right one, 3 for the keypad and 0 for the
        // rest. A charCode of 0 means the key types no character.
        int keyCode, charCode, location;
    } KEYS[] = {
        {"P, the pause key", SDL_SCANCODE_P, SDLK_p, 80, 'p', 0},
        {"A", SDL_SCANCODE_A, SDLK_a, 65, 'a', 0},
        {"A where a French layout has it", SDL_SCANCODE_Q, SDLK_a, 65, 'a', 0},
        {"P on a Cyrillic layout", SDL_SCANCODE_P, 0x0437, 80, 'p', 0},
        {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, 13, 13, 0},
        {"keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 13, 13, 3},
        {"Space", SDL_SCANCODE_SPACE, SDLK_SPACE, 32, ' ', 0},
        {"Escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 27, 27, 0},
        {"digit 1", SDL_SCANCODE_1, SDLK_1, 49, '1', 0},
        {"digit 2 typing an accent on a French layout", SDL_SCANCODE_2, 0xE9, 50, 0xE9, 0},
        {"digit 0", SDL_SCANCODE_0, SDLK_0, 48, '0', 0},
        {"keypad 5", SDL_SCANCODE_KP_5, SDLK_KP_5, 101, '5', 3},
        {"keypad 0", SDL_SCANCODE_KP_0, SDLK_KP_0, 96, '0', 3},
        {"keypad minus", SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, 109, '-', 3},
        {"keypad plus", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, 107, '+', 3},
        {"keypad period", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, 110, '.', 3},
        {"keypad multiply", SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, 106, '*', 3},
        {"F1", SDL_SCANCODE_F1, SDLK_F1, 112, 0, 0},
        {"F12", SDL_SCANCODE_F12, SDLK_F12, 123, 0, 0},
        {"PrintScreen", SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, 301, 0, 0},
        {"Up", SDL_SCANCODE_UP, SDLK_UP, 38, 0, 0},
        {"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, 37, 0, 0},
        {"PageDown", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, 34, 0, 0},
        {"End", SDL_SCANCODE_END, SDLK_END, 35, 0, 0},
        {"Insert", SDL_SCANCODE_INSERT, SDLK_INSERT, 45, 0, 0},
        {"Delete", SDL_SCANCODE_DELETE, SDLK_DELETE, 46, 127, 0},
        {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 8, 8, 0},
        {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, 9, 9, 0},
        {"CapsLock", SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, 20, 0, 0},
        {"left Shift", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 16, 0, 1},
        {"right Control", SDL_SCANCODE_RCTRL, SDLK_RCTRL, 17, 0, 2},
        {"left Alt", SDL_SCANCODE_LALT, SDLK_LALT, 18, 0, 1},
        {"minus", SDL_SCANCODE_MINUS, SDLK_MINUS, 189, '-', 0},
        {"equals and plus", SDL_SCANCODE_EQUALS, SDLK_EQUALS, 187, '=', 0},
        {"left bracket", SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, 219, '[', 0},
        {"right bracket", SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET, 221, ']', 0},
        {"backslash", SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH, 220, '\\', 0},
        {"semicolon", SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, 186, ';', 0},
        {"quote", SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE, 222, '\'', 0},
        {"comma", SDL_SCANCODE_COMMA, SDLK_COMMA, 188, ',', 0},
        {"period", SDL_SCANCODE_PERIOD, SDLK_PERIOD, 190, '.', 0},
        {"slash", SDL_SCANCODE_SLASH, SDLK_SLASH, 191, '/', 0},
        {"grave accent", SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, 192, '`', 0},
        {"a German sharp s at the minus key", SDL_SCANCODE_MINUS, 0xDF, 189, 0xDF, 0},
    };
    for (const auto& k : KEYS)
    {
        r.seen.clear();
        pushKey(SDL_KEYDOWN, k.scancode, k.sym);
        pushKey(SDL_KEYUP, k.scancode, k.sym);
        h.pumpEvents();
        // An assertion, as seen[0] and seen[1] are read below: with fewer events the test has to
        // end here.
        ASSERT_EQ(r.seen.size(), 2u) << k.label;
        for (const Seen& s : r.seen)
        {
            EXPECT_EQ(s.keyCode, k.keyCode) << k.label << " " << s.type;
            EXPECT_EQ(s.charCode, k.charCode) << k.label << " " << s.type;
            EXPECT_EQ(s.keyLocation, k.location) << k.label << " " << s.type;
        }
        EXPECT_EQ(r.seen[0].type, "keyDown") << k.label;
        EXPECT_EQ(r.seen[1].type, "keyUp") << k.label;
    }
}

TEST(SdlInputTranslator, AKeyComesUpWithTheCodesItWentDownWith)
{
    KitHarness h;
    Recorder r(h.stage());
    // Ctrl held and the layout switched while P is down: neither changes P's codes.
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_P, SDLK_p, KMOD_LCTRL);
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_P, SDLK_p, KMOD_LCTRL, 1);
    // Pushed without the Ctrl modifier and with another sym, as if both had changed while the key
    // was down.
    pushKey(SDL_KEYUP, SDL_SCANCODE_P, 0x0437);
    h.pumpEvents();
    ASSERT_EQ(r.types(), (std::vector<std::string>{"keyDown", "keyDown", "keyUp"})) << "repeats are delivered";
    for (const Seen& s : r.seen)
    {
        EXPECT_EQ(s.keyCode, 80);
        // Ctrl does not turn the letter into a control character, which for Ctrl+P would be 16.
        EXPECT_EQ(s.charCode, 'p');
    }
    // Unlike the codes, the modifier is taken from each event: held at the first keyDown, gone by
    // the keyUp.
    EXPECT_TRUE(r.seen[0].ctrl);
    EXPECT_FALSE(r.seen[2].ctrl);
}

TEST(SdlInputTranslator, ButtonsMoveThePointerAndReachTheStage)
{
    KitHarness h(64, 48);
    Recorder r(h.stage());
    // Moved and scaled so that its local coordinates differ from the root's, which match the
    // stage's here.
    auto child = std::make_shared<kit::Sprite>();
    child->set_x(4);
    child->set_y(5);
    child->set_scaleX(2);
    child->set_scaleY(2);
    h.root()->addChild(child);

    pushMotion(10, 20);
    h.pumpEvents();
    // The recorder does not listen for mouseMove, so the move shows only in the mouse positions
    // read next.
    EXPECT_TRUE(r.seen.empty()) << "a move is no input event here";
    EXPECT_DOUBLE_EQ(h.root()->get_mouseX(), 10);
    EXPECT_DOUBLE_EQ(h.root()->get_mouseY(), 20);
    EXPECT_DOUBLE_EQ(child->get_mouseX(), 3) << "(10 - 4) / 2 in the child's own coordinates";
    EXPECT_DOUBLE_EQ(child->get_mouseY(), 7.5) << "(20 - 5) / 2";

    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 12, 14);
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 12, 14);
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 12, 14);
    // Eight button events go in and six come out: the press and release of X1 are dropped without
    // disturbing the order of the others.
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 12, 14);
    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_X1, 12, 14);
    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 12, 14);
    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 12, 14);
    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 30, 40);
    h.pumpEvents();
    EXPECT_EQ(r.types(), (std::vector<std::string>{"mouseDown", "rightMouseDown", "middleMouseDown", "middleMouseUp",
                                                   "rightMouseUp", "mouseUp"}))
        << "extra buttons have no stage event";
    ASSERT_FALSE(r.seen.empty());
    EXPECT_DOUBLE_EQ(r.seen.front().stageX, 12);
    EXPECT_DOUBLE_EQ(r.seen.front().stageY, 14);
    EXPECT_DOUBLE_EQ(r.seen.back().stageX, 30);
    EXPECT_DOUBLE_EQ(r.seen.back().stageY, 40);
    // No motion to (30, 40) was pushed: the release itself carried the pointer there.
    EXPECT_DOUBLE_EQ(h.root()->get_mouseX(), 30);
}

TEST(SdlInputTranslator, TheWheelReportsNotchesAwayFromTheUser)
{
    KitHarness h;
    Recorder r(h.stage());
    // In SDL a positive y is a turn away from the user, and the delta keeps that sign. A flipped
    // wheel reports the opposite, so its 1 becomes -1.
    pushWheel(0, 2);
    pushWheel(0, 1, SDL_MOUSEWHEEL_FLIPPED);
    // Four wheel events go in and three come out, so seen[2] belongs to the push after this one.
    pushWheel(3, 0);
    pushWheel(0, -1);
    h.pumpEvents();
    ASSERT_EQ(r.types(), (std::vector<std::string>{"mouseWheel", "mouseWheel", "mouseWheel"}))
        << "sideways scrolling sends nothing";
    EXPECT_EQ(r.seen[0].delta, 2);
    EXPECT_EQ(r.seen[1].delta, -1) << "a flipped wheel is turned back";
    EXPECT_EQ(r.seen[2].delta, -1);
}

TEST(SdlInputTranslator, APointerLeavingWithAButtonHeldAndNoCaptureReleasesItOnce)
{
    KitHarness h;
    Recorder r(h.stage());
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5);
    // The press is handled before the window's flags are read, so that a capture taken on it would
    // show.
    h.pumpEvents();
    // Where the video driver cannot capture the mouse, the release outside the window would be lost.
    if (SDL_GetWindowFlags(SDL_GL_GetCurrentWindow()) & SDL_WINDOW_MOUSE_CAPTURE)
        GTEST_SKIP() << "this video driver captures the mouse";
    // With the button still down, this leave gives a mouseUp and then the mouseLeave. The real
    // release that follows is swallowed, and the second leave, with no button held, gives a
    // mouseLeave alone.
    pushLeave();
    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 5);
    pushLeave();
    h.pumpEvents();
    EXPECT_EQ(r.types(), (std::vector<std::string>{"mouseDown", "mouseUp", "mouseLeave", "mouseLeave"}))
        << "one mouseUp for the one release";
    r.seen.clear();
    // A swallowed release must count once. If it were still expected here, this click would lose
    // its mouseUp.
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5);
    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 5);
    h.pumpEvents();
    EXPECT_EQ(r.types(), (std::vector<std::string>{"mouseDown", "mouseUp"})) << "the next click is whole";
}

TEST(SdlInputTranslator, TouchIsReportedOnlyInTouchPointMode)
{
    KitHarness h(64, 48);
    Recorder r(h.stage());
    // Set outright, so the test does not depend on the mode it finds.
    kit::Multitouch::set_inputMode(kit::MultitouchInputMode::NONE);
    pushFinger(SDL_FINGERDOWN, 100, 0.5f, 0.25f);
    pushFinger(SDL_FINGERUP, 100, 0.5f, 0.25f);
    h.pumpEvents();
    EXPECT_TRUE(r.seen.empty());

    kit::Multitouch::set_inputMode(kit::MultitouchInputMode::TOUCH_POINT);
    pushFinger(SDL_FINGERMOTION, 100, 0.5f, 0.5f); // began before: nothing to belong to
    pushFinger(SDL_FINGERDOWN, 100, 0.5f, 0.25f);
    // Finger 100 holds id 0, so this one gets 1. When 100 lifts, 0 is free again and finger 300
    // takes it.
    pushFinger(SDL_FINGERDOWN, 200, 0.25f, 0.5f);
    pushFinger(SDL_FINGERMOTION, 100, 0.75f, 0.5f);
    pushFinger(SDL_FINGERUP, 100, 0.75f, 0.5f);
    pushFinger(SDL_FINGERDOWN, 300, 0.0f, 1.0f);
    h.pumpEvents();
    // Put back before the assertions, since a failed ASSERT_EQ leaves the test at once and would
    // leave touch mode on for later tests.
    kit::Multitouch::set_inputMode(kit::MultitouchInputMode::NONE);
    // Fractions times the 64 x 48 stage: 0.5 and 0.25 give 32 and 12. The last touch has id 0 but
    // is not primary, as finger 200 is still down, so primary cannot be told from the id.
    const struct
    {
        const char* type;
        int id;
        bool primary;
        double x, y;
    } EXPECTED[] = {
        {"touchBegin", 0, true, 32, 12}, {"touchBegin", 1, false, 16, 24}, {"touchMove", 0, true, 48, 24},
        {"touchEnd", 0, true, 48, 24},   {"touchBegin", 0, false, 0, 48},
    };
    // Checked first, as the loop indexes EXPECTED by the number of events seen.
    ASSERT_EQ(r.seen.size(), std::size(EXPECTED));
    for (std::size_t i = 0; i < r.seen.size(); ++i)
    {
        EXPECT_EQ(r.seen[i].type, EXPECTED[i].type) << i;
        EXPECT_EQ(r.seen[i].touchPointID, EXPECTED[i].id) << i << ": the lowest id free";
        EXPECT_EQ(r.seen[i].primary, EXPECTED[i].primary) << i;
        EXPECT_DOUBLE_EQ(r.seen[i].stageX, EXPECTED[i].x) << i;
        EXPECT_DOUBLE_EQ(r.seen[i].stageY, EXPECTED[i].y) << i;
    }
}

TEST(SdlInputTranslator, TheSystemCursorHidesAndShows)
{
    KitHarness h;
    kit::Mouse::hide();
    EXPECT_FALSE(kit::Mouse::isVisible());
    // SDL_QUERY reads the cursor's state without changing it, so this checks SDL itself and not
    // only what Mouse remembers.
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    // Also leaves the cursor visible for the tests that follow.
    kit::Mouse::show();
    EXPECT_TRUE(kit::Mouse::isVisible());
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}
} // namespace
