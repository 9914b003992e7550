#include "gx/system/frontEnds/SoundFrontEnd.h"

#include "gx/GxG.h"
#include "gx/GxGame.h"
#include "gx/input/GxInputStatus.h"
#include "gx/input/keyboard/GxKeyboard.h"
#include "gx/system/GxSoundGroup.h"
#include "gx/system/ui/GxSoundTray.h"
#include "gx/util/GxSave.h"

#include "kit/Assets.h"
#include "kit/BuiltInAssets.h"
#include "kit/Sound.h"
#include "kit/SoundStartGroup.h"
#include "kit/SoundStopGroup.h"

#include "core/Number.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace
{
// The volume keys act when they are released, as the keyboard saw them in this update step.
bool releasedOnKeyboard(const std::vector<std::int32_t>& keys)
{
    return GxG::keys && GxG::keys->checkKeyArrayState(keys, GxInputStatus::JUST_RELEASED);
}

// Whether loading the source would give a sound that can play.
bool resolvesToSound(const GxSoundSource& source)
{
    if (const auto* sound = std::get_if<std::shared_ptr<kit::Sound>>(&source))
        return *sound != nullptr;
    if (const auto* soundClass = std::get_if<const core::ClassInfo*>(&source))
        return *soundClass && (*soundClass)->isSubclassOf(kit::BuiltInAssets::soundClass());
    return false;
}
// A saved value read as a number: numbers as they are, true and false as 1 and 0, a text holding a number
// as that number. Null, or anything else (a damaged slot), leaves the default.
std::optional<double> savedNumber(const core::Dynamic& value)
{
    if (value.isNumber())
        return value.asFloat();
    if (value.isBool())
        return value.asBool() ? 1.0 : 0.0;
    if (value.isString())
    {
        const double parsed = core::parseFloatPrefix(value.asString());
        if (!std::isnan(parsed))
            return parsed;
    }
    return std::nullopt;
}

// A saved value read as a Boolean: Booleans as they are, a number by whether it is 0, the texts "true" and
// "false". Null, or anything else, leaves the default.
std::optional<bool> savedBool(const core::Dynamic& value)
{
    if (value.isBool())
        return value.asBool();
    if (value.isNumber())
        return value.truthy();
    if (value.isString() && (value.asString() == "true" || value.asString() == "false"))
        return value.asString() == "true";
    return std::nullopt;
}
} // namespace

SoundFrontEnd::SoundFrontEnd()
    : defaultMusicGroup(std::make_shared<GxSoundGroup>(1)), defaultSoundGroup(std::make_shared<GxSoundGroup>(1)),
      list(std::make_shared<GxTypedGroup<GxSound>>()), keysReleased(&releasedOnKeyboard),
      _nothing(std::make_shared<GxSound>())
{
    loadSavedPrefs();
}

void SoundFrontEnd::loadSavedPrefs()
{
    if (!GxG::save)
        return;
    const core::Dynamic& data = GxG::save->data;
    if (!data.isObject())
        return;
    if (const std::optional<double> volume = savedNumber(data["volume"]))
        set_volume(*volume);
    if (const std::optional<bool> mute = savedBool(data["mute"]))
        muted = *mute;
}

double SoundFrontEnd::set_volume(double value)
{
    const double clamped = std::clamp(std::isnan(value) ? 0.0 : value, 0.0, 1.0);
    if (volumeHandler)
        volumeHandler(muted ? 0.0 : clamped);
    _volume = clamped;
    return clamped;
}

void SoundFrontEnd::toggleMuted()
{
    muted = !muted;
    if (volumeHandler)
        volumeHandler(muted ? 0.0 : _volume);
    savePrefs();
    showSoundTray();
}

void SoundFrontEnd::changeVolume(double amount)
{
    muted = false;
    set_volume(_volume + amount);
    savePrefs();
    showSoundTray();
}

void SoundFrontEnd::savePrefs()
{
    // Saved at once: a change made just before the program ends is not lost with the tray's delayed save.
    if (!GxG::save || !GxG::save->isBound() || !GxG::save->data.isObject())
        return;
    GxG::save->data.set("mute", muted);
    GxG::save->data.set("volume", _volume);
    GxG::save->flush();
}

void SoundFrontEnd::showSoundTray()
{
    if (GxG::game && GxG::game->soundTray && soundTrayEnabled)
        GxG::game->soundTray->show();
}

void SoundFrontEnd::update(double elapsed)
{
    if (music && music->active)
        music->update(elapsed);
    if (list && list->active)
        list->update(elapsed);
    if (!keysReleased)
        return;
    if (keysReleased(muteKeys))
        toggleMuted();
    else if (keysReleased(volumeUpKeys))
        changeVolume(0.1);
    else if (keysReleased(volumeDownKeys))
        changeVolume(-0.1);
}

