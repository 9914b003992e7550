// Window (and object) focus gained or lost.
#pragma once
#include "kit/Event.h"

#include <utility>

namespace kit
{
class InteractiveObject;

class FocusEvent : public Event
{
public:
    static constexpr const char* FOCUS_IN = "focusIn";
    static constexpr const char* FOCUS_OUT = "focusOut";

    explicit FocusEvent(std::string type, bool bubbles = true, bool cancelable = false,
                        InteractiveObject* related = nullptr)
        : Event(std::move(type), bubbles, cancelable), relatedObject(related)
    {
    }

    InteractiveObject* relatedObject = nullptr; ///< non-owning; nullptr for window focus
};
} // namespace kit
