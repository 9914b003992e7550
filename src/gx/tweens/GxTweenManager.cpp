/*
 * Keeps the list of tweens and drives it in two passes: update() first advances the active ones,
 * then calls finish() on those that ended, so loops, restarts and removals at the end of a run
 * wait until the walk is over. The creators bind a new tween to this manager, let its set-up start
 * it, and append it last. The constructor ties clear() to the engine's state switch, and both
 * destroy() and the destructor untie it through unsubscribe().
 */
#include "gx/tweens/GxTweenManager.h"

#include "gx/GxG.h"
#include "gx/math/GxMath.h"
#include "gx/system/frontEnds/SignalFrontEnd.h"
#include "gx/tweens/misc/AngleTween.h"
#include "gx/tweens/misc/ColorTween.h"
#include "gx/tweens/misc/NumTween.h"
#include "gx/tweens/misc/VarTween.h"

GxTweenManager::GxTweenManager()
{
    set_visible(false);
    if (GxG::signals)
    {
        GxG::signals->stateSwitched.add(core::Delegate<void()>::bind(this, &GxTweenManager::clear));
        // Remembers which front end was subscribed to, so that unsubscribe() goes to that one even
        // if GxG::signals has changed since.
        _signals = GxG::signals;
    }
}

GxTweenManager::~GxTweenManager()
{
    // The subscribed delegate holds a bare pointer to this manager, so it must be gone before the
    // object is.
    unsubscribe();
}

std::shared_ptr<VarTween> GxTweenManager::tween(const std::shared_ptr<core::NumericProperties>& object,
                                                GxTweenValues values, double duration, GxTweenOptions options)
{
    auto made = std::make_shared<VarTween>(std::move(options), self());
    made->tween(object, std::move(values), duration);
    return list(std::move(made));
}

std::shared_ptr<NumTween> GxTweenManager::num(double fromValue, double toValue, double duration, GxTweenOptions options,
                                              core::Delegate<void(double)> tweenFunction)
{
    auto made = std::make_shared<NumTween>(std::move(options), self());
    made->tween(fromValue, toValue, duration, std::move(tweenFunction));
    return list(std::move(made));
}

std::shared_ptr<AngleTween> GxTweenManager::angle(const std::shared_ptr<core::NumericProperties>& sprite,
                                                  double fromAngle, double toAngle, double duration,
                                                  GxTweenOptions options)
{
    auto made = std::make_shared<AngleTween>(std::move(options), self());
    // The set-up writes the start angle at once, so a sprite that has no "angle" throws here,
    // before the tween is listed.
    made->tween(fromAngle, toAngle, duration, sprite);
    return list(std::move(made));
}

std::shared_ptr<ColorTween> GxTweenManager::color(const std::shared_ptr<core::NumericProperties>& sprite,
                                                  double duration, std::uint32_t fromColor, std::uint32_t toColor,
                                                  GxTweenOptions options)
{
    auto made = std::make_shared<ColorTween>(std::move(options), self());
    made->tween(duration, fromColor, toColor, sprite);
    return list(std::move(made));
}

void GxTweenManager::update(double elapsed)
{
    std::vector<std::shared_ptr<GxTween>> finished; // allocates only in a step in which some tween finished
    // Walked by index because a callback may add a tween, and the growing vector would invalidate
    // iterators.
    for (std::size_t i = 0; i < _tweens.size(); ++i)
    {
        // A copy: the tween's callbacks may take it off the list while it runs.
        const std::shared_ptr<GxTween> tween = _tweens[i];
        if (!tween->active)
            continue;
        tween->update(elapsed);
        if (tween->finished)
            finished.push_back(tween);
    }
    for (const auto& tween : finished)
    {
        // Cancelled, taken off the list (chained by then()) or started afresh by a callback since its update.
        if (tween->isDestroyed() || !tween->isInManager() || !tween->finished)
            continue;
        tween->finish();
    }
}

void GxTweenManager::addTween(const std::shared_ptr<GxTween>& tween, bool start)
{
    // A tween whose former manager has died counts as having none; a destroyed one keeps its empty
    // link.
    if (tween->manager.expired() && !tween->isDestroyed())
        tween->manager = self();
    // Counts entries, not membership: a tween added twice stands at 2, and one remove() takes off
    // the first entry found and leaves 1.
    ++tween->_listings;
    _tweens.push_back(tween);
    if (start)
        tween->start();
}

GxTween* GxTweenManager::remove(GxTween* tween, bool destroy)
{
    if (tween == nullptr)
        return nullptr;
    // Kept alive while it is taken off, should the list hold its last reference.
    const std::shared_ptr<GxTween> keep = tween->weak_from_this().lock();
    tween->set_active(false);
    if (destroy)
        tween->destroy();
    for (std::size_t i = 0; i < _tweens.size(); ++i)
    {
        if (_tweens[i].get() != tween)
            continue;
        --tween->_listings;
        // Fills the gap with the last entry instead of shifting the rest, so list order is not
        // kept: taking B from A, B, C, D leaves A, D, C. The test spares the last entry a move
        // onto itself.
        if (i + 1 < _tweens.size())
            _tweens[i] = std::move(_tweens.back());
        _tweens.pop_back();
        break;
    }
    return tween;
}

void GxTweenManager::clear()
{
    // Each pass takes off the entry at index 0 and the last one moves there, so A, B, C go in the
    // order A, C, B.
    while (!_tweens.empty())
        remove(_tweens.front().get(), true);
}

void GxTweenManager::completeAll()
{
    for (std::size_t i = 0; i < _tweens.size(); ++i)
    {
        const std::shared_ptr<GxTween> tween = _tweens[i];
        // The mask is 2 | 4 = 6: ONESHOT | BACKWARD (24) gives 0 and is completed, LOOPING |
        // BACKWARD (18) gives 2 and is passed over.
        if ((tween->get_type() & (GxTween::LOOPING | GxTween::PINGPONG)) == 0 && tween->active)
            tween->update(GxMath::MAX_VALUE_FLOAT);
    }
}

void GxTweenManager::forEach(const std::function<void(GxTween&)>& fn)
{
    if (!fn)
        return;
    for (std::size_t i = 0; i < _tweens.size(); ++i)
    {
        const std::shared_ptr<GxTween> tween = _tweens[i];
        fn(*tween);
    }
}

void GxTweenManager::destroy()
{
    GxBasic::destroy();
    unsubscribe();
}

const core::ClassInfo& GxTweenManager::CLASS_INFO()
{
    static const core::ClassInfo info =
        core::makeClassInfo<GxTweenManager>("gx.tweens.GxTweenManager", &GxBasic::CLASS_INFO());
    return info;
}

std::shared_ptr<GxTweenManager> GxTweenManager::self()
{
    // Throws std::bad_weak_ptr for a manager that no shared_ptr holds: its tweens could not refer back.
    return std::static_pointer_cast<GxTweenManager>(shared_from_this());
}

void GxTweenManager::unsubscribe()
{
    // Bound anew, so it has to name the same object and method as in the constructor to match that
    // entry.
    if (auto signals = _signals.lock())
        signals->stateSwitched.remove(core::Delegate<void()>::bind(this, &GxTweenManager::clear));
    // Makes a second call do nothing, as when the destructor follows destroy().
    _signals.reset();
}
