#include "GameFiles.h"

#include "vava/Main.h"

#include "kit/Assets.h"

#include "core/Error.h"
#include "core/Trace.h"

#include <cstdio>
#include <string_view>

namespace bench
{
namespace
{
void quiet(std::string_view, int, std::string_view) {}
} // namespace

bool gameFilesFound(const char* program)
{
    // The catalogue traces a manifest it cannot read; the one line below says the same.
    const core::TraceFunction trace = core::traceFunction();
    core::setTraceFunction(&quiet);
    bool found = true;
    try
    {
        kit::Assets::initialize();
        vava::Main::checkManifest();
        vava::Main::checkStoryFiles();
    }
    catch (const core::Error& e)
    {
        std::fprintf(stderr, "%s: %s (the benchmarks run from build/test, where the build puts the game's files)\n",
                     program, e.what());
        found = false;
    }
    core::setTraceFunction(trace);
    return found;
}
} // namespace bench
