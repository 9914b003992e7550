// Picture files (PNG and JPEG, the formats of the game's pictures; any other is refused) to row-major ARGB pixels.
// The decoder's large buffers, and the pixels it returns, are laid out on huge pages where the system offers them:
// a freshly mapped full-screen picture otherwise takes one page fault per 4 KiB, which costs more than decoding it.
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

    /// What tells one state of a file from another: its identity, size and modification time. exists is false
    /// (and the rest zero) when the file cannot be looked at.
    struct FileStamp
    {
        bool exists = false;
        std::uint64_t device = 0, inode = 0, size = 0;
        std::int64_t modifiedNs = 0;
        bool operator==(const FileStamp&) const = default;
    };
    /// The file's stamp now.
    [[nodiscard]] static FileStamp stampOf(const std::string& path);

    /// A picture file's bytes, read in one call as FileReader reads a file; throws core::Error "path: cannot read
    /// the image file: reason" when it is missing, no regular file or larger than FileReader::MAX_PICTURE_BYTES.
    static std::vector<std::uint8_t> readFile(const std::string& path);
    /// Longest side and most pixels of a picture decoded, far above the largest picture the game ships (1920 x
    /// 1080): they bound what a decode allocates, which a header can declare at gigabytes. The pixels of a 4K
    /// screen in all (33 MB of ARGB), and a side that lets a strip or an atlas be long within them.
    static constexpr int MAX_SIDE = 4096;
    static constexpr int MAX_PIXELS_WIDE = 3840, MAX_PIXELS_HIGH = 2160;
    static constexpr std::int64_t MAX_PIXELS = std::int64_t{MAX_PIXELS_WIDE} * MAX_PIXELS_HIGH;
    /// Lowers the longest side to what the GL context takes (its MAX_TEXTURE_SIZE); 0 or less keeps MAX_SIDE.
    /// Thread-safe.
    static void setTextureSideLimit(int side);
    /// The longest side decoded now.
    [[nodiscard]] static int sideLimit();

    /// The pixels of the file's bytes, width times height of them; throws core::Error "sourceName: reason". Bytes
    /// that begin as neither a PNG nor a JPEG are refused as a format the game does not read. A picture whose
    /// header declares a side over sideLimit() or more than MAX_PIXELS is refused from its header, before
    /// anything is decoded; one of no width or height is refused too.
    static std::vector<std::uint32_t> decodeArgb(std::span<const std::uint8_t> bytes, const std::string& sourceName,
                                                 int& width, int& height);
    /// Decodes begun on the calling thread since it started (a frame's count shows what the main thread decodes).
    [[nodiscard]] static std::int64_t decodesOnThisThread();
};
} // namespace kit
