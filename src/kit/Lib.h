// The application entry of the kit: package details, window creation, the root display container, the
// millisecond clock (replaceable for tests) and opening addresses in the system browser.
#pragma once
#include "kit/URLRequest.h"

#include "core/Delegate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kit
{
class BitmapData;
class Sprite;
class Stage;

/// The details Lib::setPackage records (they name the application's storage folder).
struct PackageInfo
{
    std::string company;
    std::string file;
    std::string packageId;
    std::string version;
};

class Lib
{
public:
    // Window flags of create().
    static constexpr int FULLSCREEN = 1;
    static constexpr int BORDERLESS = 2;
    static constexpr int RESIZABLE = 4;
    static constexpr int HARDWARE = 8;
    static constexpr int VSYNC = 16;
    static constexpr int HW_AA = 32;
    static constexpr int HW_AA_HIRES = 96;
    static constexpr int ALLOW_SHADERS = 128;
    static constexpr int REQUIRE_SHADERS = 256;
    static constexpr int DEPTH_BUFFER = 512;
    static constexpr int STENCIL_BUFFER = 1024;

    /// Records the package details, unchanged; call before create().
    static void setPackage(std::string company, std::string file, std::string packageId, std::string version);
    [[nodiscard]] static const PackageInfo& package();

    /// Opens the window and stage, adds the root container, calls onReady once, then runs the main loop until
    /// the window closes, a quit signal arrives or System::exit asks; returns the exit code. An exception
    /// escaping onReady or the loop is named on stderr with a stack trace and ends the run with 1. However the
    /// loop ended, the program's shutdown (setShutdown) runs next, then the kit closes: the stage and window,
    /// the sound output, the asset catalogue, SDL. When no window opens (no display, no GL) it names the reason
    /// on stderr and returns 1.
    static int create(const std::function<void()>& onReady, int width = 1920, int height = 1080, double frameRate = 60,
                      std::uint32_t color = 0xFFFFFF, int flags = 0, const std::string& title = "",
                      const std::shared_ptr<BitmapData>& icon = nullptr);
    /// What create() runs once its loop has ended, before the kit closes: the program lets go of everything it
    /// holds there, while every kit object it holds can still be let go of. An exception from it is named on
    /// stderr and the run ends with 1.
    static void setShutdown(std::function<void()> letGo);
    /// Opens the window and stage and adds the root container, without running the loop (tests, tools).
    /// Replaces any stage opened before.
    static std::shared_ptr<Stage> createStage(int width = 1920, int height = 1080, double frameRate = 60,
                                              std::uint32_t color = 0xFFFFFF, int flags = 0,
                                              const std::string& title = "",
                                              const std::shared_ptr<BitmapData>& icon = nullptr);
    /// Closes the stage and its window; current() becomes nullptr.
    static void closeStage();
    /// The root display container on the stage; nullptr before a stage exists.
    [[nodiscard]] static const std::shared_ptr<Sprite>& current();
    /// The open stage, or nullptr.
    [[nodiscard]] static Stage* stage();

    /// Whole milliseconds since start-up from a monotonic clock (or the test clock).
    [[nodiscard]] static int getTimer();
    /// Milliseconds with a fraction, from the same clock; the frame pacing reads it.
    [[nodiscard]] static double clockMs();
    /// Replaces the clock (milliseconds); an empty function restores the monotonic clock.
    static void setClock(std::function<double()> msClock);

    /// Opens the address in the system browser, launched without a shell. Addresses with control characters
    /// or a leading '-' are refused with a warning on stderr.
    static void getURL(const URLRequest& request, const std::string& target = "");

private:
    /// The end of create(): closes the stage, the sound output, the asset catalogue and SDL.
    static void closeKit();
};
} // namespace kit
