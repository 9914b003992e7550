// The engine's single access point to sound, GxG::sound: the master volume and mute, one music track, the
// recycled sounds of effects and voices, two default groups, the volume keys and the focus pauses.
#pragma once
#include "gx/group/GxTypedGroup.h"
#include "gx/system/GxSound.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit
{
class Sound;
}
class GxSoundGroup;

class SoundFrontEnd
{
public:
    /// Whether any key of the list was released in this update step.
    using KeyCheck = std::function<bool(const std::vector<std::int32_t>& keyCodes)>;

    /// Volume 1, not muted, then the preferences saved in GxG::save ("volume" and "mute").
    SoundFrontEnd();
    SoundFrontEnd(const SoundFrontEnd&) = delete;
    SoundFrontEnd& operator=(const SoundFrontEnd&) = delete;

    /// Loads the source into the one music sound (stopping what it played), persistent, and plays it.
    void playMusic(const GxSoundSource& source, double musicVolume = 1, bool musicLooped = true,
                   GxSoundGroup* group = nullptr);
    /// A recycled sound loaded from the source (or streamed from url), in the group (default group when
    /// none); nullptr without source and url. An asset id that is no sound gives a sound that exists but
    /// never plays.
    std::shared_ptr<GxSound> load(const GxSoundSource& source = std::monostate(), double soundVolume = 1,
                                  bool soundLooped = false, GxSoundGroup* group = nullptr, bool autoDestroy = false,
                                  bool autoPlay = false, const std::optional<std::string>& url = std::nullopt,
                                  GxSound::Callback onComplete = nullptr);
    /// Plays the source on a recycled sound, auto-destroying by default. A source that resolves to no sound
    /// takes no sound from the list: the result is then a sound that never plays and belongs to nobody.
    std::shared_ptr<GxSound> play(const GxSoundSource& source, double soundVolume = 1, bool soundLooped = false,
                                  GxSoundGroup* group = nullptr, bool autoDestroy = true,
                                  GxSound::Callback onComplete = nullptr);
    /// Streams url on a recycled sound and plays it at once.
    std::shared_ptr<GxSound> stream(const std::string& url, double soundVolume = 1, bool soundLooped = false,
                                    GxSoundGroup* group = nullptr, bool autoDestroy = true,
                                    GxSound::Callback onComplete = nullptr);
    /// The platform's cached sound of a SOUND or MUSIC id, or nullptr.
    std::shared_ptr<kit::Sound> cache(const std::string& id);
    /// Caches every sound asset.
    void cacheAll();
    void pause();
    void resume();
    /// Destroys the music and every sound that does not persist (all of them when forced). Destroyed sounds
    /// stay in the list for recycling.
    void destroy(bool forceDestroy = false);
    /// Flips the mute, tells the volume handler, saves the preference and shows the tray.
    void toggleMuted();
    /// Unmutes, changes the master volume by amount, saves the preference and shows the tray.
    void changeVolume(double amount);
    /// Shows the game's sound tray, beeping, when there is one and the tray is enabled.
    void showSoundTray();
    /// Updates the music and the playing sounds, then handles the volume keys; once per update step.
    void update(double elapsed);
    void onFocusLost();
    void onFocus();
    /// Reads "volume" and "mute" from GxG::save.
    void loadSavedPrefs();

    [[nodiscard]] double get_volume() const { return _volume; }
    /// Clamps to [0, 1]; the volume handler hears the effective volume before it is stored.
    double set_volume(double value);

    std::shared_ptr<GxSound> music;
    bool muted = false;
    /// Told the effective master volume (0 while muted) by set_volume and toggleMuted.
    std::function<void(double)> volumeHandler;
    std::vector<std::int32_t> volumeUpKeys{187, 107};
    std::vector<std::int32_t> volumeDownKeys{189, 109};
    std::vector<std::int32_t> muteKeys{48, 96};
    bool soundTrayEnabled = true;
    std::shared_ptr<GxSoundGroup> defaultMusicGroup;
    std::shared_ptr<GxSoundGroup> defaultSoundGroup;
    /// The recycled sounds; owned here, never emptied.
    std::shared_ptr<GxTypedGroup<GxSound>> list;
    /// How the volume keys are read: GxG::keys, JUST_RELEASED.
    KeyCheck keysReleased;

private:
    [[nodiscard]] std::shared_ptr<GxSound> recycle();
    void savePrefs();

    double _volume = 1;
    std::shared_ptr<GxSound> _nothing; // what play gives for a source that is no sound
};
