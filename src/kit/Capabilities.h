// What the machine offers: the screen's resolution.
#pragma once

namespace kit
{
class Capabilities
{
public:
    /// Width of the primary display in pixels (its desktop mode); 0 when no display is known.
    [[nodiscard]] static double screenResolutionX();
    /// Height of the primary display in pixels; 0 when no display is known.
    [[nodiscard]] static double screenResolutionY();
    /// Dots per inch of the primary display; 72 when unknown.
    [[nodiscard]] static double screenDPI();
};
} // namespace kit
