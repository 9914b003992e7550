// One playable sound: the platform's sound, the channel it plays on and its volume and pan, with what the
// platform lacks: loops that restart at a chosen point, an end time, pause and resume, a volume made of the
// master, group, own and distance factors, fades, focus pauses and recycling. The sound front end owns the
// sounds it makes; everything runs on the main thread.
#pragma once
#include "gx/GxBasic.h"

#include "core/ClassRegistry.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kit
{
class Event;
class Sound;
class SoundChannel;
class SoundTransform;
} // namespace kit
class GxObject;
class GxSoundGroup;
class GxTween;

/// What a sound is loaded from: a platform sound, a class of sounds, an asset id, or nothing usable.
using GxSoundSource = std::variant<std::monostate, std::shared_ptr<kit::Sound>, const core::ClassInfo*, std::string>;

class GxSound : public GxBasic
{
public:
    using Callback = std::function<void()>;

    /// Not yet existing: loading makes it exist, playing makes it active.
    GxSound();
    ~GxSound() override;

    /// Destroys, then restores every field but persist, group, fadeTween, pitch, length and the focus flag.
    void reset();
    /// Loads from the source and initialises; a null source (std::monostate) leaves the sound untouched.
    /// An id that is neither a SOUND nor a MUSIC asset, or a class that makes no sound, loads nothing:
    /// the sound exists but never plays.
    GxSound& loadEmbedded(const GxSoundSource& source, bool looped = false, bool autoDestroy = false,
                          Callback onComplete = nullptr);
    /// Streams the sound from a file path and initialises.
    GxSound& loadStream(const std::string& url, bool looped = false, bool autoDestroy = false,
                        Callback onComplete = nullptr);
    /// The common end of both loads.
    GxSound& init(bool looped = false, bool autoDestroy = false, Callback onComplete = nullptr);
    /// Starts playing unless already playing (or forceRestart); a paused sound resumes where it was. The end
    /// time (milliseconds) becomes endTimeMs, none meaning the natural end.
    GxSound& play(bool forceRestart = false, double startTimeMs = 0, std::optional<double> endTimeMs = std::nullopt);
    /// Stops the channel and remembers the position. Passes the mixer went round before it are still told, at
    /// the next pump.
    GxSound& pause();
    /// Plays again from the remembered position, if paused.
    GxSound& resume();
    /// An auto-destroying sound is reset; any other stops with its position back at 0. Passes not yet told are
    /// not told.
    GxSound& stop();
    /// Tweens the own volume from its current value to toVolume over durationSeconds; the sound plays on.
    GxSound& fadeOut(double durationSeconds = 1, double toVolume = 0, Callback onComplete = nullptr);
    /// Starts playing if not playing, then tweens the own volume from fromVolume to toVolume.
    GxSound& fadeIn(double durationSeconds = 1, double fromVolume = 0, double toVolume = 1,
                    Callback onComplete = nullptr);
    /// The function fades drive: set_volume.
    void volumeTween(double value);
    /// Sets the position and the target whose distance sets the volume (and, with pan, the pan). The target
    /// is not owned; it must outlive its use here or be replaced.
    GxSound& proximity(double soundX, double soundY, GxObject* target, double radius, bool pan = true);
    void setPosition(double soundX = 0, double soundY = 0);
    /// Own volume times the distance factor.
    [[nodiscard]] double getActualVolume() const;
    /// Recomputes the output volume and gives the transform to the channel.
    void updateTransform();
    /// The end of a play-through: from the channel's "soundComplete" and from update at the end time.
    void stopped(kit::Event* event = nullptr);
    /// Drops the channel (or resets the sound when destroySound).
    void cleanup(bool destroySound, bool resetPosition = true);
    /// Copies song name and artist from the stream's tags, once.
    void gotID3(kit::Event* event = nullptr);
    /// Pauses a playing sound while the window has no focus; onFocus resumes what this paused.
    void onFocusLost();
    void onFocus();

    /// Position, distance factor, amplitudes and the end time, once per update step while playing.
    void update(double elapsed) override;
    /// GxBasic kill, then the channel is dropped.
    void kill() override;
    /// Releases the channel, the sound, the callback, the transform and the running fade.
    void destroy() override;
    /// "(playing: ... | time: ... | length: ... | volume: ...)".
    [[nodiscard]] std::string toString() const override;

