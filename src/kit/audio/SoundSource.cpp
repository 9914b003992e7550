#include "kit/audio/SoundSource.h"

#include "kit/audio/OggPages.h"

#include "core/Error.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>
#include <string_view>

// The decoder is compiled here, with the reader that walks its input first, so that the fuzz build can give
// both its coverage hooks, and with a check of its own for a damaged codebook (cmake/StbImageChecks.cmake).
// Memory only: no files, no push API, no integer samples.
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#define STB_VORBIS_NO_INTEGER_CONVERSION
namespace
{
// The decoder's only power: a codebook's count of lookup values, which compares it with the entries (under
// 2^24) after casting it to int, undefined past INT_MAX for a codebook of many dimensions. Clamped there, every
// comparison comes out as the exact power's would.
double lookupPower(double base, int exponent)
{
    return std::min(std::pow(base, exponent), static_cast<double>(INT_MAX));
}
} // namespace
#define pow(base, exponent) lookupPower(base, exponent)
#include <stb_vorbis_checked.h>
#undef pow

namespace kit::audio
{
namespace
{
std::atomic<std::int64_t> decodedHeld{0};
std::atomic<std::int64_t> compressedHeld{0};

// An open decoder in a block of memory of its own. Left to allocate for itself, the decoder loses what it has
// allocated when a damaged setup header makes it give up; given a block, it allocates nothing else, and the
// block goes with the decoder whatever became of it.
struct Vorbis
{
    std::unique_ptr<char[]> memory;
    int block = 0; // bytes of memory
    stb_vorbis* handle = nullptr;
    Vorbis() = default;
    Vorbis(const Vorbis&) = delete;
    Vorbis& operator=(const Vorbis&) = delete;
    ~Vorbis()
    {
        if (handle != nullptr)
            stb_vorbis_close(handle);
    }
};
using VorbisPtr = std::unique_ptr<Vorbis>;

// Every sound the game ships opens in the first block (about 200 KiB each); a stream asking for more is given
// four times as much, up to a bound no sound needs.
constexpr int FIRST_DECODER_BLOCK = 256 << 10;
constexpr int LARGEST_DECODER_BLOCK = 64 << 20;
constexpr unsigned int MAX_SAMPLE_RATE = 192000;

[[noreturn]] void throwNeedsMore(const std::string& sourceName)
{
    throw core::Error(sourceName + ": the Ogg Vorbis stream needs more than " +
                      std::to_string(LARGEST_DECODER_BLOCK >> 20) + " MiB to decode");
}

// The first block to try: one the comment header's strings and their list surely fit in, with the decoder's own
// state, since the decoder reads a list it has no room for as though it were there. Each string takes at most
// its bytes and 8 more, its place in the list 8, and each comes with a length of 4 bytes in the header.
int firstDecoderBlock(std::size_t commentHeaderBytes, const std::string& sourceName)
{
    const std::size_t need = 5 * commentHeaderBytes + (64 << 10);
    int block = FIRST_DECODER_BLOCK;
    while (static_cast<std::size_t>(block) < need)
    {
        if (block >= LARGEST_DECODER_BLOCK)
            throwNeedsMore(sourceName);
        block *= 4;
    }
    return block;
}

VorbisPtr openVorbis(std::span<const std::uint8_t> bytes, const std::string& sourceName, int firstBlock)
{
    if (bytes.size() > static_cast<std::size_t>(INT_MAX))
        throw core::Error(sourceName + ": sound file too large");
    for (int block = firstBlock;; block *= 4)
    {
        auto vorbis = std::make_unique<Vorbis>();
        vorbis->memory = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(block));
        vorbis->block = block;
        stb_vorbis_alloc alloc{vorbis->memory.get(), block};
        int error = 0;
        vorbis->handle = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, &alloc);
        if (vorbis->handle != nullptr)
            return vorbis;
        if (error != VORBIS_outofmem)
            throw core::Error(sourceName + ": not an Ogg Vorbis stream (decoder error " + std::to_string(error) + ")");
        if (block >= LARGEST_DECODER_BLOCK)
            throwNeedsMore(sourceName);
    }
}

// The last page's length no shorter than the page before it and no longer than its packets can add (at most
// maxFrameSize sample frames each).
void checkLength(const OggLastPage& last, const std::string& sourceName, int maxFrameSize)
{
    if (last.granule < last.earlier || last.granule - last.earlier > last.packets * maxFrameSize)
        throw core::Error(sourceName + ": the last page of the sound file claims a length of " +
                          std::to_string(last.granule) + " sample frames, which its " + std::to_string(last.packets) +
                          " packets after frame " + std::to_string(last.earlier) + " cannot make");
}

