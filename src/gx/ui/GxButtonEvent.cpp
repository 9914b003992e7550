#include "gx/ui/GxButtonEvent.h"

#include "gx/system/GxSound.h"

#include <utility>

GxButtonEvent::GxButtonEvent(Callback eventCallback, std::shared_ptr<GxSound> eventSound)
    : callback(std::move(eventCallback)), sound(std::move(eventSound))
{
}

void GxButtonEvent::fire()
{
    if (callback)
    {
        // A copy runs: the callback may clear this event (a button destroyed from its own onUp).
        const Callback call = callback;
        call();
    }
    if (const std::shared_ptr<GxSound> playing = sound)
        playing->play(true);
}

void GxButtonEvent::destroy()
{
    callback = nullptr;
    sound = nullptr;
}
