// A platform sound for the tests of sounds started and stopped together: once its channel is queued, play() holds
// the main thread as a busy machine (or a debugger stopping only this thread) may between two starts; its channels'
// stops hold it too, once they have stopped, when asked to.
#pragma once
#include "kit/Sound.h"

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace support
{
class StallingSound : public kit::Sound
{
public:
    /// 20 s of silence at the mixer's rate, every play() held for stall after it queued its channel, and every stop
    /// of a channel it made held for stopStall after the stop.
    explicit StallingSound(std::chrono::milliseconds stall = std::chrono::milliseconds(0),
                           std::chrono::milliseconds stopStall = std::chrono::milliseconds(0));

    std::shared_ptr<kit::SoundChannel> play(double startTimeMs = 0, int loops = 0,
                                            const kit::SoundTransform* transform = nullptr) override;

    /// Every channel play() made, in order.
    std::vector<std::shared_ptr<kit::SoundChannel>> channels;

private:
    std::chrono::milliseconds _stall;
    std::chrono::milliseconds _stopStall;
};

/// Runs frame() (a frame of the game, which pumps the mixer) every 5 ms of real time until both channels have
/// played some of their sound; false when they have not within 30 s.
[[nodiscard]] bool runUntilBothPlay(const kit::SoundChannel& a, const kit::SoundChannel& b,
                                    const std::function<void()>& frame);
/// How many milliseconds further a has played than b, both read between the same two blocks of the mixer (read
/// again when a block came between), so a stall of the reading thread does not count.
[[nodiscard]] double msApart(const kit::SoundChannel& a, const kit::SoundChannel& b);
} // namespace support
