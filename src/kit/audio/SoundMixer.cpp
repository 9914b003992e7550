#include "kit/audio/SoundMixer.h"

#include "kit/Event.h"
#include "kit/EventDispatcher.h"
#include "kit/SoundChannel.h"
#include "kit/audio/AudioOut.h"
#include "kit/audio/SoundSource.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cassert>
#include <cmath>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

namespace kit
{
namespace
{
// Voices begun during a frame wait for the frame's pump so that they start together; if nobody pumps (a
// stalled main loop), the mixer starts them itself after this many blocks, all at once, unless starts are held.
constexpr int PENDING_BLOCKS_LIMIT = 8;
constexpr double MIN_PITCH = 1.0 / 64.0;
constexpr double MAX_PITCH = 64.0;
// Voices that overlap can sum past full scale. The limiter acts only on a block that would: it turns the
// output down so the block peaks at LIMIT_PEAK, and lets the gain back up to 1 over LIMIT_RELEASE_SECONDS.
constexpr float LIMIT_THRESHOLD = 1.0f;
constexpr float LIMIT_PEAK = 0.99f;
constexpr double LIMIT_RELEASE_SECONDS = 0.25;

struct Voice
{
    enum class State : std::uint8_t
    {
        Free,
        Pending,
        Playing,
        Finished
    };

