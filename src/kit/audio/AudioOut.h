// Where mixed sound goes: SDL's audio device, SDL's dummy driver, or a silent clock of our own. One function
// decides once which of them serves; every one calls the mix function at the pace of real playback.
// Kit-internal: only kit .cpp files include it.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>

namespace kit::audio
{
/// Fills frames of interleaved stereo float samples; called on the output's own thread.
using MixFunction = std::function<void(float* out, std::size_t frames)>;

class AudioOut
{
public:
    virtual ~AudioOut() = default;
    /// "device", "dummy driver" or "silent clock".
    [[nodiscard]] virtual const char* kind() const = 0;
};

/// Opens the output at sampleRate, stereo, calling mix with blocks of blockFrames. Without a device that
/// opens it falls back to the dummy driver, then to a silent clock, and warns once on stderr.
[[nodiscard]] std::unique_ptr<AudioOut> openAudioOut(MixFunction mix, int sampleRate, int blockFrames);
} // namespace kit::audio
