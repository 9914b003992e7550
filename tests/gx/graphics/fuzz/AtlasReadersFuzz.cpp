// Feeds arbitrary text to the five atlas description readers. The first byte picks the reader ('j' TexturePacker
// JSON, 'x' TexturePacker XML, 's' Sparrow, 'l' LibGDX, 'p' SpriteSheetPacker; any other byte by its value);
// the rest is the description. A reader may reject its input with core::Error, never crash or leak.
#include "gx/GxG.h"
#include "gx/graphics/frames/GxAtlasFrames.h"
#include "gx/math/GxPoint.h"
#include "gx/system/frontEnds/BitmapFrontEnd.h"

#include "kit/AssetLibrary.h"
#include "kit/Assets.h"
#include "kit/BitmapData.h"

#include "core/Error.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace
{
using Reader = std::shared_ptr<GxAtlasFrames> (*)(const GxImageSource&, const std::optional<std::string>&);

Reader pick(std::uint8_t selector)
{
    static const Reader READERS[] = {GxAtlasFrames::fromTexturePackerJson, GxAtlasFrames::fromTexturePackerXml,
                                     GxAtlasFrames::fromSparrow, GxAtlasFrames::fromLibGdx,
                                     GxAtlasFrames::fromSpriteSheetPacker};
    switch (selector)
    {
    case 'j':
        return READERS[0];
    case 'x':
        return READERS[1];
    case 's':
        return READERS[2];
    case 'l':
        return READERS[3];
    case 'p':
        return READERS[4];
    default:
        return READERS[selector % 5];
    }
}

bool setUp()
{
    GxG::initStatics();
    GxG::initRenderMethod();
    // A library that knows no asset: descriptions are always taken as text, and nothing reads the disk.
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
    const std::string description(reinterpret_cast<const char*>(data + 1), size - 1);
    auto image = std::make_shared<kit::BitmapData>(64, 64, true, 0);
    try
    {
        if (auto atlas = pick(data[0])(image, description))
            (void)atlas->addBorder(GxPoint::weak(1, 1));
    }
    catch (const core::Error&)
    {
        // Rejected input: the expected answer to malformed text.
    }
    GxG::bitmap->reset();
    return 0;
}
