/*
 * Builds a silent sound whose play() sleeps on the calling thread once the base class has returned
 * a channel, and can wrap that channel so its stops sleep as well. The wrapper forwards every call
 * it overrides to the inner channel and dispatches the completion event again from itself, so
 * callers use it like the channel it holds. Two free functions work on such channels: one runs
 * frames until both have moved past zero, and the other then measures how far apart they are.
 */
#include "support/StallingSound.h"

#include "kit/Event.h"
#include "kit/SoundChannel.h"
#include "kit/audio/SoundMixer.h"
#include "kit/audio/SoundSource.h"

#include <cstddef>
#include <thread>

namespace support
{
namespace
{
// The mixer's channel, its stops held: everything is passed on to it, and what it tells is told again from here.
class StallingChannel : public kit::SoundChannel
{
public:
    StallingChannel(std::shared_ptr<kit::SoundChannel> inner, std::chrono::milliseconds stall)
        : _inner(std::move(inner)), _stall(stall)
    {
    }
    static std::shared_ptr<StallingChannel> around(std::shared_ptr<kit::SoundChannel> inner,
                                                   std::chrono::milliseconds stall)
    {
        // Copies inner instead of moving it, as the next statement still adds a listener to it.
        auto outer = std::make_shared<StallingChannel>(inner, stall);
        inner->addEventListener(kit::Event::SOUND_COMPLETE,
                                [weak = std::weak_ptr<StallingChannel>(outer)](kit::Event&)
                                {
                                    // The wrapper owns inner and inner holds this listener, so a
                                    // strong pointer here would be a cycle that frees neither.
                                    // Once the wrapper is gone, the event is dropped.
                                    if (const auto self = weak.lock())
                                    {
                                        kit::Event told(kit::Event::SOUND_COMPLETE);
                                        self->dispatchEvent(told);
                                    }
                                });
        return outer;
    }

    double get_position() const override { return _inner->get_position(); }
    double get_leftPeak() const override { return _inner->get_leftPeak(); }
    double get_rightPeak() const override { return _inner->get_rightPeak(); }
    double get_pitch() const override { return _inner->get_pitch(); }
    double set_pitch(double value) override { return _inner->set_pitch(value); }
    kit::SoundTransform get_soundTransform() const override { return _inner->get_soundTransform(); }
    void set_soundTransform(const kit::SoundTransform& value) override { _inner->set_soundTransform(value); }
    void stop() override
    {
        _inner->stop();
        std::this_thread::sleep_for(_stall);
    }
    int stopKeepingPasses() override
    {
        // The count is taken before the sleep, so the stall cannot change the number returned.
        const int passes = _inner->stopKeepingPasses();
        std::this_thread::sleep_for(_stall);
        return passes;
    }
    void startLooping(double startMs, std::optional<double> endMs) override { _inner->startLooping(startMs, endMs); }
    void stopLooping() override { _inner->stopLooping(); }
    bool isLooping() const override { return _inner->isLooping(); }

private:
    std::shared_ptr<kit::SoundChannel> _inner;
    std::chrono::milliseconds _stall;
};
} // namespace

StallingSound::StallingSound(std::chrono::milliseconds stall, std::chrono::milliseconds stopStall)
    : _stall(stall), _stopStall(stopStall)
{
    constexpr int RATE = kit::SoundMixer::SAMPLE_RATE;
    // One channel of 20 * RATE zero samples, played at RATE, gives the 20 seconds.
    loadSource(
        kit::audio::SoundSource::fromSamples(std::vector<float>(static_cast<std::size_t>(20 * RATE), 0.0f), 1, RATE));
}

std::shared_ptr<kit::SoundChannel> StallingSound::play(double startTimeMs, int loops,
                                                       const kit::SoundTransform* transform)
{
    // A null channel is left unwrapped, yet it is still recorded and returned after the same
    // sleep. With a zero stop stall the base class's own channel is handed out.
    auto channel = Sound::play(startTimeMs, loops, transform);
    if (channel && _stopStall.count() > 0)
        channel = StallingChannel::around(std::move(channel), _stopStall);
    channels.push_back(channel);
    std::this_thread::sleep_for(_stall);
    return channel;
}

bool runUntilBothPlay(const kit::SoundChannel& a, const kit::SoundChannel& b, const std::function<void()>& frame)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (a.get_position() <= 0 || b.get_position() <= 0)
    {
        // Positions are tested before the deadline, so channels already playing return true
        // without running a frame.
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

double msApart(const kit::SoundChannel& a, const kit::SoundChannel& b)
{
    // A playing channel moves on at every block: a's position read unchanged around b's means no block between.
    double apart = 0;
    // If a reads 120, b 100 and a 120 again, the result is 20; had a moved to 140, the pair is
    // read again. A negative result means b is ahead. After 1000 unsettled tries the last
    // difference is returned.
    for (int attempt = 0; attempt < 1000; ++attempt)
    {
        const double first = a.get_position();
        apart = first - b.get_position();
        if (a.get_position() == first)
            break;
    }
    return apart;
}
} // namespace support
