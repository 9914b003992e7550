// Sounds heard as one piece (the layers of one music) start on the same sample: while a group lives, the mixer
// does not start waiting channels by itself, so those begun in it start together at the frame's end. Main thread
// only.
#pragma once

namespace kit
{
class SoundStartGroup
{
public:
    /// Channels begun from now until the last group ends start together, with those begun earlier in the frame,
    /// however long the main thread takes between them: a stall past the mixer's own start of waiting channels
    /// (93 ms) delays them all instead of setting the later ones apart.
    SoundStartGroup();
    ~SoundStartGroup();

    SoundStartGroup(const SoundStartGroup&) = delete;
    SoundStartGroup& operator=(const SoundStartGroup&) = delete;
};
} // namespace kit
