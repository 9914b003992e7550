// Pictures for tests: encoded in memory, and read back out of a bitmap.
#pragma once
#include <cstdint>
#include <vector>

namespace kit
{
class BitmapData;
}

namespace kit::test
{
/// width x height pixels of channels bytes each, top row first, as PNG file bytes.
[[nodiscard]] std::vector<std::uint8_t> encodePng(int width, int height, int channels,
                                                  const std::vector<std::uint8_t>& raw);
/// A w x h picture with every pixel different, as PNG bytes.
[[nodiscard]] std::vector<std::uint8_t> variedPng(int width, int height);
/// A copy of a bitmap's pixels, ARGB, top row first.
[[nodiscard]] std::vector<std::uint32_t> pixelsOf(const BitmapData& b);
} // namespace kit::test
