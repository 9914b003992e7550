// Fuzz target for the Ogg Vorbis reader and its page walk: any bytes either load, decoded whole and streamed,
// as a mono or stereo sound whose reader gives no more frames than its length (a decoded one exactly as many),
// or are refused with core::Error; never a crash.
#include "kit/audio/SoundSource.h"

#include "core/Error.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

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
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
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
    return 0;
}
