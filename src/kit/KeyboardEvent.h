// A key press or release, sent to the stage between frames.
#pragma once
#include "kit/Event.h"

#include <utility>

namespace kit
{
class KeyboardEvent : public Event
{
public:
    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr const char* KEY_UP = "keyUp";

    explicit KeyboardEvent(std::string type, bool bubbles = true, bool cancelable = false, int charCodeValue = 0,
                           int keyCodeValue = 0, int keyLocationValue = 0, bool ctrl = false, bool alt = false,
                           bool shift = false)
        : Event(std::move(type), bubbles, cancelable), charCode(charCodeValue), keyCode(keyCodeValue),
          keyLocation(keyLocationValue), ctrlKey(ctrl), altKey(alt), shiftKey(shift)
    {
    }

    int charCode = 0;    ///< character of the key, 0 for keys without one
    int keyCode = 0;     ///< the key's code
    int keyLocation = 0; ///< 0 standard, 1 left, 2 right, 3 numeric keypad
    bool ctrlKey = false;
    bool altKey = false;
    bool shiftKey = false;
};
} // namespace kit
