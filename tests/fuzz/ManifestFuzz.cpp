// Fuzz target for the asset manifest reader: the catalogue reads any bytes as its manifest, takes the
// records it can and traces the first fault; it never crashes, and the built-in ids stay known. The bytes are
// read from memory, through the code a manifest file is read with.
#include "kit/BuiltInAssets.h"
#include "kit/DefaultAssetLibrary.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace
{
bool setUp()
{
    // The catalogue traces every fault on standard output; libFuzzer reports on standard error.
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        std::abort();
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = setUp();
    (void)ready;
    // No file by that name: the catalogue starts with the built-in ids alone.
    kit::DefaultAssetLibrary catalogue("no-manifest-here/manifest");
    catalogue.readManifest(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& entry : kit::BuiltInAssets::entries())
        if (!catalogue.exists(entry.id, std::nullopt))
            std::abort();
    for (const auto& id : catalogue.list(std::nullopt))
        (void)catalogue.getPath(id);
    return 0;
}
