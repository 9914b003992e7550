// Kit-internal: the list of dispatchers that listen for "enterFrame", which is sent to all of them whether
// or not they are on the stage. Entries are non-owning; a dispatcher leaves the list in its destructor.
#pragma once

namespace kit
{
class Event;
class EventDispatcher;

namespace detail
{
void joinFrameBroadcast(EventDispatcher* dispatcher);
void leaveFrameBroadcast(EventDispatcher* dispatcher);
/// Sends event to every listed dispatcher in the order they joined; safe against joins and leaves meanwhile.
void broadcastFrameEvent(Event& event);
} // namespace detail
} // namespace kit
