#include "kit/audio/OggPages.h"

#include "core/Error.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace kit::audio
{
namespace
{
constexpr std::uint32_t POLYNOMIAL = 0x04C11DB7u;
// Bytes taken at once. A byte at a time cost about 3 ns a byte, and the game walks megabytes of music in the
// frame that loads it; sixteen lookups into tables of their own go about six times as fast.
constexpr std::size_t SLICE = 16;
using Tables = std::array<std::array<std::uint32_t, 256>, SLICE>;

// tables[k][b]: the CRC of byte b followed by k zero bytes.
constexpr Tables makeTables()
{
    Tables tables{};
    for (std::uint32_t b = 0; b < 256; ++b)
    {
        std::uint32_t r = b << 24;
        for (int bit = 0; bit < 8; ++bit)
            r = (r & 0x80000000u) != 0 ? r << 1 ^ POLYNOMIAL : r << 1;
        tables[0][b] = r;
    }
    for (std::size_t k = 1; k < SLICE; ++k)
        for (std::size_t b = 0; b < 256; ++b)
            tables[k][b] = tables[k - 1][b] << 8 ^ tables[0][tables[k - 1][b] >> 24];
    return tables;
}
constexpr Tables TABLES = makeTables();

std::uint32_t bigEndian(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | static_cast<std::uint32_t>(p[3]);
}

constexpr std::size_t HEADER = 27; // "OggS", version, flags, granule, serial, sequence, checksum, segments
constexpr std::uint8_t END_OF_STREAM = 0x04;

// The size of the whole page at a page's start, from its segment table.
std::size_t wholePageSize(std::span<const std::uint8_t> bytes, std::size_t at)
{
    const std::size_t segments = bytes[at + HEADER - 1];
    std::size_t size = HEADER + segments;
    for (std::size_t i = 0; i < segments; ++i)
        size += bytes[at + HEADER + i];
    return size;
}

// The four bytes of a word, highest first, each through the table of the zeros that follow it.
std::uint32_t sliceWord(std::uint32_t word, std::size_t zerosAfter)
{
    return TABLES[zerosAfter + 3][word >> 24] ^ TABLES[zerosAfter + 2][word >> 16 & 0xFFu] ^
           TABLES[zerosAfter + 1][word >> 8 & 0xFFu] ^ TABLES[zerosAfter][word & 0xFFu];
}
} // namespace

std::uint32_t oggCrc(std::span<const std::uint8_t> bytes, std::uint32_t crc)
{
    const std::uint8_t* p = bytes.data();
    std::size_t left = bytes.size();
    for (; left >= SLICE; p += SLICE, left -= SLICE)
        crc = sliceWord(crc ^ bigEndian(p), 12) ^ sliceWord(bigEndian(p + 4), 8) ^ sliceWord(bigEndian(p + 8), 4) ^
              sliceWord(bigEndian(p + 12), 0);
    for (; left > 0; ++p, --left)
        crc = crc << 8 ^ TABLES[0][(crc >> 24 ^ *p) & 0xFFu];
    return crc;
}

std::uint32_t oggPageChecksum(std::span<const std::uint8_t> page)
{
    constexpr std::size_t CHECKSUM_AT = 22;
    constexpr std::array<std::uint8_t, 4> ZEROS{};
    if (page.size() <= CHECKSUM_AT)
        return oggCrc(page);
    const std::uint32_t head = oggCrc(page.first(CHECKSUM_AT));
    const std::size_t field = std::min<std::size_t>(ZEROS.size(), page.size() - CHECKSUM_AT);
    const std::uint32_t zeroed = oggCrc(std::span(ZEROS).first(field), head);
    return oggCrc(page.subspan(CHECKSUM_AT + field), zeroed);
}

// The decoder plays a stream cut short as far as it goes, without a word, and takes the sound's length from the
// granule position of its last page as it stands: a cut file or a lying last page would end or loop the sound
// in the wrong place. Every page must be whole and intact (its checksum right) up to one that ends the stream.
// Walked before the decoder sees the bytes: it does not check the pages itself, and a setup header cut short or
// spoilt can make it write out of bounds.
OggLastPage walkOggPages(std::span<const std::uint8_t> bytes, const std::string& sourceName)
{
    const auto cut = [&](std::size_t at)
    { return core::Error(sourceName + ": the sound file is cut short, in its page at byte " + std::to_string(at)); };
    std::int64_t earlier = 0; // the last granule position given before the page read
    for (std::size_t at = 0; at < bytes.size();)
    {
        if (bytes.size() - at < HEADER)
            throw cut(at);
        if (std::memcmp(&bytes[at], "OggS", 4) != 0)
            throw core::Error(sourceName + ": the sound file is damaged: no Ogg page at byte " + std::to_string(at));
        const std::size_t segments = bytes[at + HEADER - 1];
        if (bytes.size() - at - HEADER < segments)
            throw cut(at);
        std::size_t body = 0;
        std::int64_t packets = 0; // packets that end on this page
        for (std::size_t i = 0; i < segments; ++i)
        {
            body += bytes[at + HEADER + i];
            packets += bytes[at + HEADER + i] < 255 ? 1 : 0;
        }
        const std::size_t size = HEADER + segments + body;
        if (bytes.size() - at < size)
            throw cut(at);
        const std::span<const std::uint8_t> page = bytes.subspan(at, size);
        const std::uint32_t stored = static_cast<std::uint32_t>(page[22]) | static_cast<std::uint32_t>(page[23]) << 8 |
                                     static_cast<std::uint32_t>(page[24]) << 16 |
                                     static_cast<std::uint32_t>(page[25]) << 24;
        const bool last = (bytes[at + 5] & END_OF_STREAM) != 0;
        if (oggPageChecksum(page) != stored)
            throw core::Error(sourceName + ": the sound file is damaged: its " + (last ? "last page, at" : "page at") +
                              " byte " + std::to_string(at) + (last ? "," : "") + " fails its checksum");
        std::uint64_t position = 0;
        for (int i = 7; i >= 0; --i)
            position = position << 8 | bytes[at + 6 + static_cast<std::size_t>(i)];
        const auto granule = static_cast<std::int64_t>(position);
        if (last)
            return {at, granule, earlier, packets};
        // -1: no packet ends on the page.
        if (granule >= 0)
            earlier = granule;
        at += size;
    }
    throw core::Error(sourceName + ": the sound file is cut short: no page ends the stream in its " +
                      std::to_string(bytes.size()) + " bytes");
}

// The decoder reads the comment header's lengths as they stand: one past the packet's end (or read from beyond
// it) makes it write before or after what it allocated for the string, and comments it has no room for leave
// it reading a list it never made.
std::size_t checkOggCommentHeader(std::span<const std::uint8_t> bytes, const std::string& sourceName)
{
    // The decoder takes the header from the second page's first segment on, and page after page while its
    // segments run on.
    const auto endsStream = [&](std::size_t at) { return (bytes[at + 5] & END_OF_STREAM) != 0; };
    if (bytes.size() < HEADER || endsStream(0))
        return 0;
    const std::size_t pageAt = wholePageSize(bytes, 0);
    std::vector<std::uint8_t> packet;
    bool ended = false;
    // The walk found every page whole up to the one that ends the stream.
    for (std::size_t at = pageAt;;)
    {
        const std::size_t segments = bytes[at + HEADER - 1];
        std::size_t from = at + HEADER + segments;
        for (std::size_t i = 0; i < segments && !ended; ++i)
        {
            const std::size_t length = bytes[at + HEADER + i];
            packet.insert(packet.end(), bytes.begin() + static_cast<std::ptrdiff_t>(from),
                          bytes.begin() + static_cast<std::ptrdiff_t>(from + length));
            from += length;
            ended = length < 255;
        }
        if (ended || endsStream(at))
            break;
        at += wholePageSize(bytes, at);
    }
    // Not a comment header: the decoder refuses the stream itself.
    if (packet.size() < 7 || packet[0] != 3 || std::memcmp(&packet[1], "vorbis", 6) != 0)
        return packet.size();
    std::size_t read = 7;
    const auto fault = [&]
    {
        return core::Error(sourceName + ": the sound file is damaged: its comment header, from its page at byte " +
                           std::to_string(pageAt) + ", gives a length past its end");
    };
    // A length where four bytes are left for it.
    const auto nextLength = [&]
    {
        if (packet.size() - read < 4)
            throw fault();
        const std::uint32_t length =
            static_cast<std::uint32_t>(packet[read]) | static_cast<std::uint32_t>(packet[read + 1]) << 8 |
            static_cast<std::uint32_t>(packet[read + 2]) << 16 | static_cast<std::uint32_t>(packet[read + 3]) << 24;
        read += 4;
        return length;
    };
    const auto skipString = [&]
    {
        const std::uint32_t length = nextLength();
        if (length > packet.size() - read)
            throw fault();
        read += length;
    };
    skipString(); // the vendor
    const std::uint32_t comments = nextLength();
    for (std::uint32_t i = 0; i < comments; ++i)
        skipString();
    return packet.size();
}
} // namespace kit::audio