    State state = State::Free;
    std::uint64_t id = 0;
    std::shared_ptr<const audio::SoundSource> source;
    std::unique_ptr<audio::SoundCursor> cursor;
    std::weak_ptr<SoundChannel> channel;
    double baseStep = 1; // source frames per output frame at pitch 1
    double step = 1;
    double frac = 0; // position between s0 and s1
    float s0[2]{};   // the frame being played and the one after it, for interpolation
    float s1[2]{};
    bool have0 = false;
    bool have1 = false;
    bool s1Wraps = false; // s1 begins a pass: the one before ends as s1 is heard
    std::int64_t s0Index = 0;
    std::int64_t s1Index = 0;
    std::int64_t startFrame = 0;
    int loopsLeft = 0;
    // A loop the main thread asked for: on reaching loopEndFrame, playing goes on from loopStartFrame.
    bool looping = false;
    std::int64_t loopStartFrame = 0;
    std::int64_t loopEndFrame = 0;
    int passes = 0; // passes heard to their end since the last pump
    std::uint64_t passSeq = 0;
    float gain[2]{};   // gains reached at the end of the last block
    float target[2]{}; // gains the next block ramps to, so a volume change does not click
    float peak[2]{};
    std::uint64_t finishedSeq = 0;
    double endPositionMs = 0;
};

void gainsOf(const SoundTransform& transform, float* gains)
{
    const double volume = std::isnan(transform.volume) ? 0.0 : std::max(0.0, transform.volume);
    const double pan = std::isnan(transform.pan) ? 0.0 : std::clamp(transform.pan, -1.0, 1.0);
    gains[0] = static_cast<float>(volume * (pan > 0 ? 1.0 - pan : 1.0));
    gains[1] = static_cast<float>(volume * (pan < 0 ? 1.0 + pan : 1.0));
}

double positionMs(const Voice& v)
{
    if (v.state == Voice::State::Finished)
        return v.endPositionMs;
    return (static_cast<double>(v.s0Index) + v.frac) * 1000.0 / static_cast<double>(v.source->sampleRate());
}

// Reads the next source frame, going round the voice's loop (wrapped: the frame begins a pass), or wrapping to
// the start frame while loops remain.
bool fetch(Voice& v, float* frame, std::int64_t& index, bool& wrapped)
{
    wrapped = false;
    // At or past the end (which the main thread may have moved before the position).
    if (v.looping && v.cursor->index() >= v.loopEndFrame)
    {
        v.cursor->seek(v.loopStartFrame);
        wrapped = true;
    }
    index = v.cursor->index();
    if (v.cursor->next(frame[0], frame[1]))
        return true;
    if (v.looping && index > v.loopStartFrame)
    {
        // A stream that ends before its header said.
        v.cursor->seek(v.loopStartFrame);
        wrapped = true;
        index = v.cursor->index();
        return v.cursor->next(frame[0], frame[1]);
    }
    if (v.loopsLeft <= 0)
        return false;
    --v.loopsLeft;
    v.cursor->seek(v.startFrame);
    index = v.cursor->index();
    return v.cursor->next(frame[0], frame[1]);
}

// Reads the frame after s0 into s1.
void lookAhead(Voice& v)
{
    bool wrapped = false;
    v.have1 = fetch(v, v.s1, v.s1Index, wrapped);
    v.s1Wraps = v.have1 && wrapped;
    if (!v.have1)
    {
        // Hold the last frame so the final interpolation does not fade towards silence.
        v.s1[0] = v.s0[0];
        v.s1[1] = v.s0[1];
        v.s1Index = v.s0Index + 1;
    }
}

// A pass is counted as its last frame has been heard, not as the next one is read ahead: a position read at any
// moment lies in the pass after the last one counted, so a channel restarted there never ends a pass twice.
void advance(Voice& v)
{
    v.s0[0] = v.s1[0];
    v.s0[1] = v.s1[1];
    v.s0Index = v.s1Index;
    v.have0 = v.have1;
    if (v.s1Wraps)
        ++v.passes;
    v.s1Wraps = false;
    if (v.have1)
        lookAhead(v);
}

// A loop given after the voice read up to the end of the sound (a channel started on the loop's last frame, or at
// its end, then given its loop) goes round from there instead of ending.
void resumeLooping(Voice& v)
{
    if (!v.have0)
    {
        bool wrapped = false;
        v.have0 = fetch(v, v.s0, v.s0Index, wrapped);
        if (!v.have0)
            return;
        // Started at the loop's end: that pass ends here.
        if (wrapped)
            ++v.passes;
    }
    lookAhead(v);
}

std::atomic<std::uint64_t> nextVoiceId{0};
// Written by the main thread before the voices it holds are queued, so the audio thread sees it with them. Not the
// mixer's: a hold may begin before the first sound opens one and outlive a shutdown.
std::atomic<int> startHolds{0};

// A voice that went round its loop, ended, or both since the last pump, or a channel stopped keeping its passes:
// one "soundComplete" a pass.
struct Completed
{
    std::uint64_t seq = 0;
    std::weak_ptr<SoundChannel> channel;
    std::uint64_t id = 0;
    double endPositionMs = 0;
    int passes = 0; // passes that went round, the end not counted
    bool ended = false;
    bool held = false; // stopped keeping its passes: they are told, then nothing
};

// A voice as the first stop hold found it: what a stop within the hold reads.
struct StopMark
{
    std::uint64_t id = 0; // 0: no voice in the slot then (ids start at 1)
    double positionMs = 0;
    int passes = 0;
    std::uint64_t passSeq = 0;
};

int stopHolds = 0; // main thread only
} // namespace

struct SoundMixer::Impl
{
    mutable std::mutex lock; // guards voices and the counters below against the audio thread
    std::array<Voice, MAX_CHANNELS> voices;
    std::uint64_t finishSeq = 0;
    int pendingBlocks = 0;
    float limiterGain = 1; // audio thread only
    bool manual = false;
    bool pumping = false;
    std::unique_ptr<audio::AudioOut> output;

    struct QueuedEvent
    {
        std::weak_ptr<EventDispatcher> target;
        std::string type;
    };
    std::vector<QueuedEvent> queued; // main thread only
    std::vector<QueuedEvent> delivering;
    // Main thread only: channels stopped keeping their passes, their voices freed already, and what the pump
    // under way tells. Reserved for every voice stopped once and every voice told, so a pump allocates nothing
    // unless channels are stopped and played again more than the mixer holds before it.
    std::vector<Completed> held;
    std::vector<Completed> completions;
    // Main thread only: the voices as the stop hold under way found them, while marked.
    std::array<StopMark, MAX_CHANNELS> stopMarks;
    bool stopsMarked = false;