// The value of "KEY=value" when the comment's key matches, ignoring case as Vorbis comments do.
bool commentValue(std::string_view comment, std::string_view key, std::string& value)
{
    if (comment.size() <= key.size() || comment[key.size()] != '=')
        return false;
    for (std::size_t i = 0; i < key.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(comment[i])) != key[i])
            return false;
    value = std::string(comment.substr(key.size() + 1));
    return true;
}
} // namespace

// Reads held samples: floats as they are, 16-bit samples times their step.
template <typename Sample> class PcmCursor final : public SoundCursor
{
public:
    PcmCursor(const SoundSource& source, const std::vector<Sample>& samples, float step)
        : _source(source), _samples(samples), _step(step)
    {
    }

    bool next(float& left, float& right) override
    {
        if (_index >= _source._frames)
            return false;
        const auto at = static_cast<std::size_t>(_index) * static_cast<std::size_t>(_source._channels);
        left = static_cast<float>(_samples[at]) * _step;
        right = _source._channels > 1 ? static_cast<float>(_samples[at + 1]) * _step : left;
        ++_index;
        return true;
    }
    void seek(std::int64_t frame) override { _index = std::clamp<std::int64_t>(frame, 0, _source._frames); }
    [[nodiscard]] std::int64_t index() const override { return _index; }

private:
    const SoundSource& _source; // kept alive by the voice that owns this cursor
    const std::vector<Sample>& _samples;
    float _step;
    std::int64_t _index = 0;
};

class StreamCursor final : public SoundCursor
{
public:
    explicit StreamCursor(const SoundSource& source)
        : _source(source), _vorbis(openVorbis(source._compressed, source._sourceName, source._decoderBlock))
    {
        _buffer.resize(CHUNK_FRAMES * static_cast<std::size_t>(source._channels));
    }

    bool next(float& left, float& right) override
    {
        // A last page may give a length short of what the packets before it make: the sound ends there all the
        // same, as its length says.
        if (_index >= _source._frames || (_read == _filled && !refill()))
            return false;
        const auto at = _read * static_cast<std::size_t>(_source._channels);
        left = _buffer[at];
        right = _source._channels > 1 ? _buffer[at + 1] : left;
        ++_read;
        ++_index;
        return true;
    }

    void seek(std::int64_t frame) override
    {
        frame = std::clamp<std::int64_t>(frame, 0, _source._frames);
        if (frame == 0)
            stb_vorbis_seek_start(_vorbis->handle);
        else
            stb_vorbis_seek(_vorbis->handle, static_cast<unsigned int>(frame));
        _index = frame;
        _read = _filled = 0;
    }

    [[nodiscard]] std::int64_t index() const override { return _index; }

private:
    static constexpr std::size_t CHUNK_FRAMES = 1024;

    bool refill()
    {
        if (_index >= _source._frames)
            return false;
        const int got = stb_vorbis_get_samples_float_interleaved(_vorbis->handle, _source._channels, _buffer.data(),
                                                                 static_cast<int>(_buffer.size()));
        _read = 0;
        _filled = got > 0 ? static_cast<std::size_t>(got) : 0;
        return _filled > 0;
    }

    const SoundSource& _source; // kept alive by the voice that owns this cursor
    VorbisPtr _vorbis;
    std::vector<float> _buffer; // one decoded chunk, interleaved
    std::size_t _read = 0;
    std::size_t _filled = 0;
    std::int64_t _index = 0;
};

SoundSource::~SoundSource()
{
    decodedHeld.fetch_sub(heldSampleBytes(), std::memory_order_relaxed);
    compressedHeld.fetch_sub(static_cast<std::int64_t>(_compressed.size()), std::memory_order_relaxed);
}

std::int64_t SoundSource::heldSampleBytes() const
{
    return static_cast<std::int64_t>(_pcm.size() * sizeof(_pcm[0]) + _pcm16.size() * sizeof(_pcm16[0]));
}

void SoundSource::account()
{
    decodedHeld.fetch_add(heldSampleBytes(), std::memory_order_relaxed);
    compressedHeld.fetch_add(static_cast<std::int64_t>(_compressed.size()), std::memory_order_relaxed);
}

std::int64_t SoundSource::decodedBytes()
{
    return decodedHeld.load(std::memory_order_relaxed);
}

std::int64_t SoundSource::compressedBytes()
{
    return compressedHeld.load(std::memory_order_relaxed);
}

