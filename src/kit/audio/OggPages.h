// The pages of an Ogg stream, read before the decoder sees the bytes: their checksum and a walk that refuses a
// stream cut short or spoilt. Nothing here decodes sound.
// Kit-internal: only kit .cpp files (and the kit's tests and benchmarks) include it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace kit::audio
{
/// The last page of a stream: where it lies, the granule position it gives, the last one given before it and
/// the packets that end on it.
struct OggLastPage
{
    std::size_t at = 0;
    std::int64_t granule = 0;
    std::int64_t earlier = 0;
    std::int64_t packets = 0;
};

/// Ogg's CRC-32 (polynomial 0x04C11DB7, highest bit first, no reflection or final xor) of bytes, continued from
/// crc (0 to start).
[[nodiscard]] std::uint32_t oggCrc(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);

/// The checksum a page carries: the CRC of the whole page with its checksum field (bytes 22-25) read as zeros.
[[nodiscard]] std::uint32_t oggPageChecksum(std::span<const std::uint8_t> page);

/// Walks every page up to the one that ends the stream, each whole and its checksum right; the last page.
/// Throws core::Error "<sourceName>: <fault>" naming the page's byte when a page is cut short, damaged or missing.
[[nodiscard]] OggLastPage walkOggPages(std::span<const std::uint8_t> bytes, const std::string& sourceName);

/// Checks the lengths in the comment header (the stream's second packet) against the packet; its size in bytes.
/// Call on a walked stream. Throws core::Error "<sourceName>: <fault>" when a length runs past the packet's end;
/// a second packet that is no comment header is left to the decoder.
[[nodiscard]] std::size_t checkOggCommentHeader(std::span<const std::uint8_t> bytes, const std::string& sourceName);
} // namespace kit::audio
