/*
 * Keeps one sound running across a changing series of channels, each started at a chosen position
 * and thrown away on pause, stop or seek. play, resume, set_time and the restart in stopped all go
 * through startSound, while cleanup is the common way down. A load must come before play, because
 * init is what makes the sound exist. While a channel plays, update reads its position, recomputes
 * the volume and ends the pass at the end time. The transform doubles as the sign of life: destroy
 * drops it, and several setters then do nothing until reset makes a new one.
 */
#include "gx/system/GxSound.h"

#include "gx/GxG.h"
#include "gx/GxObject.h"
#include "gx/system/GxSoundGroup.h"
#include "gx/system/frontEnds/SoundFrontEnd.h"
#include "gx/tweens/GxTween.h"
#include "gx/tweens/misc/NumTween.h"
#include "gx/util/GxStringUtil.h"
#include "gx/util/LabelValuePair.h"

#include "kit/Assets.h"
#include "kit/BuiltInAssets.h"
#include "kit/Event.h"
#include "kit/Sound.h"
#include "kit/SoundChannel.h"
#include "kit/SoundTransform.h"

#include <algorithm>
#include <cmath>

namespace
{
using ChannelListener = core::Delegate<void(kit::Event&)>;
} // namespace

// A string is never null here, so an unknown id passes this test: loadEmbedded then clears the
// sound and leaves it without anything to play.
bool GxSound::isNullSource(const GxSoundSource& source)
{
    if (std::holds_alternative<std::monostate>(source))
        return true;
    if (const auto* sound = std::get_if<std::shared_ptr<kit::Sound>>(&source))
        return *sound == nullptr;
    if (const auto* soundClass = std::get_if<const core::ClassInfo*>(&source))
        return *soundClass == nullptr;
    return false;
}

GxSound::GxSound() : GxBasic()
{
    reset();
}

GxSound::~GxSound()
{
    // The fade goes first, since its tween calls back through a raw pointer to this sound. The
    // held channels and the current one lose their listeners for the same reason.
    cancelFade();
    dropHeldPasses();
    removeChannelListener();
    if (_channel)
        _channel->stop();
    if (_sound)
        _sound->removeEventListener(kit::Event::ID3, ChannelListener::bind(this, &GxSound::onSoundTags));
    // The group must not keep a pointer to memory that is gone.
    if (_group)
    {
        auto& members = _group->sounds;
        members.erase(std::remove(members.begin(), members.end(), this), members.end());
    }
}

const core::ClassInfo& GxSound::CLASS_INFO()
{
    static const core::ClassInfo info = core::makeClassInfo<GxSound>("gx.system.GxSound", &GxBasic::CLASS_INFO());
    return info;
}

// destroy runs first, so the defaults below are written over an emptied sound. The sound does not
// exist afterwards; init has to set that again before play does anything.
void GxSound::reset()
{
    destroy();
    _time = 0;
    _paused = false;
    x = 0;
    y = 0;
    _volume = 1;
    _volumeAdjust = 1;
    looped = false;
    loopTime = 0;
    endTime = 0;
    _proximityPan = false;
    _radius = 0;
    _target = nullptr;
    set_visible(false);
    autoDestroy = false;
    amplitudeRight = 0;
    amplitudeLeft = 0;
    amplitude = 0;
    if (!_transform)
        _transform = std::make_unique<kit::SoundTransform>(1, 0);
    _transform->pan = 0;
}

void GxSound::destroy()
{
    // Held passes are dropped before anything else, so none of them can call onComplete on a
    // destroyed sound.
    dropHeldPasses();
    _transform.reset();
    set_exists(false);
    set_active(false);
    _target = nullptr;
    name.clear();
    artist.clear();
    if (_channel)
    {
        removeChannelListener();
        _channel->stop();
        _channel = nullptr;
    }
    if (_sound)
    {
        _sound->removeEventListener(kit::Event::ID3, ChannelListener::bind(this, &GxSound::onSoundTags));
        _sound = nullptr;
    }
    onComplete = nullptr;
    // A fade left running would drive whatever this sound is recycled into next.
    cancelFade();
    GxBasic::destroy();
}

