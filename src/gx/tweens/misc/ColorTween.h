// Runs a 32-bit ARGB colour from a start to an end colour channel by channel, and hands it to a sprite's
// "color" and its alpha byte to the sprite's "alpha" on every update, the updates of a delay included.
#pragma once
#include "gx/tweens/GxTween.h"

#include <cstdint>
#include <memory>

namespace core
{
class NumericProperties;
}

class ColorTween : public GxTween
{
public:
    explicit ColorTween(GxTweenOptions options = {}, const std::shared_ptr<GxTweenManager>& tweenManager = nullptr);

    /// Sets the colours, the duration and the sprite (not owned; may be null; not touched here) and starts.
    ColorTween& tween(double tweenDuration, std::uint32_t fromColor, std::uint32_t toColor,
                      const std::shared_ptr<core::NumericProperties>& targetSprite = nullptr);
    /// Advances the clock, then each channel is start + (end - start) * scale, truncated and kept in 0..255;
    /// the sprite's colour, then its alpha (the alpha byte / 255), are set by name. A freed or destroyed
    /// sprite is left alone.
    void update(double elapsed) override;
    /// Drops the sprite too.
    void destroy() override;

    /// The current colour.
    std::uint32_t color = 0;
    std::uint32_t startColor = 0;
    std::uint32_t endColor = 0;
    /// Not owned.
    std::weak_ptr<core::NumericProperties> sprite;
};
