/*
 * Turns Ogg Vorbis bytes, from a file or from memory, into a shared read-only source and hands it
 * to the mixer for playback. Both loaders and loadSource() end in take(), the one place that sets
 * the source and its tags. Until that has happened, play() returns nullptr and the length is 0. A
 * core::Error raised while loading goes to stderr and not to the caller.
 */
#include "kit/Sound.h"

#include "kit/ByteArray.h"
#include "kit/Event.h"
#include "kit/FileReader.h"
#include "kit/SoundChannel.h"
#include "kit/audio/SoundMixer.h"
#include "kit/audio/SoundSource.h"

#include "core/Error.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace kit
{
namespace
{
void reportLoadFailure(const std::string& message)
{
    std::fprintf(stderr, "kit: %s\n", message.c_str());
}
} // namespace

Sound::Sound() = default;

Sound::Sound(const URLRequest& stream, bool forcePlayAsMusic)
{
    load(stream, forcePlayAsMusic);
}

Sound::~Sound() = default;

void Sound::load(const URLRequest& stream, bool forcePlayAsMusic)
{
    try
    {
        const std::vector<std::uint8_t> bytes =
            FileReader::readAll(stream.url, FileReader::MAX_SOUND_BYTES, "sound file");
        take(audio::SoundSource::fromOgg(bytes, stream.url, forcePlayAsMusic));
    }
    catch (const core::Error& e)
    {
        reportLoadFailure(e.what());
    }
}

void Sound::loadCompressedDataFromByteArray(const ByteArray& bytes, std::size_t length, bool forcePlayAsMusic)
{
    const auto all = bytes.bytes();
    try
    {
        // The view may not be asked for more than it holds, so length is capped: 5000 asked of
        // 3000 bytes decodes 3000.
        take(audio::SoundSource::fromOgg(all.first(std::min(length, all.size())), "embedded sound", forcePlayAsMusic));
    }
    catch (const core::Error& e)
    {
        reportLoadFailure(e.what());
    }
}

void Sound::loadSource(std::shared_ptr<const audio::SoundSource> source)
{
    if (source)
        take(std::move(source));
}

// source must not be null, since it is dereferenced without a test; loadSource() filters null out
// before calling.
void Sound::take(std::shared_ptr<const audio::SoundSource> source)
{
    _source = std::move(source);
    // Read through _source, because the move above has emptied the parameter.
    _id3 = {_source->title(), _source->artist()};
    // Tags are announced like the platform's asynchronous loads: on the main thread, between frames. A sound
    // still being constructed has no owner yet, so nobody can be listening to it.
    if (_source->hasTags() && !weak_from_this().expired())
        SoundMixer::instance().queueEvent(weak_from_this(), Event::ID3);
}

std::shared_ptr<SoundChannel> Sound::play(double startTimeMs, int loops, const SoundTransform* transform)
{
    if (!_source)
        return nullptr;
    return SoundMixer::instance().play(_source, startTimeMs, loops, transform ? *transform : SoundTransform());
}

double Sound::get_length() const
{
    return _source ? _source->lengthMs() : 0.0;
}

bool Sound::isStreamed() const
{
    return _source && _source->isStreamed();
}

std::int64_t Sound::decodedSampleBytes()
{
    return audio::SoundSource::decodedBytes();
}

std::int64_t Sound::compressedBytes()
{
    return audio::SoundSource::compressedBytes();
}
} // namespace kit
