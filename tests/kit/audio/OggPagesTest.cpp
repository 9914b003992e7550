// The page checksum taken many bytes at a time against one worked out bit by bit, the walk that refuses a page
// whose checksum is wrong, and the check of the comment header's lengths.
#include "kit/audio/OggPages.h"

#include "kit/ByteArray.h"
#include "kit/FileReader.h"
#include "kit/audio/SoundSource.h"

#include "core/Error.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
// The CRC from its definition: the bytes as one long number, highest bit first, divided by the polynomial.
std::uint32_t bitwiseCrc(const std::vector<std::uint8_t>& bytes)
{
    std::uint32_t crc = 0;
    for (const std::uint8_t byte : bytes)
    {
        crc ^= static_cast<std::uint32_t>(byte) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) != 0 ? crc << 1 ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

std::vector<std::uint8_t> noise(std::size_t size, std::uint32_t seed)
{
    std::vector<std::uint8_t> bytes(size);
    for (auto& b : bytes)
    {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<std::uint8_t>(seed >> 24);
    }
    return bytes;
}

std::vector<std::uint8_t> toneFile()
{
    const auto file = kit::ByteArray::readFile(std::string(MARROWICK_TEST_DATA) + "/kit/sounds-\xC3\xA9/tone.ogg",
                                               kit::FileReader::MAX_SOUND_BYTES);
    return file ? std::vector<std::uint8_t>(file->bytes().begin(), file->bytes().end()) : std::vector<std::uint8_t>{};
}

// Where each page of a stream starts and its size, from its header and segment table.
struct PageSpan
{
    std::size_t at = 0, size = 0;
};
std::vector<PageSpan> pagesOf(const std::vector<std::uint8_t>& stream)
{
    std::vector<PageSpan> pages;
    for (std::size_t at = 0; at + 27 <= stream.size();)
    {
        const std::size_t segments = stream[at + 26];
        std::size_t size = 27 + segments;
        for (std::size_t i = 0; i < segments; ++i)
            size += stream[at + 27 + i];
        pages.push_back({at, size});
        at += size;
    }
    return pages;
}
} // namespace

TEST(OggPages, TheChecksumEqualsTheBitwiseCrcAtEveryLengthAndStart)
{
    // "123456789" is the usual check string; this CRC (no initial value, no final xor) of it is 0x89A1897F.
    const std::string check = "123456789";
    EXPECT_EQ(kit::audio::oggCrc(std::span(reinterpret_cast<const std::uint8_t*>(check.data()), check.size())),
              0x89A1897Fu);
    const std::vector<std::uint8_t> source = noise(70000, 7);
    const struct
    {
        std::size_t start, length;
    } CASES[] = {
        {0, 0},  {3, 0},  {0, 1},  {5, 1},   {0, 3},   {1, 7},    {0, 15},   {1, 16},     {3, 17},    {0, 31},
        {7, 32}, {2, 33}, {9, 47}, {0, 255}, {1, 256}, {6, 4113}, {0, 4096}, {13, 65307}, {1, 65307}, {5, 69990},
    };
    for (const auto& c : CASES)
    {
        const std::vector<std::uint8_t> bytes(source.begin() + static_cast<std::ptrdiff_t>(c.start),
                                              source.begin() + static_cast<std::ptrdiff_t>(c.start + c.length));
        const std::span<const std::uint8_t> view(source.data() + c.start, c.length);
        EXPECT_EQ(kit::audio::oggCrc(view), bitwiseCrc(bytes)) << "start " << c.start << ", length " << c.length;
        // Continued from a split anywhere, within a run of bytes taken at once or not.
        for (const std::size_t split : {std::size_t{1}, std::size_t{5}, std::size_t{16}, c.length / 2, c.length - 1})
        {
            if (split >= c.length)
                continue;
            EXPECT_EQ(kit::audio::oggCrc(view.subspan(split), kit::audio::oggCrc(view.first(split))), bitwiseCrc(bytes))
                << "start " << c.start << ", length " << c.length << ", split at " << split;
        }
    }
}

TEST(OggPages, APageChecksumReadsItsOwnFieldAsZeros)
{
    const std::vector<std::uint8_t> stream = toneFile();
    ASSERT_FALSE(stream.empty());
    const auto pages = pagesOf(stream);
    ASSERT_GE(pages.size(), 3u);
    for (const auto& p : pages)
    {
        std::vector<std::uint8_t> page(stream.begin() + static_cast<std::ptrdiff_t>(p.at),
                                       stream.begin() + static_cast<std::ptrdiff_t>(p.at + p.size));
        const std::uint32_t stored = static_cast<std::uint32_t>(page[22]) | static_cast<std::uint32_t>(page[23]) << 8 |
                                     static_cast<std::uint32_t>(page[24]) << 16 |
                                     static_cast<std::uint32_t>(page[25]) << 24;
        EXPECT_EQ(kit::audio::oggPageChecksum(page), stored) << "page at " << p.at;
        // Whatever the field holds.
        page[22] ^= 0xFF;
        page[25] ^= 0x01;
        EXPECT_EQ(kit::audio::oggPageChecksum(page), stored) << "page at " << p.at << ", its field changed";
        page[22] = page[23] = page[24] = page[25] = 0;
        EXPECT_EQ(bitwiseCrc(page), stored) << "page at " << p.at;
    }
}