    Impl()
    {
        held.reserve(MAX_CHANNELS);
        completions.reserve(2 * MAX_CHANNELS);
    }

    void mix(float* out, std::size_t frames)
    {
        std::fill(out, out + frames * 2, 0.0f);
        std::lock_guard<std::mutex> guard(lock);
        bool anyPending = false;
        for (Voice& v : voices)
        {
            if (v.state == Voice::State::Pending)
                anyPending = true;
            if (v.state == Voice::State::Playing)
                mixVoice(v, out, frames);
        }
        if (anyPending && ++pendingBlocks >= PENDING_BLOCKS_LIMIT && startHolds.load() == 0)
            commitPendingLocked();
        limit(out, frames);
        for (std::size_t i = 0; i < frames * 2; ++i)
            out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }

    // The gain is stepped within the block: turned down, it reaches its new value by the first frame that
    // would pass full scale (the frames before it lie below full scale at every gain of the ramp); let up, it
    // never rises above what keeps this block under full scale. A block that needs nothing is left as mixed.
    void limit(float* out, std::size_t frames)
    {
        if (frames == 0)
            return;
        float peak = 0;
        std::size_t firstOver = frames - 1;
        bool over = false;
        for (std::size_t i = 0; i < frames; ++i)
        {
            const float frame = std::max(std::fabs(out[2 * i]), std::fabs(out[2 * i + 1]));
            peak = std::max(peak, frame);
            if (!over && frame * limiterGain > LIMIT_THRESHOLD)
            {
                over = true;
                firstOver = i;
            }
        }
        const float needed = peak > LIMIT_THRESHOLD ? LIMIT_PEAK / peak : 1.0f;
        const float release = static_cast<float>(static_cast<double>(frames) / (SAMPLE_RATE * LIMIT_RELEASE_SECONDS));
        const float target = needed < limiterGain ? needed : std::min(needed, limiterGain + release);
        if (target == 1.0f && limiterGain == 1.0f)
            return;
        const std::size_t rampFrames = (target < limiterGain ? firstOver : frames - 1) + 1;
        for (std::size_t i = 0; i < frames; ++i)
        {
            const float g = i + 1 >= rampFrames ? target
                                                : limiterGain + (target - limiterGain) * static_cast<float>(i + 1) /
                                                                    static_cast<float>(rampFrames);
            out[2 * i] *= g;
            out[2 * i + 1] *= g;
        }
        limiterGain = target;
    }

    void mixVoice(Voice& v, float* out, std::size_t frames)
    {
        const int passesBefore = v.passes;
        if (v.looping && !v.have1)
            resumeLooping(v);
        const float rampL = (v.target[0] - v.gain[0]) / static_cast<float>(frames);
        const float rampR = (v.target[1] - v.gain[1]) / static_cast<float>(frames);
        float peakL = 0;
        float peakR = 0;
        for (std::size_t i = 0; i < frames; ++i)
        {
            if (!v.have0)
            {
                v.state = Voice::State::Finished;
                v.finishedSeq = ++finishSeq;
                v.endPositionMs = static_cast<double>(v.s0Index) * 1000.0 / v.source->sampleRate();
                break;
            }
            const auto t = static_cast<float>(v.frac);
            const float gl = v.gain[0] + rampL * static_cast<float>(i + 1);
            const float gr = v.gain[1] + rampR * static_cast<float>(i + 1);
            const float l = (v.s0[0] + (v.s1[0] - v.s0[0]) * t) * gl;
            const float r = (v.s0[1] + (v.s1[1] - v.s0[1]) * t) * gr;
            out[2 * i] += l;
            out[2 * i + 1] += r;
            peakL = std::max(peakL, std::fabs(l));
            peakR = std::max(peakR, std::fabs(r));
            v.frac += v.step;
            while (v.frac >= 1.0 && v.have0)
            {
                v.frac -= 1.0;
                advance(v);
            }
        }
        if (v.passes != passesBefore)
            v.passSeq = ++finishSeq;
        v.gain[0] = v.target[0];
        v.gain[1] = v.target[1];
        v.peak[0] = std::min(peakL, 1.0f);
        v.peak[1] = std::min(peakR, 1.0f);
    }

