// Fuzz target for the Ogg Vorbis reader and its page walk: any bytes either load, decoded whole and streamed,
// as a mono or stereo sound whose reader gives no more frames than its length (a decoded one exactly as many),
// or are refused with core::Error; never a crash. The bytes are read as they come, then again with every whole
// page's checksum set: a mutated page would otherwise fail its checksum before the decoder saw it.
#include "kit/audio/OggPages.h"
#include "kit/audio/SoundSource.h"

#include "core/Error.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

namespace
{
// Reads to the end; the frames read.
std::int64_t readAll(kit::audio::SoundCursor& cursor, std::int64_t length)
{
    float left = 0, right = 0;
    std::int64_t read = 0;
    while (read <= length && cursor.next(left, right))
        ++read;
    return read;
}

// Sets the checksum of each whole page from the first up to the first byte that starts none.
void setChecksums(std::vector<std::uint8_t>& bytes)
{
    for (std::size_t at = 0; bytes.size() - at >= 27 && std::memcmp(&bytes[at], "OggS", 4) == 0;)
    {
        const std::size_t segments = bytes[at + 26];
        if (bytes.size() - at - 27 < segments)
            return;
        std::size_t size = 27 + segments;
        for (std::size_t i = 0; i < segments; ++i)
            size += bytes[at + 27 + i];
        if (bytes.size() - at < size)
            return;
        const std::uint32_t sum = kit::audio::oggPageChecksum(std::span(bytes).subspan(at, size));
        for (std::size_t i = 0; i < 4; ++i)
            bytes[at + 22 + i] = static_cast<std::uint8_t>(sum >> (8 * i));
        at += size;
    }
}

void load(std::span<const std::uint8_t> bytes)
{
    for (const bool streamed : {false, true})
    {
        std::shared_ptr<const kit::audio::SoundSource> source;
        try
        {
            source = kit::audio::SoundSource::fromOgg(bytes, "fuzz.ogg", streamed);
        }
        catch (const core::Error&)
        {
            continue;
        }
        const std::int64_t length = source->frames();
        if (source->channels() < 1 || source->channels() > 2 || source->sampleRate() < 1 || length < 0)
            std::abort();
        const auto cursor = source->openCursor();
        const std::int64_t read = readAll(*cursor, length);
        if (read > length || (!streamed && read != length) || cursor->index() != read)
            std::abort();
        // A sound played from its middle, then looped.
        cursor->seek(length / 2);
        if (readAll(*cursor, length) > length - length / 2)
            std::abort();
        cursor->seek(0);
        if (readAll(*cursor, length) > length)
            std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    load(bytes);
    std::vector<std::uint8_t> sealed(bytes.begin(), bytes.end());
    setChecksums(sealed);
    if (!std::equal(sealed.begin(), sealed.end(), bytes.begin()))
        load(sealed);
    return 0;
}
