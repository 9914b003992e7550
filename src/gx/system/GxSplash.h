// The engine's start-up splash: the logo drawn piece by piece on black with the engine's name below it, both
// faded out, then a switch to the game's first state. Shown once per run, and only when not skipped.
#pragma once
#include "gx/GxState.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kit
{
class Graphics;
class Sprite;
class TextField;
} // namespace kit
class GxTimer;
class GxTween;

class GxSplash : public GxState
{
public:
    explicit GxSplash(std::int32_t stateMaxSize = 0);

    /// Overrides the background, fixed step, auto-pause and keyboard until it completes, and starts the
    /// timeline. Draws on the stage itself, in window coordinates.
    void create() override;
    /// Takes its display objects off the stage and drops them, then the state destroy.
    void destroy() override;
    /// Centres the logo and stretches the text over the window's width.
    void onResize(std::int32_t width, std::int32_t height) override;

    /// The state that follows the splash; null until the first game reset asks for a splash.
    static inline const core::ClassInfo* nextState = nullptr;

    [[nodiscard]] static const core::ClassInfo& CLASS_INFO();
    [[nodiscard]] const core::ClassInfo* classInfo() const override { return &CLASS_INFO(); }

private:
    void timerCallback(GxTimer& timer);
    void onComplete(GxTween& tween);
    void removeDisplayObjects();
    void drawGreen();
    void drawYellow();
    void drawRed();
    void drawBlue();
    void drawLightBlue();

    std::shared_ptr<kit::Sprite> _sprite; // origin at the logo's centre
    kit::Graphics* _gfx = nullptr;        // _sprite's graphics
    std::shared_ptr<kit::TextField> _text;
    std::vector<double> _times;
    std::vector<std::uint32_t> _colors;
    std::vector<std::function<void()>> _functions;
    std::int32_t _curPart = 0;
    std::uint32_t _cachedBgColor = 0;
    bool _cachedTimestep = true;
    bool _cachedAutoPause = true;
};