std::shared_ptr<const SoundSource> SoundSource::fromOgg(std::span<const std::uint8_t> bytes,
                                                        const std::string& sourceName, bool streamed)
{
    const OggLastPage last = walkOggPages(bytes, sourceName);
    VorbisPtr vorbis =
        openVorbis(bytes, sourceName, firstDecoderBlock(checkOggCommentHeader(bytes, sourceName), sourceName));
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis->handle);
    if (info.channels < 1 || info.sample_rate < 1)
        throw core::Error(sourceName + ": Ogg Vorbis stream without channels");
    // The header's rate is any 32 bits; past the highest rate sound is recorded at, the mixer would step through
    // tens of thousands of frames for each one it plays, and past INT_MAX backwards.
    if (info.sample_rate > MAX_SAMPLE_RATE)
        throw core::Error(sourceName + ": the Ogg Vorbis stream's sample rate of " + std::to_string(info.sample_rate) +
                          " Hz is over the " + std::to_string(MAX_SAMPLE_RATE) + " Hz a sound may have");
    checkLength(last, sourceName, info.max_frame_size);

    std::shared_ptr<SoundSource> source(new SoundSource());
    source->_sourceName = sourceName;
    source->_decoderBlock = vorbis->block;
    source->_channels = std::min(info.channels, 2);
    source->_sampleRate = static_cast<int>(info.sample_rate);
    const stb_vorbis_comment comments = stb_vorbis_get_comment(vorbis->handle);
    for (int i = 0; i < comments.comment_list_length; ++i)
    {
        const std::string_view comment(comments.comment_list[i]);
        if (!commentValue(comment, "TITLE", source->_title))
            (void)commentValue(comment, "ARTIST", source->_artist);
    }

    if (streamed)
    {
        // Only stereo or mono streams can be read frame by frame with the source's own channel count.
        if (info.channels > 2)
            throw core::Error(sourceName + ": streamed sounds must be mono or stereo");
        source->_streamed = true;
        source->_frames = static_cast<std::int64_t>(stb_vorbis_stream_length_in_samples(vorbis->handle));
        source->_compressed.assign(bytes.begin(), bytes.end());
        source->account();
        return source;
    }

    // Decode into a local vector first, so a failure leaves nothing half made.
    std::vector<float> pcm;
    const auto channels = static_cast<std::size_t>(source->_channels);
    std::array<float, 4096> chunk{};
    for (;;)
    {
        const int got = stb_vorbis_get_samples_float_interleaved(vorbis->handle, source->_channels, chunk.data(),
                                                                 static_cast<int>(chunk.size()));
        if (got <= 0)
            break;
        pcm.insert(pcm.end(), chunk.begin(),
                   chunk.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(got) * channels));
    }
    source->_frames = static_cast<std::int64_t>(pcm.size() / channels);
    // Held as 16 bits a sample, half the floats' memory, in steps of full scale / 32767, or of the sound's own
    // peak where decoding overshoots full scale (a loud square wave does), so nothing is clipped: every sample
    // is within half a step (-96 dB of full scale) of its decoded value.
    float peak = 1.0f;
    for (const float x : pcm)
        peak = std::max(peak, std::abs(x));
    source->_step = peak / 32767.0f;
    source->_pcm16.resize(pcm.size());
    std::transform(pcm.begin(), pcm.end(), source->_pcm16.begin(),
                   [step = source->_step](float x) { return static_cast<std::int16_t>(std::lround(x / step)); });
    source->account();
    return source;
}

std::shared_ptr<const SoundSource> SoundSource::fromSamples(std::vector<float> interleaved, int channels,
                                                            int sampleRate)
{
    std::shared_ptr<SoundSource> source(new SoundSource());
    source->_channels = std::clamp(channels, 1, 2);
    source->_sampleRate = std::max(sampleRate, 1);
    source->_frames = static_cast<std::int64_t>(interleaved.size() / static_cast<std::size_t>(source->_channels));
    source->_pcm = std::move(interleaved);
    source->_sourceName = "samples";
    source->account();
    return source;
}

double SoundSource::lengthMs() const
{
    return static_cast<double>(_frames) * 1000.0 / static_cast<double>(_sampleRate);
}

std::unique_ptr<SoundCursor> SoundSource::openCursor() const
{
    if (_streamed)
        return std::make_unique<StreamCursor>(*this);
    if (_pcm16.empty())
        return std::make_unique<PcmCursor<float>>(*this, _pcm, 1.0f);
    return std::make_unique<PcmCursor<std::int16_t>>(*this, _pcm16, _step);
}
} // namespace kit::audio
