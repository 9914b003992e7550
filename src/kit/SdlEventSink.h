// Kit-internal: lets kit input code see every SDL event the stage polls. The stage handles window focus,
// size and quit itself, then hands each event to every registered sink in registration order, on the main
// thread, between frames. Sinks are not owned; remove one before it is destroyed.
#pragma once

union SDL_Event;

namespace kit
{
class SdlEventSink
{
public:
    virtual ~SdlEventSink() = default;
    virtual void onSdlEvent(const SDL_Event& event) = 0;
};

/// Registers sink (once; a second add is ignored).
void addSdlEventSink(SdlEventSink* sink);
/// Unregisters sink; safe during the forwarding of an event.
void removeSdlEventSink(SdlEventSink* sink);
/// Hands event to every sink (the stage calls it).
void forwardSdlEvent(const SDL_Event& event);
} // namespace kit
