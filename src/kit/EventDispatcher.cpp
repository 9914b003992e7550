#include "kit/EventDispatcher.h"

#include "kit/FrameBroadcast.h"

#include <algorithm>
#include <memory>

namespace kit
{
namespace
{
std::uint64_t& serialCounter()
{
    static std::uint64_t serial = 0;
    return serial;
}
std::uint64_t nextSerial()
{
    return ++serialCounter();
}
std::uint64_t currentSerial()
{
    return serialCounter();
}
bool sameType(const std::string& a, std::string_view b)
{
    return a.size() == b.size() && a == b;
}
bool priorityOrder(const auto& a, const auto& b)
{
    return a.priority != b.priority ? a.priority > b.priority : a.serial < b.serial;
}

// Keeps the broadcast list: slots are cleared, not erased, while a broadcast runs, so indices stay put.
struct FrameList
{
    std::vector<EventDispatcher*> members;
    int broadcasting = 0;
    bool hasHoles = false;
    ~FrameList() { gone = true; }
    // Set in the exit handlers: a dispatcher held by a static object made before the list (a sprite a program
    // keeps for its run) is destroyed after it, and has nothing left to join or leave.
    static inline bool gone = false;
};
FrameList& frameList()
{
    static FrameList list;
    return list;
}
} // namespace

namespace detail
{
void joinFrameBroadcast(EventDispatcher* dispatcher)
{
    // A listener added in the exit handlers (by a destructor) has no frame left to hear.
    if (FrameList::gone)
        return;
    frameList().members.push_back(dispatcher);
}

void leaveFrameBroadcast(EventDispatcher* dispatcher)
{
    if (FrameList::gone)
        return;
    FrameList& list = frameList();
    auto it = std::find(list.members.begin(), list.members.end(), dispatcher);
    if (it == list.members.end())
        return;
    if (list.broadcasting > 0)
    {
        *it = nullptr;
        list.hasHoles = true;
    }
    else
        list.members.erase(it);
}

void broadcastFrameEvent(Event& event)
{
    FrameList& list = frameList();
    ++list.broadcasting;
    // Those joining during the broadcast wait for the next frame.
    const std::size_t count = list.members.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        EventDispatcher* d = list.members[i];
        if (!d)
            continue;
        // Keep the dispatcher alive while its listeners run, when it is shared.
        const std::shared_ptr<EventDispatcher> keep = d->weak_from_this().lock();
        // Not the display-list dispatch: the frame event has no capture or bubble phase.
        d->EventDispatcher::dispatchEvent(event);
    }
    if (--list.broadcasting == 0 && list.hasHoles)
    {
        std::erase(list.members, nullptr);
        list.hasHoles = false;
    }
}
} // namespace detail

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher()
{
    if (_inFrameBroadcast)
        detail::leaveFrameBroadcast(this);
}

void EventDispatcher::addEventListener(std::string_view type, Listener listener, bool useCapture, int priority,
                                       bool /*useWeakReference*/)
{
    if (!listener)
        return;
    for (const Entry& e : _entries)
        if (!e.removed && e.useCapture == useCapture && sameType(e.type, type) && e.listener == listener)
            return;
    Entry entry{std::string(type), std::move(listener), nextSerial(), priority, useCapture, false};
    if (_dispatchDepth > 0)
    {
        // Indices of a running dispatch must not move: append now, order when it ends.
        _entries.push_back(std::move(entry));
        _needsSort = true;
    }
    else
    {
        auto at = std::upper_bound(_entries.begin(), _entries.end(), entry,
                                   [](const Entry& a, const Entry& b) { return priorityOrder(a, b); });
        _entries.insert(at, std::move(entry));
    }
    updateFrameRegistration();
}

void EventDispatcher::removeEventListener(std::string_view type, const Listener& listener, bool useCapture)
{
    for (std::size_t i = 0; i < _entries.size(); ++i)
    {
        Entry& e = _entries[i];
        if (e.removed || e.useCapture != useCapture || !sameType(e.type, type) || !(e.listener == listener))
            continue;
        if (_dispatchDepth > 0)
        {
            e.removed = true;
            _needsPurge = true;
        }
        else
            _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(i));
        break;
    }
    updateFrameRegistration();
}

bool EventDispatcher::hasEventListener(std::string_view type) const
{
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const Entry& e) { return !e.removed && sameType(e.type, type); });
}

bool EventDispatcher::hasListenerInPhase(std::string_view type, bool capturePhase) const
{
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const Entry& e)
                       { return !e.removed && e.useCapture == capturePhase && sameType(e.type, type); });
}

bool EventDispatcher::willTrigger(std::string_view type) const
{
    return hasEventListener(type);
}

bool EventDispatcher::dispatchEvent(Event& event)
{
    event._stopped = false;
    event._stoppedImmediately = false;
    event._target = this;
    event._currentTarget = this;
    event._phase = EventPhase::AT_TARGET;
    callListeners(event, false);
    return !event._defaultPrevented;
}

void EventDispatcher::callListeners(Event& event, bool capturePhase)
{
    if (_entries.empty())
        return;
    struct DepthGuard
    {
        EventDispatcher& self;
        explicit DepthGuard(EventDispatcher& s) : self(s) { ++self._dispatchDepth; }
        ~DepthGuard()
        {
            if (--self._dispatchDepth == 0)
            {
                if (self._needsPurge)
                    self.purgeRemoved();
                if (self._needsSort)
                {
                    std::stable_sort(self._entries.begin(), self._entries.end(),
                                     [](const Entry& a, const Entry& b) { return priorityOrder(a, b); });
                    self._needsSort = false;
                }
            }
        }
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;
    };
    // Keep this object alive while its own listeners run, when it is shared.
    const std::shared_ptr<EventDispatcher> keep = weak_from_this().lock();
    DepthGuard guard(*this);
    const std::uint64_t limit = currentSerial();
    for (std::size_t i = 0; i < _entries.size(); ++i)
    {
        const Entry& e = _entries[i];
        if (e.removed || e.serial > limit || e.useCapture != capturePhase || !sameType(e.type, event.type()))
            continue;
        // A copy: the list may grow (and move) while the listener runs.
        const Listener listener = e.listener;
        event._currentTarget = this;
        listener(event);
        if (event._stoppedImmediately)
            break;
    }
}

void EventDispatcher::purgeRemoved()
{
    std::erase_if(_entries, [](const Entry& e) { return e.removed; });
    _needsPurge = false;
    updateFrameRegistration();
}

void EventDispatcher::updateFrameRegistration()
{
    const bool wants = hasEventListener(Event::ENTER_FRAME);
    if (wants && !_inFrameBroadcast)
        detail::joinFrameBroadcast(this);
    else if (!wants && _inFrameBroadcast)
        detail::leaveFrameBroadcast(this);
    _inFrameBroadcast = wants;
}
} // namespace kit