// With destroySound the sound is reset and resetPosition no longer matters. Otherwise the loaded
// sound, the settings and the callback stay, so it can be played again without loading.
void GxSound::cleanup(bool destroySound, bool resetPosition)
{
    if (destroySound)
    {
        reset();
        return;
    }
    if (_channel)
    {
        removeChannelListener();
        _channel->stop();
        _channel = nullptr;
    }
    // Runs without a channel too: pause has already taken it away and needs just this part, with
    // _time and _paused left as they are.
    set_active(false);
    if (resetPosition)
    {
        // Stopped, the sound hears nothing more of passes gone round before a pause.
        dropHeldPasses();
        _time = 0;
        _paused = false;
    }
}

GxSound& GxSound::loadEmbedded(const GxSoundSource& source, bool soundLooped, bool soundAutoDestroy,
                               Callback soundOnComplete)
{
    if (isNullSource(source))
        return *this;
    // Clears the former sound and its callback before the new one is stored. The arguments of this
    // call survive it, because soundOnComplete is a separate copy that init stores afterwards.
    cleanup(true);
    if (const auto* sound = std::get_if<std::shared_ptr<kit::Sound>>(&source))
        _sound = *sound;
    else if (const auto* soundClass = std::get_if<const core::ClassInfo*>(&source))
    {
        if (*soundClass && (*soundClass)->isSubclassOf(kit::BuiltInAssets::soundClass()))
            _sound = (*soundClass)->createAs<kit::Sound>();
    }
    else if (const auto* id = std::get_if<std::string>(&source))
    {
        if (kit::Assets::exists(*id, kit::AssetType::SOUND) || kit::Assets::exists(*id, kit::AssetType::MUSIC))
            _sound = kit::Assets::getSound(*id, true);
    }
    return init(soundLooped, soundAutoDestroy, std::move(soundOnComplete));
}

GxSound& GxSound::loadStream(const std::string& url, bool soundLooped, bool soundAutoDestroy, Callback soundOnComplete)
{
    cleanup(true);
    _sound = std::make_shared<kit::Sound>();
    // The listener is added before load starts, so tags that arrive early in the stream are not
    // missed.
    _sound->addEventListener(kit::Event::ID3, ChannelListener::bind(this, &GxSound::onSoundTags));
    _sound->load(kit::URLRequest(url), true);
    return init(soundLooped, soundAutoDestroy, std::move(soundOnComplete));
}

GxSound& GxSound::init(bool soundLooped, bool soundAutoDestroy, Callback soundOnComplete)
{
    looped = soundLooped;
    autoDestroy = soundAutoDestroy;
    updateTransform();
    set_exists(true);
    onComplete = std::move(soundOnComplete);
    // Read once, at loading. The length is not refreshed later in this code, so for a stream it
    // stays what was known at this moment.
    _length = _sound ? _sound->get_length() : 0;
    endTime = _length;
    return *this;
}

void GxSound::gotID3(kit::Event*)
{
    if (!_sound)
        return;
    name = _sound->get_id3().songName;
    artist = _sound->get_id3().artist;
    _sound->removeEventListener(kit::Event::ID3, ChannelListener::bind(this, &GxSound::onSoundTags));
}

GxSound& GxSound::play(bool forceRestart, double startTimeMs, std::optional<double> endTimeMs)
{
    if (!exists)
        return *this;
    // A forced restart also clears _paused, so startTimeMs is used as given. Without force, a
    // sound that is already playing is left alone, and its end time with it.
    if (forceRestart)
        cleanup(false, true);
    else if (_channel)
        return *this;
    // A paused sound ignores the start time passed in: paused at 1200, play(false, 300) goes on
    // from 1200.
    if (_paused)
        startTimeMs = _time;
    startSound(startTimeMs);
    endTime = endTimeMs;
    // startSound has already given the channel a loop, but with the former endTime. This second
    // call passes on the new one when it differs.
    loopInMixer();
    return *this;
}

