// A loaded sound: Ogg Vorbis audio that plays on any number of channels at once. Effects are decoded whole
// when loaded; sounds played as music stay compressed and each channel decodes as it plays. The "id3" event
// (TITLE and ARTIST of the stream) arrives on the main thread between frames after a load.
#pragma once
#include "kit/EventDispatcher.h"
#include "kit/SoundTransform.h"
#include "kit/URLRequest.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace kit
{
class ByteArray;
class SoundChannel;
namespace audio
{
class SoundSource;
}

/// The tags of a loaded stream.
struct ID3Info
{
    std::string songName;
    std::string artist;
};

class Sound : public EventDispatcher
{
public:
    /// An empty sound: length 0, nothing to play until a load.
    Sound();
    /// Loads the file at once, as load() does.
    explicit Sound(const URLRequest& stream, bool forcePlayAsMusic = false);
    ~Sound() override;

    /// Reads and decodes the file (relative paths from the working directory). A file that cannot be read or
    /// decoded is reported on stderr with its path and leaves the sound empty.
    void load(const URLRequest& stream, bool forcePlayAsMusic = false);
    /// Decodes the first length bytes; a failure is reported on stderr and leaves the sound empty.
    void loadCompressedDataFromByteArray(const ByteArray& bytes, std::size_t length, bool forcePlayAsMusic = false);
    /// Audio made elsewhere (tests, generated tones); null leaves the sound empty.
    void loadSource(std::shared_ptr<const audio::SoundSource> source);

    /// Starts a new channel at startTimeMs, playing loops extra times without a gap (each from startTimeMs);
    /// nullptr when the sound is empty or every channel of the mixer is in use. Channels started in the same
    /// frame start on the same sample, unless the main thread stalls between them longer than the mixer waits
    /// for the frame's end (8 blocks, 93 ms); within a SoundStartGroup they do whatever the stall.
    [[nodiscard]] virtual std::shared_ptr<SoundChannel> play(double startTimeMs = 0, int loops = 0,
                                                             const SoundTransform* transform = nullptr);
    /// Milliseconds of audio; 0 while empty.
    [[nodiscard]] virtual double get_length() const;
    [[nodiscard]] const ID3Info& get_id3() const { return _id3; }
    /// True when the audio is decoded as it plays (loaded as music).
    [[nodiscard]] bool isStreamed() const;
    /// Bytes every loaded sound holds now: decoded samples, and compressed streams decoded as they play.
    [[nodiscard]] static std::int64_t decodedSampleBytes();
    [[nodiscard]] static std::int64_t compressedBytes();

private:
    void take(std::shared_ptr<const audio::SoundSource> source);

    std::shared_ptr<const audio::SoundSource> _source;
    ID3Info _id3;
};
} // namespace kit
