// Listener lists by event type, called in priority then registration order. Adding or removing listeners
// during a dispatch is safe: a removed listener is not called afterwards, an added one only from the next event.
#pragma once
#include "kit/Event.h"

#include "core/Delegate.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kit
{
class EventDispatcher : public std::enable_shared_from_this<EventDispatcher>
{
public:
    using Listener = core::Delegate<void(Event&)>;

    EventDispatcher();
    virtual ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    /// Registers listener for type; a second registration of an equal listener (same type and phase) is ignored.
    /// Higher priority runs first; equal priorities run in registration order. The reference is always strong.
    void addEventListener(std::string_view type, Listener listener, bool useCapture = false, int priority = 0,
                          bool useWeakReference = false);
    /// Removes the equal listener of that type and phase; nothing happens when there is none.
    void removeEventListener(std::string_view type, const Listener& listener, bool useCapture = false);
    /// True when a listener of that type is registered here (either phase).
    [[nodiscard]] bool hasEventListener(std::string_view type) const;
    /// True when this object or, for display objects, an ancestor listens for type.
    [[nodiscard]] virtual bool willTrigger(std::string_view type) const;

    /// Sends event to this object (and, for display objects, along the parent chain when it bubbles).
    /// Returns false when a listener called preventDefault on a cancelable event.
    virtual bool dispatchEvent(Event& event);

protected:
    /// Runs the listeners of this object for event in one phase; returns when done or stopped immediately.
    void callListeners(Event& event, bool capturePhase);
    [[nodiscard]] bool hasListenerInPhase(std::string_view type, bool capturePhase) const;

private:
    struct Entry
    {
        std::string type;
        Listener listener;
        std::uint64_t serial = 0; // registration order; entries added during a dispatch have a later serial
        int priority = 0;
        bool useCapture = false;
        bool removed = false;
    };

    void purgeRemoved();
    void updateFrameRegistration();

    std::vector<Entry> _entries;    // sorted by priority (high first), then serial
    int _dispatchDepth = 0;         // nested dispatches running on this object
    bool _needsPurge = false;       // entries marked removed wait for the outermost dispatch to end
    bool _needsSort = false;        // entries added during a dispatch wait to be put in priority order
    bool _inFrameBroadcast = false; // listed for the "enterFrame" broadcast
};
} // namespace kit