std::shared_ptr<GxSound> SoundFrontEnd::recycle()
{
    for (const auto& member : list->members)
        if (member && !member->exists)
        {
            member->revive();
            return member;
        }
    return list->add(std::make_shared<GxSound>());
}

std::shared_ptr<GxSound> SoundFrontEnd::load(const GxSoundSource& source, double soundVolume, bool soundLooped,
                                             GxSoundGroup* group, bool autoDestroy, bool autoPlay,
                                             const std::optional<std::string>& url, GxSound::Callback onComplete)
{
    const bool hasSource = !GxSound::isNullSource(source);
    if (!hasSource && !url)
        return nullptr;
    const std::shared_ptr<GxSound> sound = recycle();
    if (hasSource)
        sound->loadEmbedded(source, soundLooped, autoDestroy, std::move(onComplete));
    else
        sound->loadStream(*url, soundLooped, autoDestroy, std::move(onComplete));
    sound->set_volume(soundVolume);
    if (autoPlay)
        sound->play();
    sound->set_group(group ? group : defaultSoundGroup.get());
    return sound;
}

std::shared_ptr<GxSound> SoundFrontEnd::play(const GxSoundSource& source, double soundVolume, bool soundLooped,
                                             GxSoundGroup* group, bool autoDestroy, GxSound::Callback onComplete)
{
    GxSoundSource resolved = source;
    if (const auto* id = std::get_if<std::string>(&source))
        resolved = cache(*id);
    // Reviving a list member for a source that plays nothing would keep it taken until the next state switch.
    if (!resolvesToSound(resolved))
        return _nothing;
    const std::shared_ptr<GxSound> sound = recycle();
    sound->loadEmbedded(resolved, soundLooped, autoDestroy, std::move(onComplete));
    sound->set_volume(soundVolume);
    sound->set_group(group ? group : defaultSoundGroup.get());
    sound->play();
    return sound;
}

std::shared_ptr<GxSound> SoundFrontEnd::stream(const std::string& url, double soundVolume, bool soundLooped,
                                               GxSoundGroup* group, bool autoDestroy, GxSound::Callback onComplete)
{
    return load(std::monostate(), soundVolume, soundLooped, group, autoDestroy, true, url, std::move(onComplete));
}

void SoundFrontEnd::playMusic(const GxSoundSource& source, double musicVolume, bool musicLooped, GxSoundGroup* group)
{
    if (!music)
        music = std::make_shared<GxSound>();
    else if (music->active)
        music->stop();
    music->loadEmbedded(source, musicLooped, false, nullptr);
    music->set_volume(musicVolume);
    music->persist = true;
    music->set_group(group ? group : defaultMusicGroup.get());
    music->play();
}

std::shared_ptr<kit::Sound> SoundFrontEnd::cache(const std::string& id)
{
    if (kit::Assets::exists(id, kit::AssetType::SOUND) || kit::Assets::exists(id, kit::AssetType::MUSIC))
        return kit::Assets::getSound(id, true);
    return nullptr;
}

void SoundFrontEnd::cacheAll()
{
    for (const std::string& id : kit::Assets::list(kit::AssetType::SOUND))
        (void)cache(id);
}

// Sounds paused together stop, and resume, on one sample: layers of one music begun together stay together
// however long the main thread takes between two of them.
void SoundFrontEnd::pause()
{
    const kit::SoundStopGroup together;
    if (music && music->exists && music->active)
        music->pause();
    for (const auto& member : list->members)
        if (member && member->exists && member->active)
            member->pause();
}

void SoundFrontEnd::resume()
{
    const kit::SoundStartGroup together;
    if (music && music->exists)
        music->resume();
    for (const auto& member : list->members)
        if (member && member->exists)
            member->resume();
}

void SoundFrontEnd::onFocusLost()
{
    const kit::SoundStopGroup together;
    if (music)
        music->onFocusLost();
    for (const auto& member : list->members)
        if (member)
            member->onFocusLost();
}

void SoundFrontEnd::onFocus()
{
    const kit::SoundStartGroup together;
    if (music)
        music->onFocus();
    for (const auto& member : list->members)
        if (member)
            member->onFocus();
}

void SoundFrontEnd::destroy(bool forceDestroy)
{
    if (music && (forceDestroy || !music->persist))
    {
        music->destroy();
        music = nullptr;
    }
    for (const auto& member : list->members)
        if (member && (forceDestroy || !member->persist))
            member->destroy();
}
