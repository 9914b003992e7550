// A pointer event: buttons, motion and wheel, with stage and local coordinates in stage pixels.
#pragma once
#include "kit/Event.h"

#include <utility>

namespace kit
{
class InteractiveObject;

class MouseEvent : public Event
{
public:
    static constexpr const char* CLICK = "click";
    static constexpr const char* DOUBLE_CLICK = "doubleClick";
    static constexpr const char* MIDDLE_CLICK = "middleClick";
    static constexpr const char* MIDDLE_MOUSE_DOWN = "middleMouseDown";
    static constexpr const char* MIDDLE_MOUSE_UP = "middleMouseUp";
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_MOVE = "mouseMove";
    static constexpr const char* MOUSE_OUT = "mouseOut";
    static constexpr const char* MOUSE_OVER = "mouseOver";
    static constexpr const char* MOUSE_UP = "mouseUp";
    static constexpr const char* MOUSE_WHEEL = "mouseWheel";
    static constexpr const char* RIGHT_CLICK = "rightClick";
    static constexpr const char* RIGHT_MOUSE_DOWN = "rightMouseDown";
    static constexpr const char* RIGHT_MOUSE_UP = "rightMouseUp";
    static constexpr const char* ROLL_OUT = "rollOut";
    static constexpr const char* ROLL_OVER = "rollOver";

    explicit MouseEvent(std::string type, bool bubbles = true, bool cancelable = false, double localXValue = 0,
                        double localYValue = 0, InteractiveObject* related = nullptr, bool ctrl = false,
                        bool alt = false, bool shift = false, bool buttonIsDown = false, int wheelDelta = 0)
        : Event(std::move(type), bubbles, cancelable), localX(localXValue), localY(localYValue), relatedObject(related),
          ctrlKey(ctrl), altKey(alt), shiftKey(shift), buttonDown(buttonIsDown), delta(wheelDelta)
    {
    }

    double stageX = 0; ///< pointer in stage pixels
    double stageY = 0;
    double localX = 0; ///< pointer in the target's local coordinates
    double localY = 0;
    InteractiveObject* relatedObject = nullptr; ///< non-owning; the other object of an over/out pair
    bool ctrlKey = false;
    bool altKey = false;
    bool shiftKey = false;
    bool buttonDown = false; ///< the primary button is held
    int delta = 0;           ///< wheel notches, positive away from the user
};
} // namespace kit
