/*
 * Advances a tween's clock and decides what follows when it runs out. update adds elapsed time,
 * turns the part past the delay into scale and just sets finished at the end; finish is a separate
 * call that fires onComplete, then ends or restarts the tween by its type. Ending, by finish or
 * cancel, starts the first chained tween and hands it the rest. The static creators forward to
 * globalManager, which must be set beforehand.
 */
#include "gx/tweens/GxTween.h"

#include "gx/tweens/GxTweenManager.h"
#include "gx/tweens/misc/AngleTween.h"
#include "gx/tweens/misc/ColorTween.h"
#include "gx/tweens/misc/NumTween.h"
#include "gx/tweens/misc/VarTween.h"

#include <cassert>
#include <cmath>

namespace
{
// max() that keeps a NaN difference NaN, as the clock arithmetic requires.
double maxKeepingNaN(double a, double b)
{
    // A NaN in a makes the comparison false, so a is returned; std::fmax would return 0 instead.
    return a < b ? b : a;
}

std::shared_ptr<GxTweenManager> requireGlobalManager()
{
    assert(GxTween::globalManager && "GxTween creator used before the engine made its tween manager");
    return GxTween::globalManager;
}
} // namespace

std::shared_ptr<GxTweenManager> GxTween::globalManager;

GxTween::GxTween(GxTweenOptions options, const std::shared_ptr<GxTweenManager>& tweenManager)
{
    set_type(options.type.value_or(ONESHOT));
    onStart = std::move(options.onStart);
    onUpdate = std::move(options.onUpdate);
    onComplete = std::move(options.onComplete);
    ease = std::move(options.ease);
    setDelays(options.startDelay, options.loopDelay);
    manager = tweenManager ? tweenManager : globalManager;
}

std::shared_ptr<VarTween> GxTween::tween(const std::shared_ptr<core::NumericProperties>& object, GxTweenValues values,
                                         double tweenDuration, GxTweenOptions options)
{
    return requireGlobalManager()->tween(object, std::move(values), tweenDuration, std::move(options));
}

std::shared_ptr<NumTween> GxTween::num(double fromValue, double toValue, double tweenDuration, GxTweenOptions options,
                                       core::Delegate<void(double)> tweenFunction)
{
    return requireGlobalManager()->num(fromValue, toValue, tweenDuration, std::move(options), std::move(tweenFunction));
}

std::shared_ptr<AngleTween> GxTween::angle(const std::shared_ptr<core::NumericProperties>& sprite, double fromAngle,
                                           double toAngle, double tweenDuration, GxTweenOptions options)
{
    return requireGlobalManager()->angle(sprite, fromAngle, toAngle, tweenDuration, std::move(options));
}

std::shared_ptr<ColorTween> GxTween::color(const std::shared_ptr<core::NumericProperties>& sprite, double tweenDuration,
                                           std::uint32_t fromColor, std::uint32_t toColor, GxTweenOptions options)
{
    return requireGlobalManager()->color(sprite, tweenDuration, fromColor, toColor, std::move(options));
}

void GxTween::update(double elapsed)
{
    _secondsSinceStart += elapsed;
    const double delay = currentDelay();
    if (_secondsSinceStart < delay)
        return;
    // A run of no length is at its end as soon as its delay is over.
    scale = duration != 0 ? maxKeepingNaN(_secondsSinceStart - delay, 0) / duration : 1;
    if (ease)
        scale = GxEaseFunction(ease)(scale);
    if (backward)
        scale = 1 - scale;
    // start() clears _running, so onStart fires anew after a restart. A clock exactly on the delay
    // does not fire it yet.
    if (_secondsSinceStart > delay && !_running)
    {
        _running = true;
        call(onStart);
    }
    if (_secondsSinceStart >= delay + duration)
    {
        // Set outright, since an ease may miss its end (expoOut stops at 1 - 2^-10). This last
        // update skips onUpdate.
        scale = backward ? 0 : 1;
        finished = true;
    }
    else
    {
        call(onUpdate);
    }
}