    void commitPendingLocked()
    {
        for (Voice& v : voices)
            if (v.state == Voice::State::Pending)
                v.state = Voice::State::Playing;
        pendingBlocks = 0;
    }

    void markStops()
    {
        std::lock_guard<std::mutex> guard(lock);
        for (std::size_t i = 0; i < voices.size(); ++i)
        {
            const Voice& v = voices[i];
            stopMarks[i] =
                v.state == Voice::State::Free ? StopMark{} : StopMark{v.id, positionMs(v), v.passes, v.passSeq};
        }
        stopsMarked = true;
    }

    // What a stop of the voice reads: as it was when the stop hold began, else as it is.
    [[nodiscard]] StopMark stopMarkOf(int slot, const Voice& v) const
    {
        if (stopsMarked && stopMarks[static_cast<std::size_t>(slot)].id == v.id)
            return stopMarks[static_cast<std::size_t>(slot)];
        return {v.id, positionMs(v), v.passes, v.passSeq};
    }

    Voice* find(int slot, std::uint64_t id)
    {
        if (slot < 0 || slot >= MAX_CHANNELS)
            return nullptr;
        Voice& v = voices[static_cast<std::size_t>(slot)];
        return v.state != Voice::State::Free && v.id == id ? &v : nullptr;
    }

    // Frees a slot; the source and cursor are handed back so they die outside the lock.
    static void release(Voice& v, std::unique_ptr<audio::SoundCursor>& cursor,
                        std::shared_ptr<const audio::SoundSource>& source)
    {
        cursor = std::move(v.cursor);
        source = std::move(v.source);
        v.channel.reset();
        v.state = Voice::State::Free;
    }