void GxSound::startSound(double startTimeMs)
{
    if (!_sound)
        return;
    _time = startTimeMs;
    _paused = false;
    // Played with no repeats of its own; looping is set up separately by loopInMixer.
    _channel = _sound->play(_time, 0, _transform.get());
    if (_channel)
    {
        _channel->set_pitch(_pitch);
        _channel->addEventListener(kit::Event::SOUND_COMPLETE,
                                   ChannelListener::bind(this, &GxSound::onChannelComplete));
        set_active(true);
        // A new channel has no loop yet. Without forgetting the last one given, loopInMixer would
        // find nothing changed and the new channel would play to its end just once.
        _mixerLoop.reset();
        loopInMixer();
    }
    else
    {
        // No channel was given, so the sound stops existing, and play returns early until a load
        // makes it exist again.
        set_exists(false);
        set_active(false);
    }
}

GxSound& GxSound::pause()
{
    if (!_channel)
        return *this;
    pauseChannel();
    _paused = true;
    // The channel is already gone here, so this merely makes the sound inactive. Passing false
    // keeps the position and the held passes.
    cleanup(false, false);
    return *this;
}

void GxSound::pauseChannel()
{
    removeChannelListener();
    // Stopped before the position is read: a pass the mixer goes round in between would be told, and then
    // played again from the position read before it.
    const int passes = _channel->stopKeepingPasses();
    _time = _channel->get_position();
    // The held entry keeps the channel alive after _channel is cleared. With 2 untold passes, left
    // starts at 2 and the entry goes away at the second completion event.
    if (passes > 0)
    {
        _channel->addEventListener(kit::Event::SOUND_COMPLETE,
                                   ChannelListener::bind(this, &GxSound::onHeldPassComplete));
        _heldPasses.push_back({_channel, passes});
    }
    _channel = nullptr;
}

void GxSound::dropHeldPasses()
{
    for (const HeldPasses& held : _heldPasses)
    {
        held.channel->removeEventListener(kit::Event::SOUND_COMPLETE,
                                          ChannelListener::bind(this, &GxSound::onHeldPassComplete));
        held.channel->stop();
    }
    _heldPasses.clear();
}

void GxSound::onHeldPassComplete(kit::Event& event)
{
    // Several pauses in a row can each leave a channel waiting, so the event's target tells which
    // entry it belongs to.
    const auto held = std::find_if(_heldPasses.begin(), _heldPasses.end(),
                                   [&event](const HeldPasses& h) { return h.channel.get() == event.target(); });
    if (held == _heldPasses.end())
        return;
    if (--held->left <= 0)
    {
        held->channel->removeEventListener(kit::Event::SOUND_COMPLETE,
                                           ChannelListener::bind(this, &GxSound::onHeldPassComplete));
        // Erased before the callback runs: the callback may stop or destroy the sound, which
        // clears the whole list and would leave the iterator dangling.
        _heldPasses.erase(held);
    }
    // The pass was heard in full before the pause; the sound stays where the pause, or a resume since, left it.
    if (onComplete)
    {
        const Callback callback = onComplete;
        callback();
    }
    // Ended by the callback (or while paused): that pass was the last, as at the end of any pass.
    if (!looped && exists)
        cleanup(autoDestroy, true);
}

GxSound& GxSound::resume()
{
    // Unlike play, this leaves endTime as it was, so a sound given an end time still stops there
    // after a pause.
    if (_paused)
        startSound(_time);
    return *this;
}

GxSound& GxSound::stop()
{
    cleanup(autoDestroy, true);
    return *this;
}

void GxSound::stopped(kit::Event*)
{
    // Remembered so that, after the callback, the channel that finished this pass can be told from
    // one the callback started.
    const std::shared_ptr<kit::SoundChannel> pass = _channel;
    if (onComplete)
    {
        // A copy: the callback may reset the sound, which clears the field.
        const Callback callback = onComplete;
        callback();
    }
    // Read after the callback, so a callback that clears looped makes the pass just ended the last
    // one.
    if (looped)
    {
        // The mixer went round already, at loopTime: the sound plays on without a gap. A callback that stopped
        // or restarted the channel still gets the restart at loopTime below.
        if (_channel && _channel == pass && _channel->isLooping())
        {
            _time = _channel->get_position();
            return;
        }
        cleanup(false, true);
        // A sound that the callback killed or destroyed must not start again, hence the check of
        // exists.
        if (exists && !_channel)
        {
            const std::optional<double> keptEndTime = endTime;
            startSound(_paused ? _time : loopTime);
            endTime = keptEndTime;
        }
        return;
    }
    cleanup(autoDestroy, true);
}

