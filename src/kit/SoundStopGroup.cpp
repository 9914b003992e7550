/*
 * Pairs each group's holdStops with one releaseStops, as groups cannot be copied.
 */
#include "kit/SoundStopGroup.h"

#include "kit/audio/SoundMixer.h"

namespace kit
{
SoundStopGroup::SoundStopGroup()
{
    SoundMixer::holdStops();
}

SoundStopGroup::~SoundStopGroup()
{
    SoundMixer::releaseStops();
}
} // namespace kit
