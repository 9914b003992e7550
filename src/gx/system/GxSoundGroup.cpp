/*
 * Keeps the list of member sounds and the volume they share. Both add and remove only check
 * membership here and leave the change to the sound's joinGroup, while a new volume makes each
 * member recompute its output.
 */
#include "gx/system/GxSoundGroup.h"

#include "gx/system/GxSound.h"

#include <algorithm>

GxSoundGroup::GxSoundGroup(double groupVolume)
{
    set_volume(groupVolume);
}

GxSoundGroup::~GxSoundGroup()
{
    for (GxSound* sound : sounds)
        sound->_group = nullptr;
}

bool GxSoundGroup::add(GxSound* sound)
{
    if (!sound || std::find(sounds.begin(), sounds.end(), sound) != sounds.end())
        return false;
    sound->joinGroup(this);
    return true;
}

bool GxSoundGroup::remove(GxSound* sound)
{
    if (!sound || std::find(sounds.begin(), sounds.end(), sound) == sounds.end())
        return false;
    sound->joinGroup(nullptr);
    return true;
}

double GxSoundGroup::set_volume(double value)
{
    _volume = value;
    for (GxSound* sound : sounds)
        sound->updateTransform();
    return value;
}
