// The tweens an overlay started, so that closing it stops them: once the overlay is gone its tweens write
// nothing and call nothing back, even those still waiting for their start delay.
#pragma once
#include "gx/tweens/GxTween.h"

#include <memory>
#include <vector>

namespace core
{
class NumericProperties;
}
class VarTween;

namespace vava
{
class ScreenTweens
{
public:
    /// GxTween::tween on the global manager, remembered here.
    std::shared_ptr<VarTween> tween(const std::shared_ptr<core::NumericProperties>& target, GxTweenValues values,
                                    double duration, GxTweenOptions options = {});
    /// Remembers a tween made elsewhere; null is ignored.
    void track(const std::shared_ptr<GxTween>& tween);
    /// Takes every remembered tween still listed off its manager and destroys it, without callbacks.
    void cancelAll();
    /// Remembered tweens that are still running (neither finished nor destroyed).
    [[nodiscard]] std::size_t runningCount() const;

private:
    std::vector<std::weak_ptr<GxTween>> _tweens;
};
} // namespace vava
