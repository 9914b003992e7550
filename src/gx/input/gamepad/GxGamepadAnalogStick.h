// The description of one analog stick of a controller model: its two axis indexes, the raw ids of the digital
// buttons its four directions press, at which threshold, and whether it presses them at all. The models'
// descriptions are constants made before main runs (constant initialisation, no start-up order to mind).
#pragma once
#include "gx/input/gamepad/GxAnalogToDigitalMode.h"

#include <cstdint>
#include <string>

/// The fields a stick can be made with; a field not given keeps the stick's default.
struct GxGamepadAnalogStickSettings
{
    GxAnalogToDigitalMode mode = GxAnalogToDigitalMode::BOTH;
    std::int32_t up = -1;
    std::int32_t down = -1;
    std::int32_t left = -1;
    std::int32_t right = -1;
    double threshold = 0.5;
};

class GxGamepadAnalogStick
{
public:
    using Settings = GxGamepadAnalogStickSettings;

    /// A stick on axes xAxis and yAxis; without settings no direction presses anything (raw ids -1).
    constexpr GxGamepadAnalogStick(std::int32_t xAxis, std::int32_t yAxis, const Settings& settings = {})
        : x(xAxis), y(yAxis), rawUp(settings.up), rawDown(settings.down), rawLeft(settings.left),
          rawRight(settings.right), digitalThreshold(settings.threshold), mode(settings.mode)
    {
    }

    /// The engine's debug string of x, y, the four raw ids, the threshold and the mode.
    [[nodiscard]] std::string toString() const;

    /// Axis index of the horizontal axis.
    std::int32_t x = 0;
    /// Axis index of the vertical axis.
    std::int32_t y = 0;
    /// Raw id pressed for up (negative y), -1 for none.
    std::int32_t rawUp = -1;
    /// Raw id pressed for down (positive y).
    std::int32_t rawDown = -1;
    /// Raw id pressed for left (negative x).
    std::int32_t rawLeft = -1;
    /// Raw id pressed for right (positive x).
    std::int32_t rawRight = -1;
    /// The axis value beyond which a direction's button is pressed.
    double digitalThreshold = 0.5;
    GxAnalogToDigitalMode mode = GxAnalogToDigitalMode::BOTH;
};
