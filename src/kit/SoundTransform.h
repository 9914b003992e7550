// The volume and pan a sound channel plays with. A plain value: a channel copies it when it is given one.
#pragma once

namespace kit
{
class SoundTransform
{
public:
    /// volume from 0 (silent) up, 1 being the sound as recorded; pan from -1 (left) to 1 (right).
    explicit SoundTransform(double volumeFactor = 1, double panPosition = 0) : volume(volumeFactor), pan(panPosition) {}

    /// Gain factor; the mixer treats values below 0 (and NaN) as 0.
    double volume = 1;
    /// -1 full left, 0 centre, 1 full right; the mixer clamps to that range.
    double pan = 0;
};
} // namespace kit
