#include "gx/util/GxTimerManager.h"

#include "gx/GxG.h"
#include "gx/system/frontEnds/SignalFrontEnd.h"
#include "gx/util/GxTimer.h"

#include <cmath>

GxTimerManager::GxTimerManager()
{
    set_visible(false);
    if (GxG::signals)
    {
        GxG::signals->stateSwitched.add(core::Delegate<void()>::bind(this, &GxTimerManager::clear));
        _signals = GxG::signals;
    }
}

GxTimerManager::~GxTimerManager()
{
    unsubscribe();
}

void GxTimerManager::update(double elapsed)
{
    std::vector<std::shared_ptr<GxTimer>> looped; // allocates only in a step where some loop elapsed
    for (std::size_t i = 0; i < _timers.size(); ++i)
    {
        GxTimer& timer = *_timers[i];
        // NaN counts as negative: such a timer is skipped.
        if (!timer.active || timer.finished || !(timer.time >= 0))
            continue;
        const std::int32_t before = timer.get_elapsedLoops();
        timer.update(elapsed);
        if (timer.get_elapsedLoops() != before)
            looped.push_back(_timers[i]);
    }
    for (const auto& timer : looped)
    {
        // A timer cancelled by an earlier callback of this step stays silent.
        if (!timer->_inManager)
            continue;
        timer->onLoopFinished();
    }
}

void GxTimerManager::add(std::shared_ptr<GxTimer> timer)
{
    _timers.push_back(std::move(timer));
}

void GxTimerManager::remove(const GxTimer& timer)
{
    for (std::size_t i = 0; i < _timers.size(); ++i)
    {
        if (_timers[i].get() != &timer)
            continue;
        if (i + 1 < _timers.size())
            _timers[i] = std::move(_timers.back());
        _timers.pop_back();
        return;
    }
}

void GxTimerManager::completeAll()
{
    std::vector<std::shared_ptr<GxTimer>> collected;
    for (const auto& timer : _timers)
        if (timer->loops > 0 && timer->active)
            collected.push_back(timer);
    for (const auto& timer : collected)
    {
        // Stop as soon as a callback stops or detaches the timer, or it cannot advance, so this always ends.
        while (!timer->finished && timer->active && timer->_inManager)
        {
            const std::int32_t before = timer->get_elapsedLoops();
            timer->update(std::fmax(timer->get_timeLeft(), 0.0));
            if (timer->get_elapsedLoops() == before)
                timer->update(timer->time);
            if (timer->get_elapsedLoops() == before)
                break;
            timer->onLoopFinished();
        }
    }
}

void GxTimerManager::clear()
{
    // The dropped timers are marked stopped, so that a later start() puts them back on the list.
    for (const auto& timer : _timers)
    {
        timer->_inManager = false;
        timer->active = false;
    }
    _timers.clear();
}

void GxTimerManager::forEach(const std::function<void(GxTimer&)>& fn)
{
    for (std::size_t i = 0; i < _timers.size(); ++i)
    {
        const std::shared_ptr<GxTimer> timer = _timers[i];
        fn(*timer);
    }
}

void GxTimerManager::destroy()
{
    clear();
    unsubscribe();
    GxBasic::destroy();
}

const core::ClassInfo& GxTimerManager::CLASS_INFO()
{
    static const core::ClassInfo info =
        core::makeClassInfo<GxTimerManager>("gx.util.GxTimerManager", &GxBasic::CLASS_INFO());
    return info;
}

void GxTimerManager::unsubscribe()
{
    if (auto signals = _signals.lock())
        signals->stateSwitched.remove(core::Delegate<void()>::bind(this, &GxTimerManager::clear));
    _signals.reset();
}
