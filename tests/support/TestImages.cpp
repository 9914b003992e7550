#include "support/TestImages.h"

#include "kit/BitmapData.h"

#include <stb_image_write.h>

#include <stdexcept>

namespace kit::test
{
std::vector<std::uint8_t> encodePng(int width, int height, int channels, const std::vector<std::uint8_t>& raw)
{
    if (raw.size() <
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * static_cast<std::size_t>(channels))
        throw std::invalid_argument("encodePng: fewer bytes than pixels");
    std::vector<std::uint8_t> png;
    const auto append = [](void* context, void* data, int size)
    {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    if (stbi_write_png_to_func(append, &png, width, height, channels, raw.data(), width * channels) == 0)
        throw std::runtime_error("encodePng: the picture could not be encoded");
    return png;
}

std::vector<std::uint8_t> variedPng(int width, int height)
{
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < width * height; ++i)
        rgba.insert(rgba.end(), {static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(i >> 3),
                                 static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(64 + i % 192)});
    return encodePng(width, height, 4, rgba);
}

std::vector<std::uint32_t> pixelsOf(const BitmapData& b)
{
    const auto span = b.pixels();
    return {span.begin(), span.end()};
}
} // namespace kit::test