GxTween& GxTween::start()
{
    if (_destroyed)
        return *this;
    _waitingForRestart = false;
    _secondsSinceStart = 0;
    _delayToUse = currentDelay();
    // A tween of no duration runs too and finishes at its next update past the delay, so that its
    // onComplete and its chain are not lost.
    active = true;
    _running = false;
    finished = false;
    return *this;
}

// Shared by finish and cancel, so a cancelled tween starts its chain too, though without
// onComplete.
void GxTween::onEnd()
{
    setVarsOnEnd();
    processTweenChain();
}

void GxTween::destroy()
{
    _destroyed = true;
    manager.reset();
    _chainedTweens.clear();
    onComplete = nullptr;
    onUpdate = nullptr;
    onStart = nullptr;
    ease = nullptr;
}

void GxTween::finish()
{
    if (_destroyed)
        return;
    // Held: the callback may drop every other reference to this tween.
    const std::shared_ptr<GxTween> self = weak_from_this().lock();
    // Counted before the callback, so a set_loopDelay inside it already acts on the clock.
    ++executions;
    call(onComplete);
    // A tween that its own onComplete cancelled has ended already.
    if (_destroyed)
        return;
    const std::int32_t kind = _type & ~BACKWARD;
    if (kind == PERSIST || kind == ONESHOT)
    {
        // Comes before the removal because the chain reads this tween's manager, which destroy()
        // resets.
        onEnd();
        _secondsSinceStart = duration + _startDelay;
        if (kind == ONESHOT)
            if (auto m = manager.lock())
                m->remove(this, true);
        return;
    }
    if (kind == LOOPING || kind == PINGPONG)
    {
        if (duration != 0)
        {
            // With duration 2, delay 0.5 and clock 2.7, the leftover is fmod(2.2, 2) = 0.2, so
            // scale is 0.1 before easing. restart() then zeroes the clock of an active tween but
            // leaves scale alone.
            _secondsSinceStart = std::fmod(_secondsSinceStart - _delayToUse, duration) + _delayToUse;
            scale = maxKeepingNaN(_secondsSinceStart - _delayToUse, 0) / duration;
            if (scale > 0 && scale < 1 && ease)
                scale = GxEaseFunction(ease)(scale);
        }
        else
        {
            // Nothing runs past the end of a run of no length.
            _secondsSinceStart = _delayToUse;
            scale = 0;
        }
        if (kind == PINGPONG)
        {
            backward = !backward;
            if (backward)
                scale = 1 - scale;
        }
        restart();
    }
}

void GxTween::cancel()
{
    if (_destroyed)
        return;
    const std::shared_ptr<GxTween> self = weak_from_this().lock();
    onEnd();
    if (auto m = manager.lock())
        m->remove(this, true);
}

GxTween& GxTween::then(const std::shared_ptr<GxTween>& tween)
{
    return addChainedTween(tween);
}

// Parks the given tween: it is made inactive and taken off its manager until doNextTween starts
// it. Null, this tween itself or a destroyed one is ignored.
GxTween& GxTween::addChainedTween(const std::shared_ptr<GxTween>& tween)
{
    if (!tween || tween.get() == this || tween->_destroyed || _destroyed)
        return *this;
    tween->setVarsOnEnd();
    if (auto m = tween->manager.lock())
        m->remove(tween.get(), false);
    _chainedTweens.push_back(tween);
    return *this;
}

// Chains a 0-to-0 tween lasting the delay, made by the global manager if set, else by this
// tween's; with neither, nothing is chained.
GxTween& GxTween::wait(double delaySeconds)
{
    std::shared_ptr<GxTweenManager> m = globalManager ? globalManager : manager.lock();
    if (m)
        addChainedTween(m->num(0, 0, delaySeconds));
    return *this;
}

GxTween& GxTween::setDelays(double startDelaySeconds, double loopDelaySeconds)
{
    set_startDelay(startDelaySeconds);
    set_loopDelay(loopDelaySeconds);
    return *this;
}

