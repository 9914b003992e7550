// Window size, full screen, cursor and music-volume helpers. The game's position on the stage belongs to
// the scale mode: these helpers change the window and its display state and leave the placing to it.
#pragma once
#include "kit/Stage.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class GxSound;

namespace vava
{
class Util
{
public:
    Util() = default;

    /// Full screen when Reg::fullScreen, else the saved window size; marks the resolution dirty.
    static void resizeScreen();
    /// Full screen when the game is larger than the display; clears the dirty mark.
    static void checkScreenSize();
    /// Full screen, unconditionally.
    static void goFullScreen();
    /// Re-centres the game for a window of the given EResolution value (through the scale mode).
    static void centerGame(std::int32_t resolution);
    /// Whether the stage is in interactive full-screen mode.
    [[nodiscard]] static bool isFullScreen();
    /// Makes the image at path the mouse cursor, scaled by the game's scale.
    static void setMouseCursor(const std::string& path);
    /// Reg::musicVolume / 100 x 0.3.
    [[nodiscard]] static double getMusicVolume();
    /// A music layer no longer wanted: stopped, handed back to the sound list for reuse, and the handle
    /// cleared. A faded-out layer is only silent; left alone it would loop for the rest of the run.
    static void releaseMusic(std::shared_ptr<GxSound>& layer);

    /// What the helpers use of the platform; the default is the real stage and display. Tests install a
    /// fake one.
    struct Display
    {
        std::function<double()> screenWidth;
        std::function<double()> screenHeight;
        std::function<kit::StageDisplayState()> displayState;
        std::function<void(kit::StageDisplayState)> setDisplayState;
        std::function<void(std::int32_t width, std::int32_t height)> resizeWindow;
    };
    static void setDisplay(Display display);
    /// The platform operations in use (the real ones or a test's), for screens that change the window.
    [[nodiscard]] static const Display& currentDisplay();
    static void useRealDisplay();
};
} // namespace vava
