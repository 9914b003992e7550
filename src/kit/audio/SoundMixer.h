// The kit's mixer: up to MAX_CHANNELS voices summed into one stereo output on the audio thread. Channels begun
// during a frame start together at pumpEvents(), on the same sample, unless the main thread stalls past the
// mixer's own start of them (holdStarts() keeps them together then); loops go round sample-exact on the audio
// thread, whatever the main thread does. Channels stopped within holdStops() stop on the same sample too.
// The stage's main loop calls pumpEvents() once per frame, between frames, which delivers "soundComplete" and
// "id3" on the main thread. Kit-internal: only kit .cpp files (and kit tests) include it.
#pragma once
#include "kit/SoundTransform.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kit
{
class EventDispatcher;
class SoundChannel;
namespace audio
{
class SoundSource;
}

class SoundMixer
{
public:
    static constexpr int SAMPLE_RATE = 44100;
    static constexpr int MAX_CHANNELS = 32;
    static constexpr int BLOCK_FRAMES = 512;

    /// The one mixer; opens the audio output on first use (main thread only).
    [[nodiscard]] static SoundMixer& instance();
    /// Main thread, between frames: delivers the completions and "id3" events queued since the last call, in
    /// the order they happened, then starts every channel begun since. Does nothing before the first sound.
    static void pumpEvents();
    /// Closes the output and drops every channel without events; the next use opens the output again.
    static void shutdown();
    /// Main thread: from holdStarts() to its releaseStarts() (they nest) the mixer never starts waiting channels
    /// by itself, so channels begun in between start together at the next pump however long the thread takes
    /// between them; released after its own start was due, it starts them as its next block ends. No mixer needed.
    static void holdStarts();
    static void releaseStarts();
    /// Main thread: from holdStops() to its releaseStops() (they nest) a channel stops as of the moment the first
    /// hold began, its position and the passes it went round read as they were then, so channels stopped in
    /// between stop on the same sample however long the thread takes between them. Until the next pump, which
    /// tells those passes. No mixer needed.
    static void holdStops();
    static void releaseStops();

    SoundMixer(const SoundMixer&) = delete;
    SoundMixer& operator=(const SoundMixer&) = delete;
    ~SoundMixer();

    /// Tests: the mixer (made now if there is none) drops every channel, closes its output and mixes only when
    /// render() is called.
    static SoundMixer& useManualClock();
    /// Manual clock only: mixes frames of interleaved stereo output into out (which may be null).
    void render(float* out, std::size_t frames);
    /// "device", "dummy driver", "silent clock" or "manual clock".
    [[nodiscard]] const char* outputKind() const;

    /// A new voice, started at the next pumpEvents(); nullptr when every channel is in use.
    [[nodiscard]] std::shared_ptr<SoundChannel> play(const std::shared_ptr<const audio::SoundSource>& source,
                                                     double startMs, int loops, const SoundTransform& transform);
    /// Sends an event of that type to the target at the next pumpEvents(), unless the target is gone by then.
    void queueEvent(std::weak_ptr<EventDispatcher> target, std::string type);
    /// Voices playing or waiting to start.
    [[nodiscard]] int activeVoices() const;

private:
    friend class SoundChannel;
    struct Impl;
    explicit SoundMixer(bool openOutput);
    /// The mixer if one is open, else nullptr (channels never open one just to be asked).
    [[nodiscard]] static SoundMixer* existing();

    struct VoiceState
    {
        double positionMs = 0;
        double leftPeak = 0;
        double rightPeak = 0;
        bool found = false; // false once the voice ended or was stopped
    };
    [[nodiscard]] VoiceState query(int slot, std::uint64_t voiceId) const;
    /// Frees the voice; returns its last position (or -1 when it was gone already).
    double stop(int slot, std::uint64_t voiceId);
    /// Frees the voice and returns the passes it went round since the last pump, which that pump still tells to
    /// its channel. position is set as stop() returns it.
    int stopKeepingPasses(int slot, std::uint64_t voiceId, double& position);
    void setTransform(int slot, std::uint64_t voiceId, const SoundTransform& transform);
    void setPitch(int slot, std::uint64_t voiceId, double pitch);
    /// False when the loop is empty or the voice is gone or has ended.
    [[nodiscard]] bool setLoop(int slot, std::uint64_t voiceId, double startMs, std::optional<double> endMs);
    void clearLoop(int slot, std::uint64_t voiceId);
    void pump();

    std::unique_ptr<Impl> _impl;
};
} // namespace kit
