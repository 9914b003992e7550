// The immutable audio of one loaded sound, shared by the Sound and every channel playing it: either fully
// decoded samples (effects, held as 16 bits each) or the compressed Ogg Vorbis bytes that each channel decodes
// as it plays (music).
// Kit-internal: only kit .cpp files include it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct stb_vorbis;

namespace kit::audio
{
class SoundCursor;

class SoundSource
{
public:
    /// Decodes Ogg Vorbis bytes; with streamed true only the header is read and the bytes are kept.
    /// Throws core::Error "<sourceName>: <fault>" when the bytes are no Ogg Vorbis stream.
    [[nodiscard]] static std::shared_ptr<const SoundSource> fromOgg(std::span<const std::uint8_t> bytes,
                                                                    const std::string& sourceName, bool streamed);
    /// Samples already in memory, held as given: interleaved, channels 1 or 2 (tests and generated tones).
    [[nodiscard]] static std::shared_ptr<const SoundSource> fromSamples(std::vector<float> interleaved, int channels,
                                                                        int sampleRate);
    SoundSource(const SoundSource&) = delete;
    SoundSource& operator=(const SoundSource&) = delete;
    ~SoundSource();

    [[nodiscard]] int channels() const { return _channels; }
    [[nodiscard]] int sampleRate() const { return _sampleRate; }
    /// Sample frames (one sample per channel each).
    [[nodiscard]] std::int64_t frames() const { return _frames; }
    [[nodiscard]] double lengthMs() const;
    [[nodiscard]] bool isStreamed() const { return _streamed; }
    /// The stream's TITLE and ARTIST comments; empty when absent.
    [[nodiscard]] const std::string& title() const { return _title; }
    [[nodiscard]] const std::string& artist() const { return _artist; }
    [[nodiscard]] bool hasTags() const { return !_title.empty() || !_artist.empty(); }

    /// Bytes of decoded samples, and of compressed streams kept for decoding as they play, every source holds now.
    [[nodiscard]] static std::int64_t decodedBytes();
    [[nodiscard]] static std::int64_t compressedBytes();

    /// A new reader positioned at frame 0. Allocates: call it on the main thread, never in the mixer.
    [[nodiscard]] std::unique_ptr<SoundCursor> openCursor() const;

private:
    SoundSource() = default;
    // Counts what the source holds once it is made.
    void account();
    [[nodiscard]] std::int64_t heldSampleBytes() const;
    template <typename Sample> friend class PcmCursor;
    friend class StreamCursor;

    int _channels = 2;
    int _sampleRate = 44100;
    std::int64_t _frames = 0;
    bool _streamed = false;
    std::vector<float> _pcm;               // samples given in memory: interleaved
    std::vector<std::int16_t> _pcm16;      // decoded sounds: interleaved, each times _step
    float _step = 1.0f / 32767.0f;         // one unit of _pcm16: full scale, or the sound's peak above it
    std::vector<std::uint8_t> _compressed; // streamed sounds: the whole Ogg file
    std::string _sourceName;
    int _decoderBlock = 0;                 // streamed sounds: bytes of memory their decoder opened in
    std::string _title;
    std::string _artist;
};

/// Reads one source frame after another as a stereo pair. Runs on the mixer thread: it never allocates.
class SoundCursor
{
public:
    virtual ~SoundCursor() = default;
    /// The next frame as left and right (a mono frame on both); false at the end of the sound.
    virtual bool next(float& left, float& right) = 0;
    /// Moves so that the next frame read is frame (clamped to the end).
    virtual void seek(std::int64_t frame) = 0;
    /// The index of the frame that next() returns next.
    [[nodiscard]] virtual std::int64_t index() const = 0;
};
} // namespace kit::audio