// A byte spoilt near the start of a page, in its checksum field or in its last bytes (past the last run taken
// at once): the page is refused by its place, whichever page it is.
TEST(OggPages, APageWithAWrongChecksumIsRefused)
{
    const std::vector<std::uint8_t> stream = toneFile();
    ASSERT_FALSE(stream.empty());
    ASSERT_NO_THROW((void)kit::audio::walkOggPages(stream, "tone.ogg"));
    const auto pages = pagesOf(stream);
    for (std::size_t i = 0; i < pages.size(); ++i)
    {
        const auto& p = pages[i];
        const bool last = i + 1 == pages.size();
        const std::string fault = std::string("tone.ogg: the sound file is damaged: its ") +
                                  (last ? "last page, at byte " : "page at byte ") + std::to_string(p.at) +
                                  (last ? "," : "") + " fails its checksum";
        // Not the capture pattern nor the lengths the walk finds the page's end by: the version byte, the field,
        // and bytes of the body.
        for (const std::size_t offset :
             {std::size_t{4}, std::size_t{22}, std::size_t{25}, p.size - 1, p.size - 2, p.size - 9})
        {
            ASSERT_TRUE(offset < 26 || offset >= 27u + stream[p.at + 26]) << "page " << i << ", byte " << offset;
            std::vector<std::uint8_t> spoilt = stream;
            spoilt[p.at + offset] ^= 0x10;
            std::string message;
            try
            {
                (void)kit::audio::walkOggPages(spoilt, "tone.ogg");
            }
            catch (const core::Error& e)
            {
                message = e.what();
            }
            EXPECT_EQ(message, fault) << "page " << i << ", byte " << offset << " of " << p.size;
        }
    }
}

// The decoder trusts the comment header's lengths: the vendor's, the count of comments and each comment's. Each
// run past the packet's end, as a damaged or made file can: refused by the header's first page, in the check
// and so in the load, before the decoder writes outside the strings it makes. A comment that ends exactly at
// the packet's end is read.
TEST(OggPages, ACommentHeaderWhoseLengthsRunPastItsEndIsRefused)
{
    const std::vector<std::uint8_t> stream = toneFile();
    ASSERT_FALSE(stream.empty());
    const auto pages = pagesOf(stream);
    const PageSpan header = pages[1];
    const std::size_t packet = header.at + 27 + stream[header.at + 26];
    const std::size_t packetSize = stream[header.at + 27]; // one segment, under 255 bytes
    ASSERT_LT(packetSize, 255u);
    const auto word = [&](std::size_t at)
    {
        return static_cast<std::uint32_t>(stream[at]) | static_cast<std::uint32_t>(stream[at + 1]) << 8 |
               static_cast<std::uint32_t>(stream[at + 2]) << 16 | static_cast<std::uint32_t>(stream[at + 3]) << 24;
    };
    ASSERT_EQ(kit::audio::checkOggCommentHeader(stream, "tone.ogg"), packetSize);
    const std::size_t vendorAt = packet + 7;
    const std::size_t countAt = vendorAt + 4 + word(vendorAt);
    const std::uint32_t count = word(countAt);
    ASSERT_GE(count, 1u);
    std::size_t lastAt = countAt + 4;
    for (std::uint32_t i = 0; i + 1 < count; ++i)
        lastAt += 4 + word(lastAt);
    // The framing byte follows the last comment.
    const std::uint32_t toTheEnd = static_cast<std::uint32_t>(packet + packetSize - lastAt - 4);
    ASSERT_EQ(word(lastAt) + 1, toTheEnd);
    const struct
    {
        const char* label;
        std::size_t at;
        std::uint32_t value;
        bool refused;
    } CASES[] = {
        {"the vendor past the end", vendorAt, 200, true},
        {"a vendor of 2^32 - 1 bytes", vendorAt, 0xFFFFFFFFu, true},
        {"a vendor of 2^31 bytes", vendorAt, 0x80000000u, true},
        {"a billion comments", countAt, 1u << 30, true},
        {"one comment more than there are", countAt, count + 1, true},
        {"the last comment one byte past the end", lastAt, toTheEnd + 1, true},
        {"the last comment to the end", lastAt, toTheEnd, false},
    };
    const std::string fault = "tone.ogg: the sound file is damaged: its comment header, from its page at byte " +
                              std::to_string(header.at) + ", gives a length past its end";
    for (const auto& c : CASES)
    {
        std::vector<std::uint8_t> made = stream;
        for (std::size_t i = 0; i < 4; ++i)
            made[c.at + i] = static_cast<std::uint8_t>(c.value >> (8 * i));
        const std::uint32_t sum = kit::audio::oggPageChecksum(std::span(made).subspan(header.at, header.size));
        for (std::size_t i = 0; i < 4; ++i)
            made[header.at + 22 + i] = static_cast<std::uint8_t>(sum >> (8 * i));
        std::string message;
        try
        {
            EXPECT_EQ(kit::audio::checkOggCommentHeader(made, "tone.ogg"), packetSize) << c.label;
        }
        catch (const core::Error& e)
        {
            message = e.what();
        }
        EXPECT_EQ(message, c.refused ? fault : "") << c.label;
        if (!c.refused)
            continue;
        for (const bool streamed : {false, true})
        {
            message.clear();
            try
            {
                (void)kit::audio::SoundSource::fromOgg(made, "tone.ogg", streamed);
            }
            catch (const core::Error& e)
            {
                message = e.what();
            }
            EXPECT_EQ(message, fault) << c.label << (streamed ? ", streamed" : ", decoded");
        }
    }
}
