// Process entry: identifies the application to the platform, opens the window with its fixed configuration and,
// once the stage exists, starts the game's document class.
#include "vava/Main.h"

#include "gx/GxG.h"

#include "kit/Assets.h"
#include "kit/DefaultAssetLibrary.h"
#include "kit/Lib.h"
#include "kit/LoaderInfo.h"
#include "kit/QuitSignal.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"

#include "core/Error.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace
{
class ApplicationMain
{
public:
    /// The window: 1920x1080 at 60 frames per second on black, resizable, hardware-rendered, vertical sync,
    /// shaders allowed, not full screen.
    static constexpr int WINDOW_FLAGS = kit::Lib::RESIZABLE | kit::Lib::HARDWARE | kit::Lib::VSYNC |
                                        kit::Lib::ALLOW_SHADERS;
    static_assert(WINDOW_FLAGS == 156);

    static int main()
    {
        // What the engine needs before anything else runs, in its fixed order.
        GxG::initStatics();
        kit::Lib::setPackage("The Marrowick makers", "Marrowick", "org.marrowick.game", "1.0.5");
        const int code = kit::Lib::create([] { core::runGuarded([] { start(); }); }, 1920, 1080, 60.0, 0x000000,
                                          WINDOW_FLAGS, "The Marrowick");
        GxG::releaseStatics();
        return code;
    }

    static void start()
    {
        kit::Stage* stage = kit::Lib::stage();
        stage->set_align(kit::StageAlign::TOP_LEFT);
        stage->set_scaleMode(kit::StageScaleMode::NO_SCALE);
        kit::Lib::current()->set_loaderInfo(kit::LoaderInfo::create(nullptr));
        kit::Assets::initialize();
        vava::Main::main();
    }
};
} // namespace

int main(int argc, char** argv)
{
    // Before anything that can take long: a SIGTERM during start-up ends the process promptly, as a good run.
    kit::QuitSignal::install();
    // Asset paths are relative ("assets/..."): run from the executable's folder wherever it was started.
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        std::filesystem::current_path(executable.parent_path(), error);
    kit::DefaultAssetLibrary::setArguments(std::vector<std::string>(argv + 1, argv + argc));
    int code = 1;
    core::runGuarded([&code] { code = ApplicationMain::main(); });
    return code;
}
