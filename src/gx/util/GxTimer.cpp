#include "gx/util/GxTimer.h"

#include "gx/util/GxTimerManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

std::shared_ptr<GxTimerManager> GxTimer::globalManager;

GxTimer::GxTimer(const std::shared_ptr<GxTimerManager>& timerManager)
    : manager(timerManager ? timerManager : globalManager)
{
}

GxTimer& GxTimer::start(double timeSeconds, Callback callback, std::int32_t timerLoops)
{
    if (auto m = manager.lock(); m && !_inManager)
    {
        m->add(shared_from_this());
        _inManager = true;
    }
    active = true;
    finished = false;
    time = std::fabs(timeSeconds);
    // Widened first so that the magnitude of the lowest integer saturates instead of overflowing.
    const std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(timerLoops));
    loops = static_cast<std::int32_t>(std::min<std::int64_t>(magnitude, INT32_MAX));
    onComplete = std::move(callback);
    _timeCounter = 0;
    _loopsCounter = 0;
    return *this;
}

GxTimer& GxTimer::reset(double newTimeSeconds)
{
    if (newTimeSeconds < 0)
        newTimeSeconds = time;
    Callback keep = onComplete;
    return start(newTimeSeconds, std::move(keep), loops);
}

void GxTimer::cancel()
{
    finished = true;
    active = false;
    if (!_inManager)
        return;
    if (auto m = manager.lock())
        m->remove(*this);
    _inManager = false;
}

void GxTimer::update(double elapsed)
{
    _timeCounter += elapsed;
    if (!(_timeCounter >= time && active && !finished))
        return;
    do
    {
        _timeCounter -= time;
        ++_loopsCounter;
        if (loops > 0 && _loopsCounter >= loops)
            finished = true;
        // An endless timer of no length would loop forever here: one loop per update is enough.
        if (time <= 0 && loops == 0)
            break;
    } while (!finished && _timeCounter >= time);
}

void GxTimer::onLoopFinished()
{
    if (onComplete)
    {
        // A copy: the callback may restart the timer with another callback while it runs.
        Callback callback = onComplete;
        callback(*this);
    }
    if (finished)
        cancel();
}

void GxTimer::destroy()
{
    onComplete = nullptr;
}
