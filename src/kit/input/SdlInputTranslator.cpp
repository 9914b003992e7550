#include "kit/input/SdlInputTranslator.h"

#include "kit/KeyboardEvent.h"
#include "kit/MouseEvent.h"
#include "kit/Multitouch.h"
#include "kit/Stage.h"
#include "kit/TouchEvent.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace kit
{
namespace
{
constexpr const char* BUTTON_DOWN[3] = {MouseEvent::MOUSE_DOWN, MouseEvent::MIDDLE_MOUSE_DOWN,
                                        MouseEvent::RIGHT_MOUSE_DOWN};
constexpr const char* BUTTON_UP[3] = {MouseEvent::MOUSE_UP, MouseEvent::MIDDLE_MOUSE_UP, MouseEvent::RIGHT_MOUSE_UP};

// 0 left, 1 middle, 2 right; -1 for the other buttons, which the stage does not report.
int buttonIndex(Uint8 sdlButton)
{
    switch (sdlButton)
    {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_MIDDLE:
        return 1;
    case SDL_BUTTON_RIGHT:
        return 2;
    default:
        return -1;
    }
}

void setModifiers(bool& ctrl, bool& alt, bool& shift, Uint16 mod)
{
    ctrl = (mod & KMOD_CTRL) != 0;
    alt = (mod & KMOD_ALT) != 0;
    shift = (mod & KMOD_SHIFT) != 0;
}
} // namespace

SdlInputTranslator::SdlInputTranslator(Stage& stage) : _stage(stage), _heldKeys(SDL_NUM_SCANCODES)
{
    // Touch reaches the stage as touch events; the mouse must not come back as touch a second time.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    addSdlEventSink(this);
}

SdlInputTranslator::~SdlInputTranslator()
{
    removeSdlEventSink(this);
}

void SdlInputTranslator::onSdlEvent(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_KEYDOWN:
        onKey(event.key, true);
        break;
    case SDL_KEYUP:
        onKey(event.key, false);
        break;
    case SDL_MOUSEBUTTONDOWN:
        onMouseButton(event.button, true);
        break;
    case SDL_MOUSEBUTTONUP:
        onMouseButton(event.button, false);
        break;
    case SDL_MOUSEMOTION:
        onMouseMotion(event.motion);
        break;
    case SDL_MOUSEWHEEL:
        onMouseWheel(event.wheel);
        break;
    case SDL_FINGERDOWN:
        onFinger(event.tfinger, TouchPhase::BEGIN);
        break;
    case SDL_FINGERMOTION:
        onFinger(event.tfinger, TouchPhase::MOVE);
        break;
    case SDL_FINGERUP:
        onFinger(event.tfinger, TouchPhase::END);
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_LEAVE)
            onPointerLeft();
        else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            onFocusLost();
        break;
    default:
        break;
    }
}

void SdlInputTranslator::onKey(const SDL_KeyboardEvent& key, bool down)
{
    const auto scancode = static_cast<std::size_t>(key.keysym.scancode);
    KeyCodes codes = keyCodesOf(key.keysym);
    if (scancode < _heldKeys.size())
    {
        // A key comes up with the codes it went down with, even if the layout changed in between.
        if (down)
            _heldKeys[scancode] = codes;
        else if (_heldKeys[scancode].keyCode != 0 || _heldKeys[scancode].charCode != 0)
        {
            codes = _heldKeys[scancode];
            _heldKeys[scancode] = KeyCodes{};
        }
    }
    // Auto-repeat arrives as further key-downs, as the legacy stage sends them.
    KeyboardEvent event(down ? KeyboardEvent::KEY_DOWN : KeyboardEvent::KEY_UP, true, false, codes.charCode,
                        codes.keyCode, codes.keyLocation);
    setModifiers(event.ctrlKey, event.altKey, event.shiftKey, key.keysym.mod);
    _stage.dispatchEvent(event);
}

void SdlInputTranslator::onMouseButton(const SDL_MouseButtonEvent& button, bool down)
{
    movePointer(button.windowID, button.x, button.y);
    const int index = buttonIndex(button.button);
    if (index < 0)
        return;
    const auto i = static_cast<std::size_t>(index);
    if (down)
    {
        _releasedOnLeave[i] = false;
        // Capture while a button is held, so that a release outside the window still comes here.
        if (!anyButtonHeld())
            _captured = SDL_CaptureMouse(SDL_TRUE) == 0;
    }
    else if (_releasedOnLeave[i])
    {
        // The stage already reported this release when the pointer left the window.
        _releasedOnLeave[i] = false;
        return;
    }
    dispatchButton(index, down);
    if (!down && !anyButtonHeld())
        releaseCapture();
}

void SdlInputTranslator::onMouseMotion(const SDL_MouseMotionEvent& motion)
{
    movePointer(motion.windowID, motion.x, motion.y);
    MouseEvent event(MouseEvent::MOUSE_MOVE, true, false, _stage.pointerX(), _stage.pointerY());
    event.stageX = _stage.pointerX();
    event.stageY = _stage.pointerY();
    event.buttonDown = _buttonHeld[0];
    setModifiers(event.ctrlKey, event.altKey, event.shiftKey, static_cast<Uint16>(SDL_GetModState()));
    _stage.dispatchPointerEvent(event);
}

