#include "kit/ImageDecoder.h"

#include "kit/FileReader.h"
#include "kit/HugePages.h"

#include "core/Error.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <limits>
#include <memory>
#include <sys/stat.h>
#include <vector>

// The decoder is compiled here, private to this file, so that its large blocks lie on huge pages; for the two
// formats the game's pictures are in, so that no other format's reader ever sees a file; and with checks of its
// own for damaged JPEGs (cmake/StbImageChecks.cmake).
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STB_IMAGE_IMPLEMENTATION
#define STBI_MALLOC(size) kit::HugePages::allocate(size)
#define STBI_REALLOC(p, size) kit::HugePages::reallocate(p, size)
#define STBI_FREE(p) kit::HugePages::release(p)
// Its casts around those macros are its own, not this file's.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
#include <stb_image_checked.h>
#pragma GCC diagnostic pop

namespace kit
{
namespace
{
thread_local std::int64_t decodesHere = 0;
std::atomic<int> textureSide{0}; // the GL context's longest texture side; 0 before one is made

// How each format's files begin: a PNG's signature, a JPEG's start-of-image marker.
constexpr std::uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t JPEG_START[2] = {0xFF, 0xD8};

bool startsWith(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> signature)
{
    return bytes.size() >= signature.size() && std::equal(signature.begin(), signature.end(), bytes.begin());
}

// A file is read as the format its first bytes name, and no other is read at all.
void checkFormat(std::span<const std::uint8_t> bytes, const std::string& sourceName)
{
    if (!startsWith(bytes, PNG_SIGNATURE) && !startsWith(bytes, JPEG_START))
        throw core::Error(sourceName + ": the picture's format is not one the game reads (PNG or JPEG)");
}

// The size the header declares, refused past the caps, naming the cap it passes: the decoder would otherwise
// allocate what the header asks for, and a file of a megabyte can declare gigabytes of pixels.
void checkDeclaredSize(std::span<const std::uint8_t> bytes, const std::string& sourceName)
{
    int w = 0, h = 0, channels = 0;
    if (stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels) == 0)
        return; // no header it knows: the decode says why
    const std::int64_t wide = w, high = h;
    const int side = ImageDecoder::sideLimit();
    std::string rule;
    if (wide > side || high > side)
        rule = side < ImageDecoder::MAX_SIDE
                   ? "a side over the " + std::to_string(side) + " px the GL's textures take"
                   : "a side over the " + std::to_string(ImageDecoder::MAX_SIDE) + " px a picture may have";
    else if (wide * high > ImageDecoder::MAX_PIXELS)
        rule = "more than the " + std::to_string(ImageDecoder::MAX_PIXELS_WIDE) + " x " +
               std::to_string(ImageDecoder::MAX_PIXELS_HIGH) + " pixels a picture may hold in all";
    else
        return;
    throw core::Error(sourceName + ": the picture is " + std::to_string(wide) + " x " + std::to_string(high) +
                      " pixels, " + rule);
}

// The shared decoder copies a PNG data chunk of no bytes into a buffer it has not made yet (a null pointer,
// undefined behaviour). Such chunks add nothing to the picture, so a file that has one is decoded from a copy
// without them; any other file is decoded as it stands (the empty result), with no copy made.
std::vector<std::uint8_t> withoutEmptyPngData(std::span<const std::uint8_t> bytes)
{
    if (!startsWith(bytes, PNG_SIGNATURE))
        return {};
    std::vector<std::uint8_t> kept;
    std::size_t at = sizeof PNG_SIGNATURE;
    // A chunk: its length (4 bytes, big-endian), its type (4), its data, its checksum (4). The decoder copies an
    // empty one before it reads the checksum, so one whose checksum the file's end cuts off is left out too.
    while (bytes.size() - at >= 8)
    {
        const std::uint32_t length = std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
                                     std::uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
        const bool emptyData = length == 0 && std::memcmp(&bytes[at + 4], "IDAT", 4) == 0;
        if (!emptyData && (bytes.size() - at < 12 || length > bytes.size() - at - 12))
            break; // cut short: the decoder says so
        const std::size_t end = std::min(bytes.size(), at + 12 + length);
        if (emptyData && kept.empty())
            kept.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
        else if (!emptyData && !kept.empty())
            kept.insert(kept.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                        bytes.begin() + static_cast<std::ptrdiff_t>(end));
        at = end;
    }
    if (!kept.empty())
        kept.insert(kept.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end());
    return kept;
}
} // namespace

void ImageDecoder::setTextureSideLimit(int side)
{
    textureSide.store(side, std::memory_order_relaxed);
}

int ImageDecoder::sideLimit()
{
    const int side = textureSide.load(std::memory_order_relaxed);
    return side > 0 ? std::min(side, MAX_SIDE) : MAX_SIDE;
}

std::int64_t ImageDecoder::decodesOnThisThread()
{
    return decodesHere;
}

ImageDecoder::FileStamp ImageDecoder::stampOf(const std::string& path)
{
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) != 0)
        return {};
    return {true, static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
            static_cast<std::uint64_t>(info.st_size),
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

std::vector<std::uint8_t> ImageDecoder::readFile(const std::string& path)
{
    return FileReader::readAll(path, FileReader::MAX_PICTURE_BYTES, "image file");
}

std::vector<std::uint32_t> ImageDecoder::decodeArgb(std::span<const std::uint8_t> bytes, const std::string& sourceName,
                                                    int& width, int& height)
{
    ++decodesHere;
    if (bytes.empty())
        throw core::Error(sourceName + ": no image data");
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw core::Error(sourceName + ": image data too large");
    checkFormat(bytes, sourceName);
    checkDeclaredSize(bytes, sourceName);
    const std::vector<std::uint8_t> mended = withoutEmptyPngData(bytes);
    const std::span<const std::uint8_t> data = mended.empty() ? bytes : std::span<const std::uint8_t>(mended);
    int w = 0, h = 0, channels = 0;
    using StbPtr = std::unique_ptr<stbi_uc, decltype(&stbi_image_free)>;
    StbPtr rgba(stbi_load_from_memory(data.data(), static_cast<int>(data.size()), &w, &h, &channels, 4),
                &stbi_image_free);
    if (!rgba)
    {
        // The decoder leaves its reason empty for some damaged data (a PNG cut short).
        const char* reason = stbi_failure_reason();
        throw core::Error(sourceName + ": cannot decode the image (" +
                          (reason != nullptr && *reason != '\0' ? reason : "damaged or incomplete data") + ")");
    }
    // Neither format's reader returns a picture of no pixels; no caller is given one whatever the decoder takes.
    if (w < 1 || h < 1)
        throw core::Error(sourceName + ": the picture has no pixels (" + std::to_string(w) + " x " + std::to_string(h) +
                          ")");
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    // Reordered where it lies, then copied once into storage that is reserved, not zero-filled first.
    stbi_uc* p = rgba.get();
    for (std::size_t i = 0; i < count; ++i, p += 4)
    {
        const std::uint32_t argb = static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[0]) << 16 |
                                   static_cast<std::uint32_t>(p[1]) << 8 | p[2];
        std::memcpy(p, &argb, sizeof argb);
    }
    std::vector<std::uint32_t> decoded;
    decoded.reserve(count);
    HugePages::advise(decoded.data(), count * sizeof(std::uint32_t));
    const auto* argb = reinterpret_cast<const std::uint32_t*>(rgba.get());
    decoded.assign(argb, argb + count);
    width = w;
    height = h;
    return decoded;
}
} // namespace kit
