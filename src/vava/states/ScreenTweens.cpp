/*
 * Remembers tweens by weak reference, so the list never keeps one alive, and lets the owner stop
 * them together. Both ways in end in track, which prunes the list as it adds; cancelAll empties
 * it.
 */
#include "vava/states/ScreenTweens.h"

#include "gx/tweens/GxTweenManager.h"
#include "gx/tweens/misc/VarTween.h"

#include <algorithm>

namespace vava
{
std::shared_ptr<VarTween> ScreenTweens::tween(const std::shared_ptr<core::NumericProperties>& target,
                                              GxTweenValues values, double duration, GxTweenOptions options)
{
    auto made = GxTween::tween(target, std::move(values), duration, std::move(options));
    track(made);
    return made;
}

void ScreenTweens::track(const std::shared_ptr<GxTween>& tween)
{
    if (!tween)
        return;
    // Drop the ones that are over, so the list stays as long as what is still running.
    std::erase_if(_tweens,
                  [](const std::weak_ptr<GxTween>& t)
                  {
                      const auto held = t.lock();
                      return !held || held->isDestroyed() || !held->isInManager();
                  });
    _tweens.push_back(tween);
}

void ScreenTweens::cancelAll()
{
    // The list is moved out before the loop, so anything that reaches this object while a tween is
    // being destroyed cannot disturb the iteration. The clear makes the moved-from vector
    // certainly empty.
    const auto tweens = std::move(_tweens);
    _tweens.clear();
    for (const auto& weak : tweens)
    {
        const auto tween = weak.lock();
        if (!tween || tween->isDestroyed())
            continue;
        // A tween that no longer has a manager is destroyed directly.
        if (const auto manager = tween->manager.lock())
            manager->remove(tween.get(), true);
        else
            tween->destroy();
    }
}

std::size_t ScreenTweens::runningCount() const
{
    // Applies the opposite of the test in track but removes nothing, so finished tweens may still
    // be in the list without being counted.
    return static_cast<std::size_t>(std::count_if(_tweens.begin(), _tweens.end(),
                                                  [](const std::weak_ptr<GxTween>& t)
                                                  {
                                                      const auto held = t.lock();
                                                      return held && !held->isDestroyed() && held->isInManager();
                                                  }));
}
} // namespace vava