void SdlInputTranslator::onMouseWheel(const SDL_MouseWheelEvent& wheel)
{
    int notches = wheel.y;
    if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
        notches = -notches;
    // Sideways scrolling has no legacy event.
    if (notches == 0)
        return;
    MouseEvent event(MouseEvent::MOUSE_WHEEL, true, false, _stage.pointerX(), _stage.pointerY());
    event.stageX = _stage.pointerX();
    event.stageY = _stage.pointerY();
    event.buttonDown = _buttonHeld[0];
    event.delta = notches;
    setModifiers(event.ctrlKey, event.altKey, event.shiftKey, static_cast<Uint16>(SDL_GetModState()));
    _stage.dispatchPointerEvent(event);
}

void SdlInputTranslator::onPointerLeft()
{
    // Without a capture the releases outside the window are lost: report the held buttons released now.
    if (!_captured)
        for (int index = 0; index < 3; ++index)
            if (_buttonHeld[static_cast<std::size_t>(index)])
            {
                _releasedOnLeave[static_cast<std::size_t>(index)] = true;
                dispatchButton(index, false);
            }
    MouseEvent out(MouseEvent::MOUSE_OUT);
    out.stageX = _stage.pointerX();
    out.stageY = _stage.pointerY();
    _stage.dispatchPointerLeave(out);
    Event event(Event::MOUSE_LEAVE);
    _stage.dispatchEvent(event);
}

void SdlInputTranslator::onFocusLost()
{
    // The window no longer sees these buttons; a press after focus returns starts afresh.
    _buttonHeld.fill(false);
    _releasedOnLeave.fill(false);
    releaseCapture();
}

void SdlInputTranslator::onFinger(const SDL_TouchFingerEvent& finger, TouchPhase phase)
{
    if (Multitouch::get_inputMode() != MultitouchInputMode::TOUCH_POINT)
        return;
    auto it =
        std::find_if(_fingers.begin(), _fingers.end(),
                     [&](const Finger& f) { return f.touchId == finger.touchId && f.fingerId == finger.fingerId; });
    if (it == _fingers.end())
    {
        // A move or an end of a finger that began before touch was switched on has nothing to belong to.
        if (phase != TouchPhase::BEGIN)
            return;
        _fingers.push_back({finger.touchId, finger.fingerId, freeTouchPointID(), _fingers.empty()});
        it = _fingers.end() - 1;
    }
    const Finger current = *it;
    if (phase == TouchPhase::END)
        _fingers.erase(it);
    // SDL gives the finger as a fraction of the window.
    const double x = static_cast<double>(finger.x) * _stage.get_stageWidth();
    const double y = static_cast<double>(finger.y) * _stage.get_stageHeight();
    const char* type = phase == TouchPhase::BEGIN  ? TouchEvent::TOUCH_BEGIN
                       : phase == TouchPhase::MOVE ? TouchEvent::TOUCH_MOVE
                                                   : TouchEvent::TOUCH_END;
    TouchEvent event(type, true, false, current.touchPointID, current.primary, x, y);
    event.stageX = x;
    event.stageY = y;
    _stage.dispatchEvent(event);
}

void SdlInputTranslator::dispatchButton(int index, bool down)
{
    const auto i = static_cast<std::size_t>(index);
    _buttonHeld[i] = down;
    MouseEvent event(down ? BUTTON_DOWN[i] : BUTTON_UP[i], true, false, _stage.pointerX(), _stage.pointerY());
    event.stageX = _stage.pointerX();
    event.stageY = _stage.pointerY();
    event.buttonDown = _buttonHeld[0];
    setModifiers(event.ctrlKey, event.altKey, event.shiftKey, static_cast<Uint16>(SDL_GetModState()));
    _stage.dispatchPointerEvent(event);
}

void SdlInputTranslator::movePointer(std::uint32_t windowId, double windowX, double windowY)
{
    // SDL reports the pointer in window units; the stage counts drawable pixels (they differ on HiDPI).
    double scaleX = 1, scaleY = 1;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId))
    {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w > 0 && h > 0)
        {
            scaleX = static_cast<double>(_stage.get_stageWidth()) / w;
            scaleY = static_cast<double>(_stage.get_stageHeight()) / h;
        }
    }
    _stage.setPointerPosition(windowX * scaleX, windowY * scaleY);
}

void SdlInputTranslator::releaseCapture()
{
    if (_captured)
        SDL_CaptureMouse(SDL_FALSE);
    _captured = false;
}

bool SdlInputTranslator::anyButtonHeld() const
{
    return std::find(_buttonHeld.begin(), _buttonHeld.end(), true) != _buttonHeld.end();
}

int SdlInputTranslator::freeTouchPointID() const
{
    // The lowest id no finger now down has.
    for (int id = 0;; ++id)
        if (std::none_of(_fingers.begin(), _fingers.end(), [id](const Finger& f) { return f.touchPointID == id; }))
            return id;
}
} // namespace kit
