/*
 * Runs blinking as pooled flickers driven by timers. A static map from object address to flicker
 * is the shared state: flicker() clears any earlier binding, starts a pooled instance and then
 * enters it in the map. From there each timer tick goes through flickerProgress until the last
 * loop, a stop or an unbind leads to release, which erases the entry and hands the instance back
 * to the pool. Callbacks may stop or restart the flicker that calls them, so its state is checked
 * again after each one.
 */
#include "gx/effects/GxFlicker.h"

#include "gx/GxG.h"
#include "gx/GxObject.h"
#include "gx/system/frontEnds/SignalFrontEnd.h"
#include "gx/util/GxPool.h"
#include "gx/util/GxTimer.h"

#include "core/Number.h"

#include <unordered_map>
#include <vector>

namespace
{
constexpr double DEFAULT_INTERVAL = 0.04;

std::unordered_map<const GxObject*, GxFlicker*>& boundObjects()
{
    static std::unordered_map<const GxObject*, GxFlicker*> map;
    return map;
}
} // namespace

GxPool<GxFlicker>& GxFlicker::pool()
{
    static GxPool<GxFlicker> flickers;
    return flickers;
}

void GxFlicker::listenForStateSwitches()
{
    // The engine's signals are rebuilt when the engine starts over, so the subscription follows them.
    static std::weak_ptr<SignalFrontEnd> subscribed;
    // Comparing with the signals last subscribed to keeps releaseAll from being added again on
    // every flicker; the weak pointer does so without keeping old signals alive.
    if (!GxG::signals || subscribed.lock() == GxG::signals)
        return;
    GxG::signals->stateSwitched.add(core::Delegate<void()>(&GxFlicker::releaseAll));
    subscribed = GxG::signals;
}

GxFlicker* GxFlicker::boundTo(const GxObject& object)
{
    auto& map = boundObjects();
    const auto it = map.find(&object);
    if (it == map.end())
        return nullptr;
    GxFlicker* bound = it->second;
    // The address may belong to a new object after the flickering one was freed: that binding is stale.
    if (!bound->objectAlive())
    {
        bound->unbind();
        return nullptr;
    }
    return bound;
}

GxFlicker* GxFlicker::flicker(GxObject& object, double duration, double interval, bool endVisibility, bool forceRestart,
                              Callback completionCallback, Callback progressCallback)
{
    listenForStateSwitches();
    if (GxFlicker* running = boundTo(object))
    {
        // Without forceRestart the running flicker is returned as it is: the new duration,
        // interval and callbacks are ignored.
        if (!forceRestart)
            return running;
        stopFlickering(object);
    }
    // Written as a negation so that NaN is replaced too, not only 0 and negative values.
    if (!(interval > 0))
        interval = GxG::elapsed > 0 ? GxG::elapsed : DEFAULT_INTERVAL;
    GxFlicker* flicker = pool().get();
    flicker->start(object, duration, interval, endVisibility, std::move(completionCallback),
                   std::move(progressCallback));
    boundObjects()[&object] = flicker;
    flicker->_bound = true;
    return flicker;
}

bool GxFlicker::isFlickering(const GxObject& object)
{
    return boundTo(object) != nullptr;
}

void GxFlicker::stopFlickering(const GxObject& object)
{
    if (GxFlicker* bound = boundTo(object))
        bound->stop();
}

void GxFlicker::forgetObject(const GxObject& object)
{
    const auto& map = boundObjects();
    if (const auto it = map.find(&object); it != map.end())
        it->second->unbind();
}

void GxFlicker::releaseAll()
{
    // Copied first because unbind erases from the map, which would invalidate the iterator of a
    // loop running over it.
    std::vector<GxFlicker*> running;
    for (const auto& [object, flicker] : boundObjects())
        running.push_back(flicker);
    for (GxFlicker* flicker : running)
        flicker->unbind();
}

void GxFlicker::start(GxObject& flickerObject, double flickerDuration, double flickerInterval,
                      bool flickerEndVisibility, Callback completion, Callback progress)
{
    ++_run;
    object = &flickerObject;
    _objectRef = flickerObject.weak_from_this();
    // An object that no shared_ptr owns gives an empty reference from the start. Remembering this
    // keeps objectAlive from taking it for a freed one.
    _tracked = !_objectRef.expired();
    duration = flickerDuration;
    interval = flickerInterval;
    completionCallback = std::move(completion);
    progressCallback = std::move(progress);
    endVisibility = flickerEndVisibility;
    timer = std::make_shared<GxTimer>();
    // A duration of 1 at an interval of 0.04 gives 25 loops. A quotient that converts to 0 never
    // meets the end test in flickerProgress, so the flicker runs until it is stopped.
    timer->start(interval, GxTimer::Callback::bind(this, &GxFlicker::flickerProgress),
                 core::toInt32(duration / interval));
}

void GxFlicker::stop()
{
    if (timer)
        timer->cancel();
    if (object != nullptr && objectAlive())
        object->set_visible(true);
    release();
}

void GxFlicker::release()
{
    if (!_bound)
        return;
    // Cleared before the map and the pool are touched, so a repeated call returns early and the
    // instance is not put back twice.
    _bound = false;
    if (object != nullptr)
    {
        auto& map = boundObjects();
        // The entry is erased only if it still points here; a binding to another flicker under the
        // same address stays.
        if (const auto it = map.find(object); it != map.end() && it->second == this)
            map.erase(it);
    }
    pool().put(this);
}

void GxFlicker::unbind()
{
    if (timer)
        timer->cancel();
    release();
}

bool GxFlicker::objectAlive() const
{
    // A freed object is not read at all; a destroyed one is still memory, but no longer flickers.
    if (object == nullptr || (_tracked && _objectRef.expired()))
        return false;
    return !object->isDestroyed();
}

void GxFlicker::flickerProgress(GxTimer& flickerTimer)
{
    // Each start makes a new timer, so a tick from an earlier run is recognised by its address and
    // ignored.
    if (&flickerTimer != timer.get() || !_bound)
        return;
    if (!objectAlive())
    {
        unbind();
        return;
    }
    object->set_visible(!object->visible);
    if (progressCallback)
        progressCallback(*this);
    // The progress callback may have stopped or restarted this flicker.
    if (!_bound || &flickerTimer != timer.get())
        return;
    if (flickerTimer.loops > 0 && flickerTimer.get_elapsedLoops() >= flickerTimer.loops)
    {
        // The toggles alone do not decide the final state: 25 of them would leave a visible object
        // hidden, so the end visibility is set explicitly.
        object->set_visible(endVisibility);
        const std::uint64_t run = _run;
        if (completionCallback)
            completionCallback(*this);
        // A completion callback that restarted this very flicker keeps the new run going.
        if (run == _run)
            release();
    }
}

void GxFlicker::destroy()
{
    // The run counter is left alone: a reused instance keeps counting, so flickerProgress can tell
    // a new run from the one it was finishing.
    object = nullptr;
    timer = nullptr;
    completionCallback = nullptr;
    progressCallback = nullptr;
    _objectRef.reset();
    _tracked = false;
}
