// One playing instance of a Sound. It sends "soundComplete" on the main thread, between frames, when playback
// reaches the end, or the end of each pass while it loops; never after stop(). The operations are virtual so
// that tests can stand in a channel of their own for the mixer's.
#pragma once
#include "kit/EventDispatcher.h"
#include "kit/SoundTransform.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace kit
{
class SoundMixer;

class SoundChannel : public EventDispatcher
{
public:
    ~SoundChannel() override;

    /// Milliseconds from the start of the sound (the start offset included); after the end, where it ended.
    [[nodiscard]] virtual double get_position() const;
    /// Loudest left and right sample of the last mixed block, after volume and pan, from 0 to 1.
    [[nodiscard]] virtual double get_leftPeak() const;
    [[nodiscard]] virtual double get_rightPeak() const;
    /// Playback-rate factor; 1 plays as recorded. The mixer keeps it within 1/64 to 64.
    [[nodiscard]] virtual double get_pitch() const { return _pitch; }
    virtual double set_pitch(double value);
    /// A copy of the transform in use.
    [[nodiscard]] virtual SoundTransform get_soundTransform() const { return _transform; }
    /// Takes the transform's values; later changes to the argument do not reach the channel.
    virtual void set_soundTransform(const SoundTransform& value);
    /// Ends playback at once; no "soundComplete" follows. Stopping twice does nothing.
    virtual void stop();
    /// Ends playback at once as stop() does, its voice free for another channel, but the passes the mixer took the
    /// channel round before it, heard in full, are still told at the next pump (its end, if it reached it, is
    /// not: the position stays there, in the pass after them). Returns how many "soundComplete" are to come; a
    /// stop() before the pump drops them.
    virtual int stopKeepingPasses();
    /// From now on the mixer takes the channel round by itself, so a busy main thread is never heard as a gap:
    /// on reaching endMs (none, or 0 and less: the end of the sound) it plays on from startMs. Each pass still
    /// sends "soundComplete", and the channel plays on. A loop with nothing in it (startMs at or past its end)
    /// or a channel that has ended already is not taken round: it ends as before.
    virtual void startLooping(double startMs, std::optional<double> endMs);
    /// The channel plays to the end of the sound again and ends there.
    virtual void stopLooping();
    /// True while the channel plays and the mixer takes it round; false for stand-ins.
    [[nodiscard]] virtual bool isLooping() const { return _slot >= 0 && _looping; }

protected:
    /// A channel with nothing behind it, for stand-ins in tests: position 0, stop does nothing.
    SoundChannel() = default;

private:
    friend class SoundMixer;
    SoundChannel(int slot, std::uint64_t voiceId, const SoundTransform& transform);

    int _slot = -1;             // the mixer's voice slot, -1 when there is none (stopped, ended or stand-in)
    std::uint64_t _voiceId = 0; // tells this channel's voice from a later one in the same slot
    double _pitch = 1;
    SoundTransform _transform;
    double _endPositionMs = 0;     // the position when the voice ended or was stopped
    bool _completePending = false; // ended, "soundComplete" not yet sent
    int _passesOwed = 0;           // stopped keeping its passes: those still to be told
    int _passesDue = 0;            // passes the pump under way has still to send
    bool _looping = false;         // the mixer took the loop of the last startLooping
};
} // namespace kit
