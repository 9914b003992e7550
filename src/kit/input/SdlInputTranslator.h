// Kit-internal: turns SDL's keyboard, mouse and touch events into the stage's input events ("keyDown",
// "mouseDown", "mouseWheel", "touchBegin" ...), dispatched at once, between frames. Mouse events go to the
// object under the pointer and bubble up to the stage (see PointerRouter). The stage owns one.
#pragma once
#include "kit/SdlEventSink.h"
#include "kit/input/SdlKeyMap.h"

#include <array>
#include <cstdint>
#include <vector>

struct SDL_KeyboardEvent;
struct SDL_MouseButtonEvent;
struct SDL_MouseMotionEvent;
struct SDL_MouseWheelEvent;
struct SDL_TouchFingerEvent;

namespace kit
{
class Stage;

class SdlInputTranslator : public SdlEventSink
{
public:
    /// Registers itself as an SDL event sink for stage, which must outlive it.
    explicit SdlInputTranslator(Stage& stage);
    ~SdlInputTranslator() override;
    SdlInputTranslator(const SdlInputTranslator&) = delete;
    SdlInputTranslator& operator=(const SdlInputTranslator&) = delete;

    void onSdlEvent(const SDL_Event& event) override;

private:
    enum class TouchPhase : std::uint8_t
    {
        BEGIN,
        MOVE,
        END
    };
    struct Finger
    {
        std::int64_t touchId = 0;
        std::int64_t fingerId = 0;
        int touchPointID = 0;
        bool primary = false;
    };

    void onKey(const SDL_KeyboardEvent& key, bool down);
    void onMouseButton(const SDL_MouseButtonEvent& button, bool down);
    void onMouseMotion(const SDL_MouseMotionEvent& motion);
    void onMouseWheel(const SDL_MouseWheelEvent& wheel);
    void onPointerLeft();
    void onFocusLost();
    void onFinger(const SDL_TouchFingerEvent& finger, TouchPhase phase);
    /// Dispatches the release of button index (0 left, 1 middle, 2 right) at the last pointer position.
    void dispatchButton(int index, bool down);
    void movePointer(std::uint32_t windowId, double windowX, double windowY);
    void releaseCapture();
    [[nodiscard]] bool anyButtonHeld() const;
    [[nodiscard]] int freeTouchPointID() const;

    Stage& _stage;
    std::vector<KeyCodes> _heldKeys;        // by scancode: the codes a key went down with, reused for its up
    std::array<bool, 3> _buttonHeld{};      // left, middle, right as the stage last reported them
    std::array<bool, 3> _releasedOnLeave{}; // released when the pointer left; its late up is not repeated
    bool _captured = false;                 // SDL delivers button-ups outside the window
    std::vector<Finger> _fingers;           // the fingers now down, in the order they touched
};
} // namespace kit