    [[nodiscard]] bool get_playing() const { return _channel != nullptr; }
    [[nodiscard]] double get_volume() const { return _volume; }
    /// Clamps to [0, 1]. Like every setter here it does nothing on a destroyed sound (no transform).
    double set_volume(double value);
    [[nodiscard]] double get_pitch() const { return _pitch; }
    double set_pitch(double value);
    /// The transform's pan; 0 on a destroyed sound.
    [[nodiscard]] double get_pan() const;
    double set_pan(double value);
    [[nodiscard]] double get_time() const { return _time; }
    /// Milliseconds; a playing sound jumps there, any other starts there on its next resume.
    double set_time(double value);
    [[nodiscard]] double get_length() const { return _length; }
    [[nodiscard]] GxSoundGroup* get_group() const { return _group; }
    GxSoundGroup* set_group(GxSoundGroup* value);
    /// The platform sound loaded, or nullptr.
    [[nodiscard]] const std::shared_ptr<kit::Sound>& loadedSound() const { return _sound; }

    /// True for no source at all, a null sound and a null class.
    [[nodiscard]] static bool isNullSource(const GxSoundSource& source);

    [[nodiscard]] static const core::ClassInfo& CLASS_INFO();
    [[nodiscard]] const core::ClassInfo* classInfo() const override { return &CLASS_INFO(); }

    double x = 0;
    double y = 0;
    /// Survives the sound front end's destroy without force.
    bool persist = false;
    /// Song name and artist from the stream's tags; empty without.
    std::string name;
    std::string artist;
    double amplitude = 0;
    double amplitudeLeft = 0;
    double amplitudeRight = 0;
    /// At its end, or when stopped, the sound is reset (and so destroyed) instead of only stopped.
    bool autoDestroy = false;
    /// Called at the end of every play-through, each loop included.
    Callback onComplete;
    bool looped = false;
    /// Milliseconds where a loop restarts.
    double loopTime = 0;
    /// Milliseconds where playing ends as if the sound had ended; none (or 0 and less) is the natural end.
    std::optional<double> endTime = 0;
    /// The fade started last.
    std::shared_ptr<GxTween> fadeTween;

private:
    friend class GxSoundGroup;

    /// The loop the channel was last given: the mixer goes round it by itself.
    struct MixerLoop
    {
        double startMs = 0;
        std::optional<double> endMs;
        bool operator==(const MixerLoop&) const = default;
    };

    /// The channel of an earlier pause, until the passes it went round before it are told.
    struct HeldPasses
    {
        std::shared_ptr<kit::SoundChannel> channel;
        int left = 0;
    };

    void startSound(double startTimeMs);
    /// Drops the channel; the passes it went round and nobody was told yet are told at the next pump.
    void pauseChannel();
    /// Passes of earlier pauses are not told once the sound is stopped.
    void dropHeldPasses();
    void onHeldPassComplete(kit::Event& event);
    /// Gives the channel the loop that looped, loopTime and endTime ask for, when it changed.
    void loopInMixer();
    /// Moves the sound to the group's list (out of its former group's), destroyed or not.
    void joinGroup(GxSoundGroup* value);
    void removeChannelListener();
    void startFade(double from, double to, double durationSeconds, Callback onDone);
    void cancelFade();
    void onChannelComplete(kit::Event& event);
    void onSoundTags(kit::Event& event);

    std::shared_ptr<kit::Sound> _sound;
    std::shared_ptr<kit::SoundChannel> _channel;
    std::unique_ptr<kit::SoundTransform> _transform;
    bool _paused = false;
    double _volume = 1;
    double _time = 0;
    double _length = 0;
    double _pitch = 1;
    double _volumeAdjust = 1;
    GxSoundGroup* _group = nullptr; // not owned; the setter keeps the group's list in step
    GxObject* _target = nullptr;
    double _radius = 0;
    bool _proximityPan = false;
    bool _alreadyPaused = false;
    std::optional<MixerLoop> _mixerLoop; // none: the channel plays to its end
    std::vector<HeldPasses> _heldPasses;
};
