#include "support/StallingSound.h"

#include "kit/SoundChannel.h"
#include "kit/audio/SoundMixer.h"
#include "kit/audio/SoundSource.h"

#include <cstddef>
#include <thread>

namespace support
{
StallingSound::StallingSound(std::chrono::milliseconds stall) : _stall(stall)
{
    constexpr int RATE = kit::SoundMixer::SAMPLE_RATE;
    loadSource(
        kit::audio::SoundSource::fromSamples(std::vector<float>(static_cast<std::size_t>(20 * RATE), 0.0f), 1, RATE));
}

std::shared_ptr<kit::SoundChannel> StallingSound::play(double startTimeMs, int loops,
                                                       const kit::SoundTransform* transform)
{
    auto channel = Sound::play(startTimeMs, loops, transform);
    channels.push_back(channel);
    std::this_thread::sleep_for(_stall);
    return channel;
}

bool runUntilBothPlay(const kit::SoundChannel& a, const kit::SoundChannel& b, const std::function<void()>& frame)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (a.get_position() <= 0 || b.get_position() <= 0)
    {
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