    void dropAll()
    {
        std::array<std::unique_ptr<audio::SoundCursor>, MAX_CHANNELS> cursors;
        std::array<std::shared_ptr<const audio::SoundSource>, MAX_CHANNELS> sources;
        {
            std::lock_guard<std::mutex> guard(lock);
            for (std::size_t i = 0; i < voices.size(); ++i)
                if (voices[i].state != Voice::State::Free)
                    release(voices[i], cursors[i], sources[i]);
            pendingBlocks = 0;
        }
        queued.clear();
        held.clear();
    }
};

namespace
{
SoundMixer* current = nullptr; // main thread only
} // namespace

SoundMixer& SoundMixer::instance()
{
    if (!current)
        current = new SoundMixer(true);
    return *current;
}

SoundMixer* SoundMixer::existing()
{
    return current;
}

void SoundMixer::pumpEvents()
{
    if (current)
        current->pump();
}

void SoundMixer::shutdown()
{
    delete current;
    current = nullptr;
}

void SoundMixer::holdStarts()
{
    startHolds.fetch_add(1);
}

void SoundMixer::releaseStarts()
{
    [[maybe_unused]] const int before = startHolds.fetch_sub(1);
    assert(before > 0 && "releaseStarts() without holdStarts()");
}

void SoundMixer::holdStops()
{
    if (stopHolds++ == 0 && current)
        current->_impl->markStops();
}

void SoundMixer::releaseStops()
{
    assert(stopHolds > 0 && "releaseStops() without holdStops()");
    if (--stopHolds == 0 && current)
        current->_impl->stopsMarked = false;
}

SoundMixer::SoundMixer(bool openOutput) : _impl(std::make_unique<Impl>())
{
    if (!openOutput)
    {
        _impl->manual = true;
        return;
    }
    Impl* impl = _impl.get();
    _impl->output = audio::openAudioOut([impl](float* out, std::size_t frames) { impl->mix(out, frames); }, SAMPLE_RATE,
                                        BLOCK_FRAMES);
}

SoundMixer::~SoundMixer()
{
    // The output thread must stop before the voices it reads go away.
    _impl->output.reset();
    _impl->dropAll();
}

SoundMixer& SoundMixer::useManualClock()
{
    if (!current)
        current = new SoundMixer(false);
    current->_impl->output.reset();
    current->_impl->dropAll();
    current->_impl->manual = true;
    return *current;
}

void SoundMixer::render(float* out, std::size_t frames)
{
    if (!_impl->manual)
        return;
    std::vector<float> scratch;
    if (!out)
    {
        scratch.resize(frames * 2);
        out = scratch.data();
    }
    _impl->mix(out, frames);
}

const char* SoundMixer::outputKind() const
{
    if (_impl->manual)
        return "manual clock";
    return _impl->output ? _impl->output->kind() : "none";
}

std::shared_ptr<SoundChannel> SoundMixer::play(const std::shared_ptr<const audio::SoundSource>& source, double startMs,
                                               int loops, const SoundTransform& transform)
{
    if (!source)
        return nullptr;
    int slot = -1;
    {
        std::lock_guard<std::mutex> guard(_impl->lock);
        for (int i = 0; i < MAX_CHANNELS; ++i)
            if (_impl->voices[static_cast<std::size_t>(i)].state == Voice::State::Free)
            {
                slot = i;
                break;
            }
    }
    if (slot < 0)
        return nullptr;

    // Everything that allocates or decodes happens here, on the main thread, before the voice is handed over.
    Voice prepared;
    prepared.id = ++nextVoiceId;
    prepared.source = source;
    prepared.cursor = source->openCursor();
    const double rate = static_cast<double>(source->sampleRate());
    const double start = std::isnan(startMs) ? 0.0 : std::max(0.0, startMs);
    prepared.startFrame = std::min<std::int64_t>(
        static_cast<std::int64_t>(std::llround(std::min(start * rate / 1000.0, 9e18))), source->frames());
    prepared.loopsLeft = std::max(loops, 0);
    prepared.baseStep = rate / SAMPLE_RATE;
    prepared.step = prepared.baseStep;
    prepared.cursor->seek(prepared.startFrame);
    bool wrapped = false; // never: there is no loop yet
    prepared.have0 = fetch(prepared, prepared.s0, prepared.s0Index, wrapped);
    if (prepared.have0)
        lookAhead(prepared);
    else
    {
        prepared.s0Index = prepared.startFrame;
        prepared.s1Index = prepared.s0Index + 1;
    }
    gainsOf(transform, prepared.target);
    prepared.gain[0] = prepared.target[0];
    prepared.gain[1] = prepared.target[1];

    auto channel = std::shared_ptr<SoundChannel>(new SoundChannel(slot, prepared.id, transform));
    prepared.channel = channel;
    prepared.state = Voice::State::Pending;
    {
        std::lock_guard<std::mutex> guard(_impl->lock);
        Voice& v = _impl->voices[static_cast<std::size_t>(slot)];
        // The slot was free a moment ago and only this thread takes slots, so it still is.
        v = std::move(prepared);
    }
    return channel;
}

void SoundMixer::queueEvent(std::weak_ptr<EventDispatcher> target, std::string type)
{
    _impl->queued.push_back({std::move(target), std::move(type)});
}

int SoundMixer::activeVoices() const
{
    std::lock_guard<std::mutex> guard(_impl->lock);
    return static_cast<int>(std::count_if(_impl->voices.begin(), _impl->voices.end(),
                                          [](const Voice& v) { return v.state != Voice::State::Free; }));
}

SoundMixer::VoiceState SoundMixer::query(int slot, std::uint64_t voiceId) const
{
    std::lock_guard<std::mutex> guard(_impl->lock);
    const Voice* v = _impl->find(slot, voiceId);
    if (!v)
        return {};
    const bool playing = v->state == Voice::State::Playing;
    return {positionMs(*v), playing ? v->peak[0] : 0.0, playing ? v->peak[1] : 0.0, true};
}

double SoundMixer::stop(int slot, std::uint64_t voiceId)
{
    std::unique_ptr<audio::SoundCursor> cursor;
    std::shared_ptr<const audio::SoundSource> source;
    double position = -1;
    {
        std::lock_guard<std::mutex> guard(_impl->lock);
        Voice* v = _impl->find(slot, voiceId);
        if (!v)
            return -1;
        position = _impl->stopMarkOf(slot, *v).positionMs;
        Impl::release(*v, cursor, source);
    }
    return position;
}

int SoundMixer::stopKeepingPasses(int slot, std::uint64_t voiceId, double& position)
{
    std::unique_ptr<audio::SoundCursor> cursor;
    std::shared_ptr<const audio::SoundSource> source;
    Completed kept;
    {
        std::lock_guard<std::mutex> guard(_impl->lock);
        Voice* v = _impl->find(slot, voiceId);
        if (!v)
            return 0;
        const StopMark mark = _impl->stopMarkOf(slot, *v);
        position = mark.positionMs;
        kept = {mark.passSeq, v->channel, v->id, position, mark.passes, false, true};
        // Freed at once: a resume before the pump needs a voice of its own.
        Impl::release(*v, cursor, source);
    }
    const int passes = kept.passes;
    if (passes > 0)
        _impl->held.push_back(std::move(kept));
    return passes;
}

void SoundMixer::setTransform(int slot, std::uint64_t voiceId, const SoundTransform& transform)
{
    std::lock_guard<std::mutex> guard(_impl->lock);
    if (Voice* v = _impl->find(slot, voiceId))
    {
        gainsOf(transform, v->target);
        // A voice not yet heard jumps to its gains; a playing one ramps over the next block.
        if (v->state == Voice::State::Pending)
        {
            v->gain[0] = v->target[0];
            v->gain[1] = v->target[1];
        }
    }
}

bool SoundMixer::setLoop(int slot, std::uint64_t voiceId, double startMs, std::optional<double> endMs)
{
    std::lock_guard<std::mutex> guard(_impl->lock);
    Voice* v = _impl->find(slot, voiceId);
    if (!v || v->state == Voice::State::Finished)
        return false;
    const double rate = static_cast<double>(v->source->sampleRate());
    const std::int64_t frames = v->source->frames();
    const auto toFrame = [frames](double frame)
    { return std::isnan(frame) ? 0 : static_cast<std::int64_t>(std::clamp(frame, 0.0, static_cast<double>(frames))); };
    const std::int64_t start = toFrame(std::round(startMs * rate / 1000.0));
    // Every frame before the end time plays; a hair of rounding is not one more frame.
    const std::int64_t end = endMs && *endMs > 0 ? toFrame(std::ceil(*endMs * rate / 1000.0 - 1e-6)) : frames;
    v->looping = start < end;
    v->loopStartFrame = start;
    v->loopEndFrame = end;
    // A channel started on the loop's last frame, then given its loop, read the frame after it from past the end:
    // that one is read again, from the loop's start, before the next block. One started at or past the end goes
    // round before its first frame is heard.
    if (v->looping && v->have1 && !v->s1Wraps && v->s0Index < end && v->s1Index >= end)
        v->have1 = false;
    if (v->looping && v->state == Voice::State::Pending && v->s0Index >= end)
        v->have0 = v->have1 = false;
    return v->looping;
}

void SoundMixer::clearLoop(int slot, std::uint64_t voiceId)
{
    std::lock_guard<std::mutex> guard(_impl->lock);
    if (Voice* v = _impl->find(slot, voiceId))
        v->looping = false;
}

void SoundMixer::setPitch(int slot, std::uint64_t voiceId, double pitch)
{
    const double clamped = std::isnan(pitch) ? 1.0 : std::clamp(pitch, MIN_PITCH, MAX_PITCH);
    std::lock_guard<std::mutex> guard(_impl->lock);
    if (Voice* v = _impl->find(slot, voiceId))
        v->step = v->baseStep * clamped;
}

void SoundMixer::pump()
{
    if (_impl->pumping)
        return;
    _impl->pumping = true;
    struct PumpingGuard
    {
        bool& flag;
        ~PumpingGuard() { flag = false; }
    } guardPumping{_impl->pumping};

    // The passes a mark holds are told now: a stop after this reads its voice as it is.
    _impl->stopsMarked = false;
    // The passes of channels stopped keeping them, then what every voice did; told in the order it happened.
    std::vector<Completed>& completed = _impl->completions;
    completed.clear();
    completed.insert(completed.end(), std::make_move_iterator(_impl->held.begin()),
                     std::make_move_iterator(_impl->held.end()));
    _impl->held.clear();
    {
        std::array<std::unique_ptr<audio::SoundCursor>, MAX_CHANNELS> cursors;
        std::array<std::shared_ptr<const audio::SoundSource>, MAX_CHANNELS> sources;
        {
            std::lock_guard<std::mutex> guard(_impl->lock);
            for (std::size_t i = 0; i < _impl->voices.size(); ++i)
            {
                Voice& v = _impl->voices[i];
                const bool ended = v.state == Voice::State::Finished;
                if (!ended && (v.state != Voice::State::Playing || v.passes == 0))
                    continue;
                completed.push_back(
                    {ended ? v.finishedSeq : v.passSeq, v.channel, v.id, v.endPositionMs, v.passes, ended, false});
                v.passes = 0;
                if (ended)
                    Impl::release(v, cursors[i], sources[i]);
            }
        }
    }
    std::sort(completed.begin(), completed.end(), [](const Completed& a, const Completed& b) { return a.seq < b.seq; });

    // Every ended channel learns its end first, so a listener of one sees the others as ended too; every
    // looping one learns its passes, which a listener stopping it keeping its passes must not lose.
    for (const Completed& c : completed)
        if (auto channel = c.channel.lock(); channel && channel->_voiceId == c.id)
        {
            if (c.ended)
            {
                channel->_slot = -1;
                channel->_endPositionMs = c.endPositionMs;
                channel->_completePending = true;
            }
            else if (!c.held)
                channel->_passesDue = c.passes;
        }
    for (const Completed& c : completed)
    {
        for (int pass = 0; pass < c.passes + (c.ended ? 1 : 0); ++pass)
        {
            auto channel = c.channel.lock();
            // A listener that ran before may have stopped this channel: then it gets no more events.
            const bool listening = c.ended  ? channel && channel->_completePending
                                   : c.held ? channel && channel->_passesOwed > 0
                                            : channel && (channel->_slot >= 0 || channel->_passesOwed > 0);
            if (!listening || channel->_voiceId != c.id)
                break;
            if (pass == c.passes)
                channel->_completePending = false;
            // Stopped keeping its passes by a listener of this pump, the channel owes this pass too.
            if (c.held || (!c.ended && channel->_slot < 0))
                --channel->_passesOwed;
            if (!c.ended && !c.held)
                --channel->_passesDue;
            Event event(Event::SOUND_COMPLETE);
            channel->dispatchEvent(event);
        }
    }
    completed.clear();

    _impl->delivering.clear();
    std::swap(_impl->delivering, _impl->queued);
    for (const auto& queuedEvent : _impl->delivering)
        if (auto target = queuedEvent.target.lock())
        {
            Event event(queuedEvent.type);
            target->dispatchEvent(event);
        }
    _impl->delivering.clear();

    {
        std::lock_guard<std::mutex> guard(_impl->lock);
        _impl->commitPendingLocked();
    }
}
} // namespace kit
