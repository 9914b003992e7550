/*
 * Mixes two packed colours one byte at a time by the base class's progress, joins the bytes again
 * and writes the result to the target by property name. Set-up only stores the values and starts
 * the clock; the first write comes with the first update.
 */
#include "gx/tweens/misc/ColorTween.h"

#include "core/Error.h"
#include "core/NumericProperties.h"

#include <cmath>

namespace
{
// One channel at the progress: truncated toward zero, not rounded, then kept in a byte for eases that
// overshoot.
std::uint32_t channelAt(std::uint32_t from, std::uint32_t to, int shift, double scale)
{
    // Signed, so that a falling channel gets a negative difference: 200 to 100 at 0.5 gives 150.
    const auto start = static_cast<std::int32_t>((from >> shift) & 0xFFu);
    const auto end = static_cast<std::int32_t>((to >> shift) & 0xFFu);
    const double mixed = std::trunc(start + (end - start) * scale);
    if (!(mixed > 0))
        return 0; // NaN as well
    // Held at 255 before the shift, or an overshoot would spill into the next channel: 0 to 255 at
    // 1.1 gives 280.5.
    if (mixed > 255)
        return 255u << shift;
    return static_cast<std::uint32_t>(mixed) << shift;
}

void setOrThrow(core::NumericProperties& target, const char* name, double value)
{
    if (!target.setNumericProperty(name, value))
        throw core::Error(std::string("Invalid field:") + name);
}
} // namespace

ColorTween::ColorTween(GxTweenOptions options, const std::shared_ptr<GxTweenManager>& tweenManager)
    : GxTween(std::move(options), tweenManager)
{
}

ColorTween& ColorTween::tween(double tweenDuration, std::uint32_t fromColor, std::uint32_t toColor,
                              const std::shared_ptr<core::NumericProperties>& targetSprite)
{
    color = startColor = fromColor;
    endColor = toColor;
    duration = tweenDuration;
    sprite = targetSprite;
    start();
    return *this;
}

void ColorTween::update(double elapsed)
{
    GxTween::update(elapsed);
    color = channelAt(startColor, endColor, 24, scale) | channelAt(startColor, endColor, 16, scale) |
            channelAt(startColor, endColor, 8, scale) | channelAt(startColor, endColor, 0, scale);
    // A callback run by the base update may have cancelled the tween; destroy() has then dropped
    // the sprite and nothing is written.
    const std::shared_ptr<core::NumericProperties> target = sprite.lock();
    if (!target || target->isPropertyTargetDestroyed())
        return;
    setOrThrow(*target, "color", static_cast<double>(color));
    setOrThrow(*target, "alpha", static_cast<double>(color >> 24) / 255);
}

void ColorTween::destroy()
{
    GxTween::destroy();
    sprite.reset();
}
