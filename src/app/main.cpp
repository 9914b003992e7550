// Process entry: answers the quit signals from the first moment, runs from the executable's folder and hands
// the arguments to the catalogue before the application runs.
#include "app/ApplicationMain.h"

#include "kit/DefaultAssetLibrary.h"
#include "kit/QuitSignal.h"

#include "core/Error.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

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