void GxSound::update(double)
{
    if (!_channel)
        return;
    // looped, loopTime and endTime are fields the game may change at any time.
    loopInMixer();
    _time = _channel->get_position();

    double factor = 1;
    if (_target)
    {
        // The distance is measured as a share of the radius, and the volume falls off linearly.
        // With the sound at (0, 0), the target at (30, 40) and a radius of 100, distance is 0.5,
        // factor is 0.5 and the pan is -0.3. At the radius and beyond, the factor is 0.
        const double dx = _target->x - x;
        const double dy = _target->y - y;
        const double distance = std::clamp(std::sqrt(dx * dx + dy * dy) / _radius, 0.0, 1.0);
        if (_proximityPan)
            set_pan(std::clamp((x - _target->x) / _radius, -1.0, 1.0));
        factor = 1 - distance;
    }
    _volumeAdjust = factor;
    // Must follow the pan and factor above, because this call is what hands both to the channel.
    updateTransform();

    const double out = _transform ? _transform->volume : 0;
    if (out > 0)
    {
        // Dividing by the output volume gives the loudness of the material itself: a peak of 0.2
        // at volume 0.5 gives 0.4. At volume 0 there is nothing to divide by, so the amplitudes
        // become 0.
        amplitudeLeft = _channel->get_leftPeak() / out;
        amplitudeRight = _channel->get_rightPeak() / out;
        amplitude = (amplitudeLeft + amplitudeRight) * 0.5;
    }
    else
    {
        amplitudeLeft = amplitudeRight = amplitude = 0;
    }

    // An end time of 0 or less would stop a sound the moment it starts: it means the natural end. A loop the
    // mixer takes round ends its passes there itself.
    if (endTime && *endTime > 0 && _time >= *endTime && !_channel->isLooping())
        stopped();
}

// Cheap enough for each update step: the channel is called just when the wanted loop differs from
// the one last given. A change of loopTime or endTime on a looped sound therefore reaches a
// running channel at the next update.
void GxSound::loopInMixer()
{
    if (!_channel)
        return;
    std::optional<MixerLoop> wanted;
    if (looped)
        wanted = MixerLoop{loopTime, endTime};
    if (wanted == _mixerLoop)
        return;
    _mixerLoop = wanted;
    if (wanted)
        _channel->startLooping(wanted->startMs, wanted->endMs);
    else
        _channel->stopLooping();
}

void GxSound::updateTransform()
{
    if (!_transform)
        return;
    const SoundFrontEnd* front = GxG::sound.get();
    const double master = front ? (front->muted ? 0.0 : 1.0) * front->get_volume() : 1.0;
    // The factors multiply: master 0.5, group 0.8, own 0.5 and distance 0.5 give 0.1. A muted
    // front end makes it 0 without touching the other factors, so unmuting restores the former
    // level.
    _transform->volume = master * (_group ? _group->get_volume() : 1.0) * _volume * _volumeAdjust;
    if (_channel)
        _channel->set_soundTransform(*_transform);
}

double GxSound::getActualVolume() const
{
    return _volume * _volumeAdjust;
}

double GxSound::set_volume(double value)
{
    if (!_transform)
        return _volume;
    // NaN is turned into 0 first, because clamp would let it through and it would spread into the
    // output volume. A value of 1.5 becomes 1.
    _volume = std::clamp(std::isnan(value) ? 0.0 : value, 0.0, 1.0);
    updateTransform();
    return _volume;
}

void GxSound::volumeTween(double value)
{
    set_volume(value);
}

double GxSound::set_pitch(double value)
{
    // Kept on a destroyed sound too: the next channel after a new load plays at it.
    if (_channel)
        _channel->set_pitch(value);
    _pitch = value;
    return value;
}

double GxSound::get_pan() const
{
    return _transform ? _transform->pan : 0.0;
}

double GxSound::set_pan(double value)
{
    if (!_transform)
        return 0;
    // Stored in the transform alone; a playing channel gets it with the next updateTransform,
    // which update calls each step.
    _transform->pan = value;
    return value;
}

