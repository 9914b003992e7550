// Runs one number from a start to an end value and hands it to a function value on every update, the
// updates of a delay included.
#pragma once
#include "gx/tweens/GxTween.h"

#include "core/Delegate.h"

#include <memory>

class NumTween : public GxTween
{
public:
    using TweenFunction = core::Delegate<void(double)>;

    explicit NumTween(GxTweenOptions options = {}, const std::shared_ptr<GxTweenManager>& tweenManager = nullptr);

    /// Sets the values, the duration and the function (may be null; not called here) and starts the tween.
    NumTween& tween(double fromValue, double toValue, double tweenDuration, TweenFunction tweenFunction = nullptr);
    /// Advances the clock, then value = start + range * scale, handed to the function.
    void update(double elapsed) override;
    /// Drops the function value too.
    void destroy() override;

    /// The current value.
    double value = 0;

private:
    TweenFunction _tweenFunction;
    double _start = 0;
    double _range = 0; // end value minus start value
};
