/*
 * Acts as a handle on one voice of the mixer: calls carry both slot and voice id, so a voice that
 * later reuses the slot is not taken for this one. The mixer is fetched through existing() each
 * time and may be absent, so its use is guarded. Once stopped, the slot is -1 and the channel
 * answers without the mixer.
 */
#include "kit/SoundChannel.h"

#include "kit/audio/SoundMixer.h"

#include <cmath>

namespace kit
{
SoundChannel::SoundChannel(int slot, std::uint64_t voiceId, const SoundTransform& transform)
    : _slot(slot), _voiceId(voiceId), _transform(transform)
{
}

// The voice plays on without its channel object; it just has nobody to tell when it ends, nor to stop it, so it
// no longer goes round.
SoundChannel::~SoundChannel()
{
    if (SoundMixer* mixer = SoundMixer::existing(); mixer && _slot >= 0 && _looping)
        mixer->clearLoop(_slot, _voiceId);
}

double SoundChannel::get_position() const
{
    SoundMixer* mixer = SoundMixer::existing();
    if (_slot < 0 || !mixer)
        return _endPositionMs;
    const auto state = mixer->query(_slot, _voiceId);
    return state.found ? state.positionMs : _endPositionMs;
}

double SoundChannel::get_leftPeak() const
{
    SoundMixer* mixer = SoundMixer::existing();
    return _slot >= 0 && mixer ? mixer->query(_slot, _voiceId).leftPeak : 0.0;
}

double SoundChannel::get_rightPeak() const
{
    SoundMixer* mixer = SoundMixer::existing();
    return _slot >= 0 && mixer ? mixer->query(_slot, _voiceId).rightPeak : 0.0;
}

// The value is kept here as given, while the mixer limits what it plays: after 100, get_pitch()
// says 100 and the voice runs at 64.
double SoundChannel::set_pitch(double value)
{
    _pitch = value;
    if (SoundMixer* mixer = SoundMixer::existing(); mixer && _slot >= 0)
        mixer->setPitch(_slot, _voiceId, value);
    return value;
}

void SoundChannel::set_soundTransform(const SoundTransform& value)
{
    _transform = value;
    if (SoundMixer* mixer = SoundMixer::existing(); mixer && _slot >= 0)
        mixer->setTransform(_slot, _voiceId, value);
}

void SoundChannel::startLooping(double startMs, std::optional<double> endMs)
{
    SoundMixer* mixer = SoundMixer::existing();
    _looping = _slot >= 0 && mixer && mixer->setLoop(_slot, _voiceId, startMs, endMs);
}

void SoundChannel::stopLooping()
{
    _looping = false;
    if (SoundMixer* mixer = SoundMixer::existing(); mixer && _slot >= 0)
        mixer->clearLoop(_slot, _voiceId);
}

void SoundChannel::stop()
{
    // Cleared before the slot test, because a channel whose slot is already -1, say after
    // stopKeepingPasses(), can still owe events that stop() must drop.
    _completePending = false;
    _passesOwed = 0;
    if (_slot < 0)
        return;
    if (SoundMixer* mixer = SoundMixer::existing())
    {
        // A negative answer carries no position, so the last known one stands.
        const double position = mixer->stop(_slot, _voiceId);
        if (position >= 0)
            _endPositionMs = position;
    }
    _slot = -1;
}

// With 2 passes still due in the current pump and 1 more from the mixer, 3 are owed and returned;
// a second call returns 0 but leaves those 3 owed.
int SoundChannel::stopKeepingPasses()
{
    _completePending = false;
    if (_slot < 0)
        return 0;
    // Stopped by a listener during a pump, the channel still has that pump's passes to hear.
    int passes = _passesDue;
    if (SoundMixer* mixer = SoundMixer::existing())
    {
        double position = -1;
        passes += mixer->stopKeepingPasses(_slot, _voiceId, position);
        if (position >= 0)
            _endPositionMs = position;
    }
    _slot = -1;
    _passesOwed = passes;
    return passes;
}
} // namespace kit
