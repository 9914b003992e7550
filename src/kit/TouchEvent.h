// A finger on a touch screen went down, moved or came up, sent to the stage between frames.
#pragma once
#include "kit/Event.h"

#include <utility>

namespace kit
{
class TouchEvent : public Event
{
public:
    static constexpr const char* TOUCH_BEGIN = "touchBegin";
    static constexpr const char* TOUCH_END = "touchEnd";
    static constexpr const char* TOUCH_MOVE = "touchMove";

    explicit TouchEvent(std::string type, bool bubbles = true, bool cancelable = false, int touchPointIDValue = 0,
                        bool isPrimary = false, double localXValue = 0, double localYValue = 0)
        : Event(std::move(type), bubbles, cancelable), touchPointID(touchPointIDValue), isPrimaryTouchPoint(isPrimary),
          localX(localXValue), localY(localYValue)
    {
    }

    int touchPointID = 0;             ///< the finger's id, the same from its begin to its end
    bool isPrimaryTouchPoint = false; ///< the first finger of the ones now down
    double stageX = 0;                ///< in stage pixels
    double stageY = 0;
    double localX = 0; ///< in the target's local coordinates
    double localY = 0;
};
} // namespace kit
