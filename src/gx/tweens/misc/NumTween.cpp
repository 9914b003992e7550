#include "gx/tweens/misc/NumTween.h"

NumTween::NumTween(GxTweenOptions options, const std::shared_ptr<GxTweenManager>& tweenManager)
    : GxTween(std::move(options), tweenManager)
{
}

NumTween& NumTween::tween(double fromValue, double toValue, double tweenDuration, TweenFunction tweenFunction)
{
    _tweenFunction = std::move(tweenFunction);
    value = _start = fromValue;
    _range = toValue - fromValue;
    duration = tweenDuration;
    start();
    return *this;
}

void NumTween::update(double elapsed)
{
    GxTween::update(elapsed);
    value = _start + _range * scale;
    if (_tweenFunction)
    {
        // A copy, so that the function may cancel the tween (which clears it) while it runs.
        const TweenFunction function = _tweenFunction;
        function(value);
    }
}

void NumTween::destroy()
{
    GxTween::destroy();
    _tweenFunction = nullptr;
}