double GxSound::set_time(double value)
{
    // A channel cannot be moved here, so the running one is replaced by a new one starting at
    // value. This also drops the held passes.
    if (_channel)
    {
        cleanup(false, true);
        startSound(value);
    }
    _time = value;
    return value;
}

GxSoundGroup* GxSound::set_group(GxSoundGroup* value)
{
    if (!_transform)
        return _group;
    // The group is changed through joinGroup, which keeps both member lists right; writing _group
    // directly would leave a stale pointer in the former group.
    joinGroup(value);
    return _group;
}

void GxSound::joinGroup(GxSoundGroup* value)
{
    if (value == _group)
        return;
    if (_group)
    {
        auto& former = _group->sounds;
        former.erase(std::remove(former.begin(), former.end(), this), former.end());
    }
    _group = value;
    if (value && std::find(value->sounds.begin(), value->sounds.end(), this) == value->sounds.end())
        value->sounds.push_back(this);
    // The group's volume is one of the factors, so the output has to be recomputed for the new
    // group.
    updateTransform();
}

GxSound& GxSound::proximity(double soundX, double soundY, GxObject* target, double radius, bool pan)
{
    x = soundX;
    y = soundY;
    _target = target;
    _radius = radius;
    _proximityPan = pan;
    return *this;
}

void GxSound::setPosition(double soundX, double soundY)
{
    x = soundX;
    y = soundY;
}

// Starts from the own volume, not the output, so master, group and distance go on applying during
// the fade. The sound is not stopped at the end, even at volume 0.
GxSound& GxSound::fadeOut(double durationSeconds, double toVolume, Callback fadeOnComplete)
{
    startFade(_volume, toVolume, durationSeconds, std::move(fadeOnComplete));
    return *this;
}

GxSound& GxSound::fadeIn(double durationSeconds, double fromVolume, double toVolume, Callback fadeOnComplete)
{
    if (exists && !_channel)
        play().endTime = std::nullopt;
    startFade(fromVolume, toVolume, durationSeconds, std::move(fadeOnComplete));
    return *this;
}

void GxSound::startFade(double from, double to, double durationSeconds, Callback onDone)
{
    // Two fades at once would both write the volume, so the former one is cancelled first.
    cancelFade();
    GxTweenOptions options;
    if (onDone)
        options.onComplete = GxTweenCallback([onDone](GxTween&) { onDone(); });
    // The tween drives this sound without owning it; destroy and the destructor cancel it first.
    fadeTween = GxTween::num(from, to, durationSeconds, std::move(options),
                             core::Delegate<void(double)>::bind(this, &GxSound::volumeTween));
}

void GxSound::cancelFade()
{
    if (!fadeTween)
        return;
    // The field is emptied before cancel is called, so a nested cancelFade finds nothing to do,
    // and the local pointer keeps the tween alive until the call returns.
    const std::shared_ptr<GxTween> fade = std::move(fadeTween);
    fadeTween = nullptr;
    fade->cancel();
}

void GxSound::onFocusLost()
{
    // Noted before pause sets _paused. A sound the game had paused itself thus stays paused when
    // the focus returns.
    _alreadyPaused = _paused;
    pause();
}

void GxSound::onFocus()
{
    if (!_alreadyPaused)
        resume();
}

void GxSound::kill()
{
    GxBasic::kill();
    // The position goes back to 0 and held passes are dropped, but the loaded sound is kept, even
    // with autoDestroy set.
    cleanup(false, true);
}

std::string GxSound::toString() const
{
    return GxStringUtil::getDebugString({LabelValuePair::weak("playing", get_playing()),
                                         LabelValuePair::weak("time", _time), LabelValuePair::weak("length", _length),
                                         LabelValuePair::weak("volume", _volume)});
}

void GxSound::removeChannelListener()
{
    if (_channel)
        _channel->removeEventListener(kit::Event::SOUND_COMPLETE,
                                      ChannelListener::bind(this, &GxSound::onChannelComplete));
}

void GxSound::onChannelComplete(kit::Event& event)
{
    stopped(&event);
}

void GxSound::onSoundTags(kit::Event& event)
{
    gotID3(&event);
}
