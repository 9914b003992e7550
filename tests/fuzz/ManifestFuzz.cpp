// Fuzz target for the asset manifest reader: the catalogue reads any bytes as its manifest, takes the
// records it can and traces the first fault; it never crashes, and the built-in ids stay known.
#include "kit/BuiltInAssets.h"
#include "kit/DefaultAssetLibrary.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
std::string manifestPath()
{
    static const std::string path = "/tmp/marrowick-manifest-fuzz-" + std::to_string(::getpid());
    return path;
}

bool setUp()
{
    // The catalogue traces every fault on standard output; libFuzzer reports on standard error.
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        std::abort();
    // Made before the exit handler is registered, so it is destroyed after the handler ran.
    (void)manifestPath();
    std::atexit([] { std::remove(manifestPath().c_str()); });
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = setUp();
    (void)ready;
    {
        std::ofstream out(manifestPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    kit::DefaultAssetLibrary catalogue(manifestPath());
    for (const auto& entry : kit::BuiltInAssets::entries())
        if (!catalogue.exists(entry.id, std::nullopt))
            std::abort();
    for (const auto& id : catalogue.list(std::nullopt))
        (void)catalogue.getPath(id);
    return 0;
}
