// A countdown of a fixed length that repeats a number of times and calls one completion callback. It does
// not advance by itself: its manager advances it once per update step and calls the callback afterwards.
#pragma once
#include "gx/util/IGxDestroyable.h"

#include "core/Delegate.h"

#include <cstdint>
#include <memory>

class GxTimerManager;

class GxTimer : public IGxDestroyable, public std::enable_shared_from_this<GxTimer>
{
public:
    /// Receives the timer; copies are cheap, so the callback may restart or cancel its timer while it runs.
    using Callback = core::Delegate<void(GxTimer&)>;

    /// A stopped timer on the given manager, or on the global one when none is given (none before start-up).
    explicit GxTimer(const std::shared_ptr<GxTimerManager>& timerManager = nullptr);
    GxTimer(const GxTimer&) = delete;
    GxTimer& operator=(const GxTimer&) = delete;

    /// Runs |loops| loops of |timeSeconds| each (loops 0: endless) and joins the manager's list once.
    GxTimer& start(double timeSeconds = 1, Callback callback = nullptr, std::int32_t timerLoops = 1);
    /// start() again with a new time (a negative one keeps the current time), the same callback and loops.
    GxTimer& reset(double newTimeSeconds = -1);
    /// Stops the timer and leaves the manager's list.
    void cancel();
    /// Lets every whole loop elapse that fits into the accumulated time; calls no callback.
    void update(double elapsed);
    /// The callback, then cancel() when the last loop has elapsed; called by the manager.
    void onLoopFinished();
    /// Drops the callback only: a running timer still finishes and leaves its manager, silently.
    void destroy() override;

    [[nodiscard]] double get_timeLeft() const { return time - _timeCounter; }
    [[nodiscard]] double get_elapsedTime() const { return _timeCounter; }
    [[nodiscard]] std::int32_t get_loopsLeft() const { return loops - _loopsCounter; }
    [[nodiscard]] std::int32_t get_elapsedLoops() const { return _loopsCounter; }
    /// Part of the current loop done; 0 for a timer of no length.
    [[nodiscard]] double get_progress() const { return time > 0 ? _timeCounter / time : 0; }
    /// True while the timer is on its manager's list.
    [[nodiscard]] bool isInManager() const { return _inManager; }

    /// The manager that timers created without one use; set when the engine starts.
    static std::shared_ptr<GxTimerManager> globalManager;

    /// Not owned: the manager owns its running timers.
    std::weak_ptr<GxTimerManager> manager;
    /// Seconds per loop.
    double time = 0;
    /// Loops until finished; 0 never finishes by itself.
    std::int32_t loops = 0;
    bool active = false;
    bool finished = false;
    Callback onComplete;

private:
    friend class GxTimerManager;

    double _timeCounter = 0;
    std::int32_t _loopsCounter = 0;
    bool _inManager = false;
};
