/*
 * Ties the mixer's hold on starts to a scope, released even when an exception unwinds.
 */
#include "kit/SoundStartGroup.h"

#include "kit/audio/SoundMixer.h"

namespace kit
{
SoundStartGroup::SoundStartGroup()
{
    SoundMixer::holdStarts();
}

SoundStartGroup::~SoundStartGroup()
{
    SoundMixer::releaseStarts();
}
} // namespace kit
