// Picture files (PNG, JPG and the other formats stb_image reads) to row-major ARGB pixels. The decoder's large
// buffers, and the pixels it returns, are laid out on huge pages where the system offers them: a freshly mapped
// full-screen picture otherwise takes one page fault per 4 KiB, which costs more than decoding it.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kit
{
class ImageDecoder
{
public:
    ImageDecoder() = delete;

    /// A picture file's bytes, read in one call; throws core::Error "path: reason" when it cannot be read (a
    /// folder or a device opens, but has no size and is no image file).
    static std::vector<std::uint8_t> readFile(const std::string& path);
    /// The pixels of the file's bytes, width times height of them; throws core::Error "sourceName: reason".
    static std::vector<std::uint32_t> decodeArgb(std::span<const std::uint8_t> bytes, const std::string& sourceName,
                                                 int& width, int& height);
    /// Decodes begun on the calling thread since it started (a frame's count shows what the main thread decodes).
    [[nodiscard]] static std::int64_t decodesOnThisThread();
};
} // namespace kit
