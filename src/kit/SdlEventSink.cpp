#include "kit/SdlEventSink.h"

#include <algorithm>
#include <vector>

namespace kit
{
namespace
{
struct SinkList
{
    std::vector<SdlEventSink*> sinks;
    int forwarding = 0;
};
// Never destroyed: sinks owned by static objects unregister during exit, after function statics are gone.
SinkList& sinkList()
{
    static SinkList* list = new SinkList;
    return *list;
}
} // namespace

void addSdlEventSink(SdlEventSink* sink)
{
    SinkList& l = sinkList();
    if (sink && std::find(l.sinks.begin(), l.sinks.end(), sink) == l.sinks.end())
        l.sinks.push_back(sink);
}

void removeSdlEventSink(SdlEventSink* sink)
{
    SinkList& l = sinkList();
    auto it = std::find(l.sinks.begin(), l.sinks.end(), sink);
    if (it == l.sinks.end())
        return;
    // During forwarding the slot is only cleared, so the running loop's indices stay valid.
    if (l.forwarding > 0)
        *it = nullptr;
    else
        l.sinks.erase(it);
}

void forwardSdlEvent(const SDL_Event& event)
{
    SinkList& l = sinkList();
    ++l.forwarding;
    const std::size_t count = l.sinks.size();
    for (std::size_t i = 0; i < count; ++i)
        if (SdlEventSink* s = l.sinks[i])
            s->onSdlEvent(event);
    if (--l.forwarding == 0)
        std::erase(l.sinks, nullptr);
}
} // namespace kit
