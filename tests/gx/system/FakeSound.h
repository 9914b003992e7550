// A platform sound and channel that the tests drive by hand: the channel's position is set, its end (or the end
// of a pass) is announced with complete(), and every play, transform and loop is recorded.
#pragma once
#include "kit/Event.h"
#include "kit/Sound.h"
#include "kit/SoundChannel.h"

#include <memory>
#include <optional>
#include <vector>

class FakeChannel : public kit::SoundChannel
{
public:
    explicit FakeChannel(double startMs) : position(startMs) {}

    [[nodiscard]] double get_position() const override { return position; }
    [[nodiscard]] double get_leftPeak() const override { return leftPeak; }
    [[nodiscard]] double get_rightPeak() const override { return rightPeak; }
    double set_pitch(double value) override { return pitch = value; }
    void set_soundTransform(const kit::SoundTransform& value) override
    {
        transform = value;
        ++transformsGiven;
    }
    void stop() override { ++stops; }
    int stopKeepingPasses() override
    {
        ++stops;
        return 0;
    }
    void startLooping(double startMs, std::optional<double> endMs) override { loop = Loop{startMs, endMs}; }
    void stopLooping() override { loop.reset(); }
    [[nodiscard]] bool isLooping() const override { return takesLoops && loop; }

    /// The channel reached the end of the sound.
    void complete()
    {
        kit::Event event(kit::Event::SOUND_COMPLETE);
        dispatchEvent(event);
    }

    double position = 0;
    double leftPeak = 0;
    double rightPeak = 0;
    double pitch = 1;
    kit::SoundTransform transform;
    int transformsGiven = 0;
    int stops = 0;
    struct Loop
    {
        double startMs = 0;
        std::optional<double> endMs;
        bool operator==(const Loop&) const = default;
    };
    std::optional<Loop> loop; // the loop last given
    bool takesLoops = false;  // goes round as the mixer does, instead of ending
};

class FakeSound : public kit::Sound
{
public:
    explicit FakeSound(double lengthMs = 5000) : length(lengthMs) {}

    std::shared_ptr<kit::SoundChannel> play(double startTimeMs, int loops,
                                            const kit::SoundTransform* transform) override
    {
        loopsAsked.push_back(loops);
        if (refuse)
            return nullptr;
        auto channel = std::make_shared<FakeChannel>(startTimeMs);
        channel->takesLoops = channelsTakeLoops;
        if (transform)
            channel->transform = *transform;
        channels.push_back(channel);
        return channel;
    }
    [[nodiscard]] double get_length() const override { return length; }

    /// The channel of the last play.
    [[nodiscard]] FakeChannel& last() const { return *channels.back(); }

    double length = 5000;
    bool refuse = false; // no channel, as when every channel of the mixer is taken
    bool channelsTakeLoops = false;
    std::vector<std::shared_ptr<FakeChannel>> channels;
    std::vector<int> loopsAsked;
};
