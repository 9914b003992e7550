// Fuzz target for the tile map's CSV reader. The first byte picks the auto-tiling (off, auto, alt), the rest
// is the map text. A map either loads, with as many tiles as its width and height say, or is refused with
// core::Error; it never crashes.
#include "gx/GxG.h"
#include "gx/tile/GxBaseTilemap.h"

#include "kit/AssetLibrary.h"
#include "kit/Assets.h"

#include "core/Error.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{
bool setUp()
{
    GxG::initStatics();
    // A library that knows no asset: the text is always the map itself.
    kit::Assets::reset();
    kit::Assets::registerLibrary("default", std::make_shared<kit::AssetLibrary>());
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = setUp();
    (void)ready;
    if (size == 0)
        return 0;
    const GxTilemapAutoTiling tiling = static_cast<GxTilemapAutoTiling>(data[0] % 3);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    GxBaseTilemap map;
    try
    {
        map.loadMapFromCSV(text, {}, 8, 8, tiling);
    }
    catch (const core::Error&)
    {
        return 0;
    }
    const auto expected = static_cast<std::size_t>(map.widthInTiles) * static_cast<std::size_t>(map.heightInTiles);
    if (!map.getData() || map.getData()->size() != expected)
        std::abort();
    map.destroy();
    return 0;
}
