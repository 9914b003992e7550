// Sounds heard as one piece (the layers of one music) stop on the same sample: while a group lives, a channel
// stopped reads its position as it was when the first group began, so those paused in it come back together.
// Main thread only.
#pragma once

namespace kit
{
class SoundStopGroup
{
public:
    /// Channels stopped from now until the last group ends (or the frame's end) stop as of this moment: their
    /// positions, and the passes their loops went round, are those of now, however long the main thread takes
    /// between them. What they play meanwhile is not told.
    SoundStopGroup();
    ~SoundStopGroup();

    SoundStopGroup(const SoundStopGroup&) = delete;
    SoundStopGroup& operator=(const SoundStopGroup&) = delete;
};
} // namespace kit
