// Sounds that must be heard as one piece (layers of one music) start on the same sample: while a group lives the
// mixer holds back every channel begun, which starts with the others at the next frame. Main thread only.
#pragma once

namespace kit
{
class SoundStartGroup
{
public:
    /// Channels begun from now until the group ends (this one and every one around it) start together, however
    /// long the main thread takes between them; a stall past the mixer's own start delays them all instead.
    SoundStartGroup();
    ~SoundStartGroup();

    SoundStartGroup(const SoundStartGroup&) = delete;
    SoundStartGroup& operator=(const SoundStartGroup&) = delete;
};
} // namespace kit
