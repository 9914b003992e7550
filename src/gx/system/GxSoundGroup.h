// A set of sounds sharing one volume factor. A sound stands in a group's list exactly when its group is that
// group; neither owns the other (the sound front end owns both), and each forgets the other when it goes.
#pragma once
#include <vector>

class GxSound;

class GxSoundGroup
{
public:
    /// An empty group; the volume is not clamped.
    explicit GxSoundGroup(double groupVolume = 1);
    ~GxSoundGroup();
    GxSoundGroup(const GxSoundGroup&) = delete;
    GxSoundGroup& operator=(const GxSoundGroup&) = delete;

    /// Makes the sound a member (taking it out of its former group); false when it was one already.
    bool add(GxSound* sound);
    /// Takes the sound out; false when it was no member.
    bool remove(GxSound* sound);
    [[nodiscard]] double get_volume() const { return _volume; }
    /// Stores the volume and recomputes every member's output, in list order.
    double set_volume(double value);

    /// The members in the order they joined, each once. Not owned.
    std::vector<GxSound*> sounds;

private:
    friend class GxSound;
    double _volume = 1;
};
