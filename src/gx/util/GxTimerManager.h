// Holds the running timers, advances them once per update step and then calls back those that completed a
// loop. Runs as a plugin; empties itself whenever the state switches.
#pragma once
#include "gx/GxBasic.h"

#include <functional>
#include <memory>
#include <vector>

class GxTimer;
class SignalFrontEnd;

class GxTimerManager : public GxBasic
{
public:
    /// Invisible, and subscribed to the engine's state-switch signal when the engine's signals exist.
    GxTimerManager();
    ~GxTimerManager() override;

    /// Advances every active, unfinished timer, then calls back each one that completed a loop, in list order.
    void update(double elapsed) override;
    /// Appends without a duplicate test; the timer's own start() keeps it to one entry.
    void add(std::shared_ptr<GxTimer> timer);
    /// Moves the last timer into the removed one's place.
    void remove(const GxTimer& timer);
    /// Drives every timer with a limited loop count to its end, calling back once per remaining loop.
    void completeAll();
    /// Drops every timer without calling back; the dropped timers read as stopped and can be started again.
    void clear();
    /// Calls fn with each timer in list order, re-reading the length before each step.
    void forEach(const std::function<void(GxTimer&)>& fn);
    void destroy() override;

    [[nodiscard]] std::size_t numTimers() const { return _timers.size(); }
    [[nodiscard]] const std::vector<std::shared_ptr<GxTimer>>& timers() const { return _timers; }
    [[nodiscard]] static const core::ClassInfo& CLASS_INFO();
    [[nodiscard]] const core::ClassInfo* classInfo() const override { return &CLASS_INFO(); }

private:
    void unsubscribe();

    std::vector<std::shared_ptr<GxTimer>> _timers;
    std::weak_ptr<SignalFrontEnd> _signals; // the front end whose stateSwitched we listen to
};