// Pausing keeps the clock. Activating a tween that finished a loop while paused starts the run
// that restart() put off.
bool GxTween::set_active(bool value)
{
    active = value;
    if (_waitingForRestart && value)
        start();
    return value;
}

// Gives finish() a kind to act on: 0 becomes ONESHOT, and BACKWARD alone also gets PERSIST, which
// finish() does not remove from the manager.
std::int32_t GxTween::set_type(std::int32_t value)
{
    backward = (value & BACKWARD) != 0;
    if (value == 0)
        _type = ONESHOT;
    else if (value == BACKWARD)
        _type = PERSIST | BACKWARD;
    else
        _type = value;
    return _type;
}

// Before the first finish, a new delay acts on the current run: with delay 0.5 and clock 1.5,
// changing to 2 sets the clock to 1 + 1.5 = 2.5. The old _startDelay must be read before it is
// overwritten. Negative values lose their sign.
double GxTween::set_startDelay(double value)
{
    const double d = std::fabs(value);
    if (executions == 0)
    {
        _secondsSinceStart = progressSeconds() + std::fmax(d - _startDelay, 0);
        _delayToUse = d;
    }
    _startDelay = d;
    return d;
}

double GxTween::set_loopDelay(double value)
{
    const double d = std::fabs(value);
    if (executions > 0)
    {
        _secondsSinceStart = progressSeconds() + std::fmax(d - _loopDelay, 0);
        _delayToUse = d;
    }
    _loopDelay = d;
    return d;
}

double GxTween::get_percent() const
{
    if (duration == 0)
        return _secondsSinceStart >= _delayToUse ? 1 : 0;
    return maxKeepingNaN(_secondsSinceStart - _delayToUse, 0) / duration;
}

double GxTween::set_percent(double value)
{
    // Half of duration 4 after a delay of 1 puts the clock at 3; that clock value is what is
    // returned.
    _secondsSinceStart = value * duration + _delayToUse;
    return _secondsSinceStart;
}

void GxTween::call(const GxTweenCallback& callback)
{
    if (!callback)
        return;
    // The copy outlives a callback that destroys the tween, as destroy() clears the members.
    const GxTweenCallback copy = callback;
    copy(*this);
}

void GxTween::setVarsOnEnd()
{
    set_active(false);
    _running = false;
    finished = true;
}

void GxTween::processTweenChain()
{
    if (_chainedTweens.empty())
        return;
    // Taken out first, so a persistent tween started again does not run the chain twice.
    std::vector<std::shared_ptr<GxTween>> rest = std::move(_chainedTweens);
    _chainedTweens.clear();
    const std::shared_ptr<GxTween> next = rest.front();
    rest.erase(rest.begin());
    doNextTween(next, std::move(rest));
}

void GxTween::doNextTween(const std::shared_ptr<GxTween>& next, std::vector<std::shared_ptr<GxTween>> rest)
{
    // A destroyed link ends the chain, and the rest is dropped.
    if (next->_destroyed)
        return;
    if (!next->active)
    {
        next->start();
        std::shared_ptr<GxTweenManager> m = manager.lock();
        if (!m)
            m = next->manager.lock();
        if (m)
            m->add(next);
    }
    next->setChain(std::move(rest));
}

// Appends behind links the tween already has: A with chain B, C and B with chain D run as A, B, D,
// C.
void GxTween::setChain(std::vector<std::shared_ptr<GxTween>> tweens)
{
    if (tweens.empty())
        return;
    if (_chainedTweens.empty())
        _chainedTweens = std::move(tweens);
    else
        _chainedTweens.insert(_chainedTweens.end(), tweens.begin(), tweens.end());
}

void GxTween::restart()
{
    if (active)
        start();
    else
        _waitingForRestart = true;
}

double GxTween::progressSeconds() const
{
    // Multiplying by a zero duration would lose the seconds spent past the delay.
    if (duration == 0)
        return maxKeepingNaN(_secondsSinceStart - _delayToUse, 0);
    return duration * get_percent();
}
