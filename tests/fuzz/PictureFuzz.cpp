// Fuzz target for the picture reader and its header check: any bytes either decode to as many pixels as the
// width and height given, both inside the side limit, or are refused with core::Error; never a crash.
#include "kit/ImageDecoder.h"

#include "core/Error.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace
{
// As a small GL context would set it: each decode stays cheap, and the header check holds a picture to
// whatever limit is set.
constexpr int SIDE = 256;

bool setUp()
{
    kit::ImageDecoder::setTextureSideLimit(SIDE);
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = setUp();
    (void)ready;
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    try
    {
        pixels =
            kit::ImageDecoder::decodeArgb(std::span<const std::uint8_t>(data, size), "fuzz picture", width, height);
    }
    catch (const core::Error&)
    {
        return 0;
    }
    if (width < 1 || height < 1 || width > SIDE || height > SIDE ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        std::abort();
    return 0;
}
