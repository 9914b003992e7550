// The mixer on a manual clock: every sample is worked out from the source, the gains and the block rules.
#include "kit/Sound.h"

#include "kit/ByteArray.h"
#include "kit/Event.h"
#include "kit/FileReader.h"
#include "kit/SoundChannel.h"
#include "kit/SoundStartGroup.h"
#include "kit/SoundStopGroup.h"
#include "kit/audio/OggPages.h"
#include "kit/audio/SoundMixer.h"
#include "kit/audio/SoundSource.h"

#include "core/Error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using kit::Sound;
using kit::SoundChannel;
using kit::SoundMixer;
using kit::SoundTransform;

// Half of one 16-bit step of full scale, and float rounding: how far a sample decoded whole is held from the
// decoder's.
constexpr float HALF_STEP = 1.0f / 32767 / 2 + 1e-6f;

namespace
{
class SoundFixture : public ::testing::Test
{
protected:
    void SetUp() override { mixer = &SoundMixer::useManualClock(); }
    void TearDown() override { SoundMixer::shutdown(); }

    /// A 44.1 kHz sound from mono samples.
    static std::shared_ptr<Sound> monoSound(std::vector<float> samples, int rate = SoundMixer::SAMPLE_RATE)
    {
        auto sound = std::make_shared<Sound>();
        sound->loadSource(kit::audio::SoundSource::fromSamples(std::move(samples), 1, rate));
        return sound;
    }
    std::vector<float> render(std::size_t frames)
    {
        std::vector<float> out(frames * 2);
        mixer->render(out.data(), frames);
        return out;
    }
    static std::vector<float> lefts(const std::vector<float>& stereo)
    {
        std::vector<float> out;
        for (std::size_t i = 0; i < stereo.size(); i += 2)
            out.push_back(stereo[i]);
        return out;
    }
    /// Counts "soundComplete" events of a channel.
    static std::shared_ptr<int> countCompletions(const std::shared_ptr<SoundChannel>& channel)
    {
        auto count = std::make_shared<int>(0);
        channel->addEventListener(kit::Event::SOUND_COMPLETE, [count](kit::Event&) { ++*count; });
        return count;
    }

    SoundMixer* mixer = nullptr;
};

// The test tone's bytes, for the tests that damage a copy of its pages; empty if it cannot be read.
std::vector<std::uint8_t> toneBytes()
{
    const auto file = kit::ByteArray::readFile(std::string(MARROWICK_TEST_DATA) + "/kit/sounds-\xC3\xA9/tone.ogg",
                                               kit::FileReader::MAX_SOUND_BYTES);
    return file ? std::vector<std::uint8_t>(file->bytes().begin(), file->bytes().end()) : std::vector<std::uint8_t>{};
}
} // namespace

TEST_F(SoundFixture, AppliesVolumeAndPanToEverySample)
{
    const struct
    {
        double volume, pan;
        float left, right; // gains worked out from the balance law
    } CASES[] = {
        {1, 0, 1, 1},       {0.5, 0, 0.5f, 0.5f}, {1, 1, 0, 1}, {1, -1, 1, 0}, {0.8, 0.25, 0.6f, 0.8f},
        {1, -0.5, 1, 0.5f}, {-2, 0, 0, 0},        {1, 7, 0, 1},
    };
    for (const auto& c : CASES)
    {
        auto sound = monoSound({0.5f, -0.25f});
        const SoundTransform transform(c.volume, c.pan);
        auto channel = sound->play(0, 0, &transform);
        ASSERT_TRUE(channel);
        SoundMixer::pumpEvents();
        const auto out = render(2);
        EXPECT_FLOAT_EQ(out[0], 0.5f * c.left) << c.volume << "/" << c.pan;
        EXPECT_FLOAT_EQ(out[1], 0.5f * c.right) << c.volume << "/" << c.pan;
        EXPECT_FLOAT_EQ(out[2], -0.25f * c.left) << c.volume << "/" << c.pan;
        EXPECT_FLOAT_EQ(out[3], -0.25f * c.right) << c.volume << "/" << c.pan;
        EXPECT_NEAR(channel->get_leftPeak(), 0.5 * c.left, 1e-6);
        EXPECT_NEAR(channel->get_rightPeak(), 0.5 * c.right, 1e-6);
        channel->stop();
    }
}

TEST_F(SoundFixture, PositionCountsFromTheStartOfTheSound)
{
    std::vector<float> second(44100);
    for (std::size_t i = 0; i < second.size(); ++i)
        second[i] = static_cast<float>(i) / 44100.0f;
    auto sound = monoSound(second);
    EXPECT_DOUBLE_EQ(sound->get_length(), 1000.0);

    auto channel = sound->play(500);
    SoundMixer::pumpEvents();
    EXPECT_DOUBLE_EQ(channel->get_position(), 500.0);
    const auto out = render(4410);
    // Frame 22050 comes first: 500 ms into a 44.1 kHz sound.
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_DOUBLE_EQ(channel->get_position(), 600.0);
    channel->stop();
    EXPECT_DOUBLE_EQ(channel->get_position(), 600.0);
    render(4410);
    EXPECT_DOUBLE_EQ(channel->get_position(), 600.0);
}

TEST_F(SoundFixture, CompletionArrivesAtThePumpAndNeverAfterStop)
{
    auto sound = monoSound(std::vector<float>(100, 0.1f));
    auto ending = sound->play();
    auto stopped = sound->play();
    const auto endingCount = countCompletions(ending);
    const auto stoppedCount = countCompletions(stopped);
    SoundMixer::pumpEvents();
    render(512);
    // Both reached their end on the audio side; nothing is told before the main thread pumps.
    EXPECT_EQ(*endingCount, 0);
    stopped->stop();
    SoundMixer::pumpEvents();
    EXPECT_EQ(*endingCount, 1);
    EXPECT_EQ(*stoppedCount, 0);
    EXPECT_NEAR(ending->get_position(), 100 * 1000.0 / 44100, 1e-9);
    SoundMixer::pumpEvents();
    EXPECT_EQ(*endingCount, 1);
    EXPECT_EQ(mixer->activeVoices(), 0);
}

TEST_F(SoundFixture, AListenerThatStopsAnotherEndedChannelSilencesIt)
{
    auto sound = monoSound(std::vector<float>(10, 0.1f));
    auto first = sound->play();
    auto second = sound->play();
    const auto secondCount = countCompletions(second);
    first->addEventListener(kit::Event::SOUND_COMPLETE, [second](kit::Event&) { second->stop(); });
    SoundMixer::pumpEvents();
    render(64);
    SoundMixer::pumpEvents();
    EXPECT_EQ(*secondCount, 0);
}

TEST_F(SoundFixture, LoopsRepeatWithoutAGap)
{
    auto sound = monoSound({0.1f, 0.2f, 0.3f, 0.4f});
    // Two extra passes, each from frame 1 (the start time).
    auto channel = sound->play(1000.0 / 44100, 2);
    const auto count = countCompletions(channel);
    SoundMixer::pumpEvents();
    const auto out = lefts(render(12));
    const std::vector<float> expected{0.2f, 0.3f, 0.4f, 0.2f, 0.3f, 0.4f, 0.2f, 0.3f, 0.4f, 0, 0, 0};
    ASSERT_EQ(out.size(), expected.size());
    for (std::size_t i = 0; i < out.size(); ++i)
        EXPECT_FLOAT_EQ(out[i], expected[i]) << "frame " << i;
    SoundMixer::pumpEvents();
    EXPECT_EQ(*count, 1);
}

// A channel told to loop goes round on the audio thread, with no pump between its passes (a stalled main
// loop), and each pass is told at the next pump while the channel plays on: the passes whose last frame was heard.
// One played from the loop's last frame, or from its end, and given the loop only then (as a sound resumed there
// is) goes round too, with no gap.
TEST_F(SoundFixture, ALoopingChannelGoesRoundWithoutThePumpAndTellsEveryPass)
{
    const double frameMs = 1000.0 / 44100;
    const std::optional<double> naturalEnd;
    const struct
    {
        const char* label;
        int playedFrom; // a frame
        double startMs;
        std::optional<double> endMs;
        std::vector<float> expected; // of {0.1, 0.2, 0.3, 0.4, 0.5}
        int passes;                  // heard to their last frame
    } CASES[] = {
        {"to the end of the sound",
         0,
         0,
         naturalEnd,
         {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.1f},
         2},
        {"an end of 0 is the end of the sound",
         0,
         3 * frameMs,
         0.0,
         {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.4f, 0.5f, 0.4f},
         2},
        {"an end past the sound", 0, 0, 10000.0, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.1f}, 1},
        {"between two times", 0, frameMs, 4 * frameMs, {0.1f, 0.2f, 0.3f, 0.4f, 0.2f, 0.3f, 0.4f, 0.2f, 0.3f}, 2},
        {"played from two frames before the end", 3, 0, naturalEnd, {0.4f, 0.5f, 0.1f, 0.2f}, 1},
        {"played from the last frame", 4, 0, naturalEnd, {0.5f, 0.1f, 0.2f, 0.3f}, 1},
        {"played from the end: that pass ends there", 5, 0, naturalEnd, {0.1f, 0.2f, 0.3f, 0.4f}, 1},
        {"played from the last frame of an inner loop", 3, frameMs, 4 * frameMs, {0.4f, 0.2f, 0.3f, 0.4f, 0.2f}, 2},
        {"played from the end of an inner loop", 4, frameMs, 4 * frameMs, {0.2f, 0.3f, 0.4f, 0.2f, 0.3f}, 2},
        {"played from past the end of an inner loop", 4, 0, 2 * frameMs, {0.1f, 0.2f, 0.1f, 0.2f, 0.1f}, 3},
    };
    for (const auto& c : CASES)
    {
        auto sound = monoSound({0.1f, 0.2f, 0.3f, 0.4f, 0.5f});
        auto channel = sound->play(c.playedFrom * frameMs);
        const auto count = countCompletions(channel);
        channel->startLooping(c.startMs, c.endMs);
        EXPECT_TRUE(channel->isLooping()) << c.label;
        SoundMixer::pumpEvents();
        const auto out = lefts(render(c.expected.size()));
        for (std::size_t i = 0; i < out.size(); ++i)
            EXPECT_FLOAT_EQ(out[i], c.expected[i]) << c.label << ", frame " << i;
        EXPECT_EQ(*count, 0) << c.label << ": told only at the pump";
        SoundMixer::pumpEvents();
        EXPECT_EQ(*count, c.passes) << c.label;
        EXPECT_TRUE(channel->isLooping()) << c.label;
        channel->stop();
    }

    // An end moved before where it plays goes round once the two frames under way are out.
    auto sound = monoSound({0.1f, 0.2f, 0.3f, 0.4f, 0.5f});
    auto channel = sound->play();
    channel->startLooping(0, std::nullopt);
    SoundMixer::pumpEvents();
    render(2);
    channel->startLooping(0, frameMs);
    const auto moved = lefts(render(4));
    EXPECT_EQ(moved, (std::vector<float>{0.3f, 0.4f, 0.1f, 0.1f}));
    channel->stop();

    // Looping stopped, the channel plays to the end of the sound and ends there, once.
    sound = monoSound({0.1f, 0.2f, 0.3f});
    channel = sound->play();
    const auto count = countCompletions(channel);
    channel->startLooping(0, std::nullopt);
    SoundMixer::pumpEvents();
    render(4);
    channel->stopLooping();
    EXPECT_FALSE(channel->isLooping());
    const auto out = lefts(render(4));
    EXPECT_FLOAT_EQ(out[1], 0.3f);
    EXPECT_FLOAT_EQ(out[2], 0.0f);
    SoundMixer::pumpEvents();
    EXPECT_EQ(*count, 2);
    EXPECT_EQ(mixer->activeVoices(), 0);
}

TEST_F(SoundFixture, ALoopIsRefusedWhenEmptyOrEndedAndItsPassesAreNotToldAfterStop)
{
    const double frameMs = 1000.0 / 44100;
    auto sound = monoSound({0.1f, 0.2f, 0.3f});
    auto empty = sound->play();
    empty->startLooping(2 * frameMs, 2 * frameMs);
    EXPECT_FALSE(empty->isLooping()) << "a loop with nothing in it";
    empty->startLooping(5 * frameMs, std::nullopt);
    EXPECT_FALSE(empty->isLooping()) << "a loop that starts past the end";
    SoundMixer::pumpEvents();
    render(8);
    SoundMixer::pumpEvents();
    EXPECT_EQ(mixer->activeVoices(), 0);
    empty->startLooping(0, std::nullopt);
    EXPECT_FALSE(empty->isLooping()) << "an ended channel";

    auto stopped = sound->play();
    const auto count = countCompletions(stopped);
    stopped->startLooping(0, std::nullopt);
    SoundMixer::pumpEvents();
    render(10);
    stopped->stop();
    EXPECT_FALSE(stopped->isLooping());
    SoundMixer::pumpEvents();
    EXPECT_EQ(*count, 0);

    // A looping channel dropped by its owner plays to its end, not for ever.
    auto dropped = sound->play();
    dropped->startLooping(0, std::nullopt);
    dropped.reset();
    SoundMixer::pumpEvents();
    render(8);
    SoundMixer::pumpEvents();
    EXPECT_EQ(mixer->activeVoices(), 0);
}

// A pause stops a looping channel keeping its passes: those it went round before, heard in full, are told at the
// next pump, not its end, and not once stop() came after.
TEST_F(SoundFixture, AChannelStoppedKeepingItsPassesTellsThemAtThePump)
{
    const double frameMs = 1000.0 / 44100;
    const struct
    {
        const char* label;
        std::size_t rendered; // of a 5-frame loop
        bool endedFirst;      // looping stopped after 2 frames, so the voice ends before the call
        bool stoppedAfter;
        int kept;
        int told;
        double positionFrames;
    } CASES[] = {
        {"went round twice", 11, false, false, 2, 2, 1},
        {"not round yet", 3, false, false, 0, 0, 3},
        {"on the last frame of the pass", 4, false, false, 0, 0, 4},
        {"on the first frame after it", 5, false, false, 1, 1, 0},
        {"went round, then stopped", 11, false, true, 2, 0, 1},
        {"went round, then ended", 12, true, false, 1, 1, 5},
    };
    for (const auto& c : CASES)
    {
        auto sound = monoSound({0.1f, 0.2f, 0.3f, 0.4f, 0.5f});
        auto channel = sound->play();
        const auto count = countCompletions(channel);
        channel->startLooping(0, std::nullopt);
        SoundMixer::pumpEvents();
        if (c.endedFirst)
        {
            render(7);
            channel->stopLooping();
            render(c.rendered - 7);
        }
        else
            render(c.rendered);
        EXPECT_EQ(channel->stopKeepingPasses(), c.kept) << c.label;
        EXPECT_EQ(mixer->activeVoices(), 0) << c.label << ": its voice freed at once";
        EXPECT_FALSE(channel->isLooping()) << c.label;
        EXPECT_NEAR(channel->get_position(), c.positionFrames * frameMs, 1e-9) << c.label;
        if (c.stoppedAfter)
            channel->stop();
        EXPECT_EQ(lefts(render(3)), std::vector<float>(3, 0.0f)) << c.label << ": silent at once";
        EXPECT_EQ(*count, 0) << c.label << ": told only at the pump";
        SoundMixer::pumpEvents();
        EXPECT_EQ(*count, c.told) << c.label;
        EXPECT_EQ(mixer->activeVoices(), 0) << c.label;
        SoundMixer::pumpEvents();
        EXPECT_EQ(*count, c.told) << c.label << ", once";
        EXPECT_EQ(channel->stopKeepingPasses(), 0) << c.label << ": stopped already";
    }

    // Stopped so by a listener of the same pump (a one-shot that ended first), the loop still hears that pump's
    // pass.
    auto oneShot = monoSound({0.1f, 0.2f, 0.3f})->play();
    auto loop = monoSound({0.1f, 0.2f, 0.3f, 0.4f, 0.5f})->play();
    const auto count = countCompletions(loop);
    loop->startLooping(0, std::nullopt);
    int kept = -1;
    oneShot->addEventListener(kit::Event::SOUND_COMPLETE, [&](kit::Event&) { kept = loop->stopKeepingPasses(); });
    SoundMixer::pumpEvents();
    render(6);
    SoundMixer::pumpEvents();
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(*count, 1);
    SoundMixer::pumpEvents();
    EXPECT_EQ(*count, 1);
    EXPECT_EQ(mixer->activeVoices(), 0);
}

// Every voice freed by a stop keeping passes can be taken again before the pump, and every channel stopped so
// still hears its passes there, but for one stopped outright since.
TEST_F(SoundFixture, VoicesStoppedKeepingTheirPassesServeNewChannelsAtOnce)
{
    auto sound = monoSound({0.1f, 0.2f, 0.3f});
    std::vector<std::shared_ptr<SoundChannel>> stopped;
    std::vector<std::shared_ptr<int>> counts;
    for (int i = 0; i < SoundMixer::MAX_CHANNELS; ++i)
    {
        stopped.push_back(sound->play());
        counts.push_back(countCompletions(stopped.back()));
        stopped.back()->startLooping(0, std::nullopt);
    }
    SoundMixer::pumpEvents();
    render(4);
    for (const auto& channel : stopped)
        EXPECT_EQ(channel->stopKeepingPasses(), 1);
    stopped.front()->stop();
    std::vector<std::shared_ptr<SoundChannel>> again;
    for (int i = 0; i < SoundMixer::MAX_CHANNELS; ++i)
    {
        again.push_back(sound->play());
        ASSERT_TRUE(again.back()) << "channel " << i;
    }
    SoundMixer::pumpEvents();
    EXPECT_EQ(*counts.front(), 0) << "stopped outright";
    for (std::size_t i = 1; i < counts.size(); ++i)
        EXPECT_EQ(*counts[i], 1) << "channel " << i;
    EXPECT_EQ(mixer->activeVoices(), SoundMixer::MAX_CHANNELS);
    SoundMixer::pumpEvents();
    for (std::size_t i = 1; i < counts.size(); ++i)
        EXPECT_EQ(*counts[i], 1) << "channel " << i << ", once";
}

TEST_F(SoundFixture, ChannelsBegunInOneFrameStartOnTheSameSample)
{
    auto layerOne = monoSound({0.1f, 0.2f, 0.3f});
    auto layerTwo = monoSound({0.01f, 0.02f, 0.03f});
    auto one = layerOne->play();
    // The audio thread runs between the two calls: the first layer must not start early.
    render(100);
    auto two = layerTwo->play();
    SoundMixer::pumpEvents();
    const auto out = lefts(render(3));
    EXPECT_FLOAT_EQ(out[0], 0.11f);
    EXPECT_FLOAT_EQ(out[1], 0.22f);
    EXPECT_FLOAT_EQ(out[2], 0.33f);
}

TEST_F(SoundFixture, WithoutPumpsPendingChannelsStillStartTogether)
{
    auto sound = monoSound(std::vector<float>(4096, 0.25f));
    auto one = sound->play();
    auto two = sound->play();
    for (int block = 0; block < 7; ++block)
        EXPECT_FLOAT_EQ(render(1)[0], 0.0f) << "block " << block;
    render(1); // the eighth block starts them
    EXPECT_FLOAT_EQ(render(1)[0], 0.5f);
}

// Channels begun in a start group wait for one another however long the audio thread runs between their starts
// (a stalled main thread), past the mixer's own start of waiting channels: the pump starts them on one sample, or,
// with no pump, the mixer does at the end of the first block after the group. A group inside another holds
// nothing back by its end.
TEST_F(SoundFixture, ChannelsBegunInAStartGroupStartTogetherWhateverTheStallBetween)
{
    const struct
    {
        const char* name;
        bool pumped;
        bool nested;
    } CASES[] = {
        {"pumped", true, false}, {"not pumped", false, false}, {"in a group ended inside another", true, true}};
    auto layerOne = monoSound(std::vector<float>(8192, 0.25f));
    auto layerTwo = monoSound(std::vector<float>(8192, 0.5f));
    for (const auto& c : CASES)
    {
        std::shared_ptr<SoundChannel> one, two;
        {
            const kit::SoundStartGroup together;
            {
                std::optional<kit::SoundStartGroup> inner(std::in_place);
                one = layerOne->play();
                if (c.nested)
                    inner.reset();
                // Twice the blocks after which the mixer would start a waiting channel by itself.
                for (int block = 0; block < 16; ++block)
                    ASSERT_FLOAT_EQ(render(SoundMixer::BLOCK_FRAMES)[0], 0.0f) << c.name << ", block " << block;
                two = layerTwo->play();
            }
        }
        ASSERT_TRUE(one && two) << c.name;
        if (c.pumped)
            SoundMixer::pumpEvents();
        else
            EXPECT_FLOAT_EQ(render(1)[0], 0.0f) << c.name << ": the block after the group starts them at its end";
        EXPECT_FLOAT_EQ(render(1)[0], 0.75f) << c.name;
        EXPECT_DOUBLE_EQ(one->get_position(), two->get_position()) << c.name;
        one->stop();
        two->stop();
    }
}

// Channels stopped in a stop group read their voices as they were when the group began, however long the audio
// thread runs between their stops (a stalled main thread), a loop point it passes meanwhile included: a pause of two
// layers resumes them on one sample. A group inside another marks nothing anew; a pump ends the mark.
TEST_F(SoundFixture, ChannelsStoppedInAStopGroupStopTogetherWhateverTheStallBetween)
{
    const struct
    {
        const char* name;
        bool keepingPasses;
        bool nested;
        bool pumpedBetween;
    } CASES[] = {{"stopped", false, false, false},
                 {"stopped keeping passes", true, false, false},
                 {"in a group begun inside another", true, true, false},
                 {"pumped between the stops", true, false, true}};
    constexpr int FRAMES = 1000;
    auto layer = monoSound(std::vector<float>(FRAMES, 0.25f));
    const double frameMs = 1000.0 / SoundMixer::SAMPLE_RATE;
    for (const auto& c : CASES)
    {
        auto one = layer->play();
        auto two = layer->play();
        ASSERT_TRUE(one && two) << c.name;
        one->startLooping(0, std::nullopt);
        two->startLooping(0, std::nullopt);
        SoundMixer::pumpEvents();
        render(300);
        const auto passesTold = countCompletions(two);
        int twoPasses = 0;
        {
            const kit::SoundStopGroup together;
            std::optional<kit::SoundStopGroup> inner;
            render(100);
            if (c.nested)
                inner.emplace();
            c.keepingPasses ? (void)one->stopKeepingPasses() : one->stop();
            // Past two's loop point: it is 200 frames into its next pass when it is stopped.
            render(800);
            if (c.pumpedBetween)
                SoundMixer::pumpEvents();
            twoPasses = c.keepingPasses ? two->stopKeepingPasses() : (two->stop(), 0);
        }
        SoundMixer::pumpEvents();
        if (c.pumpedBetween)
        {
            EXPECT_NEAR(two->get_position(), 200 * frameMs, 1e-9) << c.name;
            EXPECT_EQ(*passesTold, 1) << c.name << ": the pass gone round before the pump";
            continue;
        }
        EXPECT_NEAR(one->get_position(), 300 * frameMs, 1e-9) << c.name;
        EXPECT_DOUBLE_EQ(two->get_position(), one->get_position()) << c.name;
        EXPECT_EQ(twoPasses, 0) << c.name << ": the loop point lies after the position it stopped at";
        EXPECT_EQ(*passesTold, 0) << c.name;
    }
    // Outside a group a stop reads the voice as it is.
    auto alone = layer->play();
    SoundMixer::pumpEvents();
    render(300);
    alone->stop();
    EXPECT_NEAR(alone->get_position(), 300 * frameMs, 1e-9);
}

TEST_F(SoundFixture, VolumeChangesRampOverOneBlock)
{
    auto sound = monoSound(std::vector<float>(100, 1.0f));
    auto channel = sound->play();
    SoundMixer::pumpEvents();
    EXPECT_FLOAT_EQ(render(1)[0], 1.0f);
    channel->set_soundTransform(SoundTransform(0));
    const auto ramp = lefts(render(4));
    EXPECT_FLOAT_EQ(ramp[0], 0.75f);
    EXPECT_FLOAT_EQ(ramp[1], 0.5f);
    EXPECT_FLOAT_EQ(ramp[2], 0.25f);
    EXPECT_FLOAT_EQ(ramp[3], 0.0f);
    EXPECT_FLOAT_EQ(render(1)[0], 0.0f);
}

TEST_F(SoundFixture, RateAndPitchStepThroughTheSourceWithInterpolation)
{
    // A 22.05 kHz source plays at half a frame per output frame.
    auto slow = monoSound({0.0f, 0.2f, 0.4f}, 22050);
    EXPECT_NEAR(slow->get_length(), 3000.0 / 22050, 1e-12);
    auto channel = slow->play();
    SoundMixer::pumpEvents();
    auto out = lefts(render(6));
    const std::vector<float> half{0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.4f};
    for (std::size_t i = 0; i < half.size(); ++i)
        EXPECT_FLOAT_EQ(out[i], half[i]) << "frame " << i;
    channel->stop();

    auto fast = monoSound({0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f});
    channel = fast->play();
    channel->set_pitch(2);
    SoundMixer::pumpEvents();
    out = lefts(render(4));
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_FLOAT_EQ(out[1], 0.2f);
    EXPECT_FLOAT_EQ(out[2], 0.4f);
    EXPECT_FLOAT_EQ(out[3], 0.0f);
}

TEST_F(SoundFixture, PlayReturnsNullWhenEveryChannelIsTaken)
{
    auto sound = monoSound(std::vector<float>(10, 0.0f));
    std::vector<std::shared_ptr<SoundChannel>> channels;
    for (int i = 0; i < SoundMixer::MAX_CHANNELS; ++i)
    {
        channels.push_back(sound->play());
        ASSERT_TRUE(channels.back()) << "channel " << i;
    }
    EXPECT_EQ(sound->play(), nullptr);
    channels[5]->stop();
    EXPECT_NE(sound->play(), nullptr);
    EXPECT_EQ(std::make_shared<Sound>()->play(), nullptr);
}

TEST_F(SoundFixture, ADroppedChannelPlaysOnToItsEnd)
{
    auto sound = monoSound(std::vector<float>(3, 0.5f));
    (void)sound->play();
    SoundMixer::pumpEvents();
    const auto out = lefts(render(4));
    EXPECT_FLOAT_EQ(out[2], 0.5f);
    EXPECT_FLOAT_EQ(out[3], 0.0f);
    SoundMixer::pumpEvents();
    EXPECT_EQ(mixer->activeVoices(), 0);
}

TEST_F(SoundFixture, OggFilesDecodeWholeOrStreamToTheSameSamples)
{
    const std::string path = std::string(MARROWICK_TEST_DATA) + "/kit/sounds-\xC3\xA9/tone.ogg";
    auto decoded = std::make_shared<Sound>();
    decoded->load(kit::URLRequest(path));
    auto streamed = std::make_shared<Sound>();
    int tagEvents = 0;
    streamed->addEventListener(kit::Event::ID3, [&](kit::Event&) { ++tagEvents; });
    streamed->load(kit::URLRequest(path), true);
    EXPECT_FALSE(decoded->isStreamed());
    EXPECT_TRUE(streamed->isStreamed());
    // 0.1 s at 44.1 kHz.
    EXPECT_DOUBLE_EQ(decoded->get_length(), 100.0);
    EXPECT_DOUBLE_EQ(streamed->get_length(), 100.0);
    EXPECT_EQ(streamed->get_id3().songName, "Test Tone");
    EXPECT_EQ(streamed->get_id3().artist, "The Makers");

    auto one = decoded->play(20);
    SoundMixer::pumpEvents();
    EXPECT_EQ(tagEvents, 1);
    const auto fromDecoded = render(1500);
    one->stop();
    auto two = streamed->play(20);
    SoundMixer::pumpEvents();
    const auto fromStream = render(1500);
    // Decoded whole, the samples are held in 16 bits: within half a step of full scale of the stream's.
    float loudest = 0;
    for (std::size_t i = 0; i < fromDecoded.size(); ++i)
    {
        ASSERT_NEAR(fromDecoded[i], fromStream[i], HALF_STEP) << "sample " << i;
        loudest = std::max(loudest, fromDecoded[i]);
    }
    EXPECT_GT(loudest, 0.2f); // a -6 dB sine, not silence
}

// Music streams: going round, the decoder starts the stream again on the audio thread, and the pass after the
// wrap is sample for sample the first.
TEST_F(SoundFixture, AStreamedSoundGoesRoundToTheSameSamples)
{
    auto streamed = std::make_shared<Sound>();
    streamed->load(kit::URLRequest(std::string(MARROWICK_TEST_DATA) + "/kit/sounds-\xC3\xA9/tone.ogg"), true);
    ASSERT_DOUBLE_EQ(streamed->get_length(), 100.0);
    auto channel = streamed->play();
    channel->startLooping(0, std::nullopt);
    SoundMixer::pumpEvents();
    const auto out = render(4410 + 1000);
    for (std::size_t i = 0; i < 2000; ++i)
        ASSERT_FLOAT_EQ(out[2 * 4410 + i], out[i]) << "sample " << i << " after the wrap";
    EXPECT_GT(*std::max_element(out.begin() + 2 * 4410, out.end()), 0.2f);
    SoundMixer::pumpEvents();
    EXPECT_TRUE(channel->isLooping());
    EXPECT_NEAR(channel->get_position(), 1000 * 1000.0 / 44100, 1e-9);
}

// A sound decoded whole holds 16 bits a sample, in steps of full scale or, where decoding overshoots it (a
// full-scale square wave), of its own peak, so no sample is clipped. Read from the start, after a seek and
// again from the start as a loop does, every sample is within half a step of what the decoder gives.
TEST_F(SoundFixture, DecodedSoundsAreHeldInSixteenBitsWithinHalfAStepOfTheDecoder)
{
    const struct
    {
        const char* file;
        bool overshoots;
    } CASES[] = {{"tone.ogg", false}, {"loud.ogg", true}};
    for (const auto& c : CASES)
    {
        const std::string path = std::string(MARROWICK_TEST_DATA) + "/kit/sounds-\xC3\xA9/" + c.file;
        const auto bytes = kit::ByteArray::readFile(path, kit::FileReader::MAX_SOUND_BYTES);
        ASSERT_TRUE(bytes) << c.file;
        const std::int64_t before = Sound::decodedSampleBytes();
        const auto held = kit::audio::SoundSource::fromOgg(bytes->bytes(), c.file, false);
        EXPECT_EQ(Sound::decodedSampleBytes() - before, held->frames() * held->channels() * 2) << c.file;
        const auto decoder = kit::audio::SoundSource::fromOgg(bytes->bytes(), c.file, true);
        ASSERT_EQ(held->frames(), decoder->frames()) << c.file;
        // The decoder's own samples, as a streamed sound reads them.
        std::vector<float> exact;
        float l = 0, r = 0, peak = 0;
        for (auto cursor = decoder->openCursor(); cursor->next(l, r);)
        {
            exact.insert(exact.end(), {l, r});
            peak = std::max({peak, std::abs(l), std::abs(r)});
        }
        ASSERT_EQ(peak > 1, c.overshoots) << c.file << " peaks at " << peak;
        const float halfStep = std::max(peak, 1.0f) / 32767 / 2 + 1e-6f;
        const auto cursor = held->openCursor();
        const std::int64_t middle = held->frames() / 2;
        const auto compareFrom = [&](std::int64_t first, const char* how)
        {
            int wrong = 0;
            for (std::int64_t i = first; cursor->next(l, r); ++i)
            {
                const auto at = static_cast<std::size_t>(i) * 2;
                wrong += std::abs(l - exact[at]) > halfStep || std::abs(r - exact[at + 1]) > halfStep;
            }
            EXPECT_EQ(cursor->index(), held->frames()) << c.file << ", " << how;
            EXPECT_EQ(wrong, 0) << c.file << ", " << how;
        };
        compareFrom(0, "from the start");
        cursor->seek(middle);
        compareFrom(middle, "from the middle");
        cursor->seek(0);
        compareFrom(0, "looped");
    }
}

TEST_F(SoundFixture, UnreadableFilesAreReportedByPathAndPlayNothing)
{
    const struct
    {
        const char* label;
        std::string path;
    } CASES[] = {
        {"missing", "no/such/file.ogg"},
        {"not ogg", std::string(MARROWICK_TEST_DATA) + "/kit/sounds-\xC3\xA9"},
    };
    for (const auto& c : CASES)
    {
        ::testing::internal::CaptureStderr();
        auto sound = std::make_shared<Sound>(kit::URLRequest(c.path));
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.path), std::string::npos) << c.label << ": " << err;
        EXPECT_EQ(sound->get_length(), 0.0) << c.label;
        EXPECT_EQ(sound->play(), nullptr) << c.label;
    }
}

// The decoder plays a stream cut short as far as it goes and believes the length its last page gives: both are
// refused, whole, decoded or streamed, with the file's name and what is wrong; so is any page spoilt.
TEST_F(SoundFixture, AStreamCutShortOrWithADamagedLastPageIsRefused)
{
    const std::vector<std::uint8_t> whole = toneBytes();
    ASSERT_FALSE(whole.empty());
    std::vector<std::size_t> pages;
    for (std::size_t at = 0; at + 4 <= whole.size(); ++at)
        if (std::equal(whole.begin() + static_cast<std::ptrdiff_t>(at),
                       whole.begin() + static_cast<std::ptrdiff_t>(at + 4), "OggS"))
            pages.push_back(at);
    ASSERT_GE(pages.size(), 3u) << "two header pages and sound";
    struct Case
    {
        std::string label;
        std::vector<std::uint8_t> bytes;
        std::string fault; // empty: it loads
    };
    std::vector<Case> cases = {{"whole", whole, ""}};
    const auto cut = [&whole](std::size_t size)
    { return std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)); };
    // At every page's start but the first (the stream's header alone does not open).
    for (std::size_t i = 2; i < pages.size(); ++i)
        cases.push_back({"cut before page " + std::to_string(i), cut(pages[i]),
                         "the sound file is cut short: no page ends the stream"});
    cases.push_back({"cut in the last page", cut(whole.size() - 10),
                     "the sound file is cut short, in its page at byte " + std::to_string(pages.back())});
    std::vector<std::uint8_t> spoilt = whole;
    spoilt[spoilt.size() - 5] ^= 0x5A;
    cases.push_back(
        {"a byte of the last page spoilt", spoilt,
         "the sound file is damaged: its last page, at byte " + std::to_string(pages.back()) + ", fails its checksum"});
    // The decoder reads its setup header unchecked, and writes out of bounds for some damaged ones.
    std::vector<std::uint8_t> setup = whole;
    setup[pages[1] + 100] ^= 0x5A;
    cases.push_back(
        {"a byte of the setup header spoilt", setup,
         "the sound file is damaged: its page at byte " + std::to_string(pages[1]) + " fails its checksum"});
    for (const auto& c : cases)
        for (const bool streamed : {false, true})
        {
            const std::string label = c.label + (streamed ? ", streamed" : ", decoded");
            std::string fault;
            try
            {
                const auto source = kit::audio::SoundSource::fromOgg(c.bytes, "tone.ogg", streamed);
                EXPECT_EQ(source->frames(), 4410) << label;
            }
            catch (const core::Error& e)
            {
                fault = e.what();
            }
            if (c.fault.empty())
                EXPECT_EQ(fault, "") << label;
            else
                EXPECT_NE(fault.find("tone.ogg: " + c.fault), std::string::npos) << label << ": " << fault;
        }
}

namespace
{
// Ogg pages carrying packets as an encoder lays them: 255-byte segments and a shorter one to end each packet, up to
// 255 segments a page, each page's checksum set; a page that begins inside a packet says so.
std::vector<std::uint8_t> pagesFor(const std::vector<std::vector<std::uint8_t>>& packets,
                                   std::span<const std::uint8_t> headerLike, std::uint32_t firstSequence)
{
    std::vector<std::uint8_t> lacing;
    std::vector<std::uint8_t> body;
    for (const auto& packet : packets)
    {
        for (std::size_t left = packet.size();; left -= 255)
        {
            lacing.push_back(static_cast<std::uint8_t>(std::min<std::size_t>(left, 255)));
            if (left < 255)
                break;
        }
        body.insert(body.end(), packet.begin(), packet.end());
    }
    std::vector<std::uint8_t> out;
    std::size_t bodyAt = 0;
    bool continued = false;
    for (std::size_t first = 0, sequence = firstSequence; first < lacing.size(); first += 255, ++sequence)
    {
        const std::size_t segments = std::min<std::size_t>(lacing.size() - first, 255);
        std::vector<std::uint8_t> page(headerLike.begin(), headerLike.begin() + 27);
        page[5] = continued ? 0x01 : 0x00;
        std::fill(page.begin() + 6, page.begin() + 14, 0); // a header page's granule position
        for (std::size_t i = 0; i < 4; ++i)
            page[18 + i] = static_cast<std::uint8_t>(sequence >> (8 * i));
        page[26] = static_cast<std::uint8_t>(segments);
        std::size_t size = 0;
        for (std::size_t i = first; i < first + segments; ++i)
            size += lacing[i];
        page.insert(page.end(), lacing.begin() + static_cast<std::ptrdiff_t>(first),
                    lacing.begin() + static_cast<std::ptrdiff_t>(first + segments));
        page.insert(page.end(), body.begin() + static_cast<std::ptrdiff_t>(bodyAt),
                    body.begin() + static_cast<std::ptrdiff_t>(bodyAt + size));
        bodyAt += size;
        continued = lacing[first + segments - 1] == 255;
        const std::uint32_t sum = kit::audio::oggPageChecksum(page);
        for (std::size_t i = 0; i < 4; ++i)
            page[22 + i] = static_cast<std::uint8_t>(sum >> (8 * i));
        out.insert(out.end(), page.begin(), page.end());
    }
    return out;
}

void appendWord(std::vector<std::uint8_t>& bytes, std::uint32_t word)
{
    for (std::size_t i = 0; i < 4; ++i)
        bytes.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
}
} // namespace

// The decoder is given a block of memory to open a stream in, and when its comments do not fit, it reads a
// list of them it never made. A comment header of 100,000 empty comments and a title (400 KB) needs more than
// the first block; the stream opens, decoded or streamed, with its title and every frame.
TEST_F(SoundFixture, AStreamOfMoreCommentsThanTheFirstDecoderBlockHoldsOpensWithItsTags)
{
    const std::vector<std::uint8_t> whole = toneBytes();
    ASSERT_FALSE(whole.empty());
    // The identification header's page, and the page holding the comment and setup headers after it.
    const std::size_t second = 27 + whole[26] + whole[27];
    const std::size_t segments = whole[second + 26];
    std::size_t third = second + 27 + segments;
    for (std::size_t i = 0; i < segments; ++i)
        third += whole[second + 27 + i];
    const std::size_t setupAt = second + 27 + segments + whole[second + 27];
    ASSERT_LT(whole[second + 27], 255) << "the comment header on one segment";
    std::vector<std::uint8_t> comments = {3, 'v', 'o', 'r', 'b', 'i', 's'};
    appendWord(comments, 0);
    constexpr std::uint32_t EMPTY = 100000;
    appendWord(comments, EMPTY + 1);
    for (std::uint32_t i = 0; i < EMPTY; ++i)
        appendWord(comments, 0);
    const std::string title = "TITLE=Many Words";
    appendWord(comments, static_cast<std::uint32_t>(title.size()));
    comments.insert(comments.end(), title.begin(), title.end());
    comments.push_back(1); // framing
    const std::vector<std::uint8_t> setup(whole.begin() + static_cast<std::ptrdiff_t>(setupAt),
                                          whole.begin() + static_cast<std::ptrdiff_t>(third));
    std::vector<std::uint8_t> made(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(second));
    const auto headers = pagesFor({comments, setup}, std::span(whole).subspan(second), 1);
    made.insert(made.end(), headers.begin(), headers.end());
    made.insert(made.end(), whole.begin() + static_cast<std::ptrdiff_t>(third), whole.end());
    for (const bool streamed : {false, true})
    {
        std::shared_ptr<const kit::audio::SoundSource> source;
        ASSERT_NO_THROW(source = kit::audio::SoundSource::fromOgg(made, "many.ogg", streamed));
        EXPECT_EQ(source->title(), "Many Words") << (streamed ? "streamed" : "decoded");
        EXPECT_EQ(source->frames(), 4410) << (streamed ? "streamed" : "decoded");
        const auto cursor = source->openCursor();
        float left = 0, right = 0;
        std::int64_t read = 0;
        while (cursor->next(left, right))
            ++read;
        EXPECT_EQ(read, 4410) << (streamed ? "streamed" : "decoded");
    }
}

// The length of a streamed sound is the one its last page gives, which the walk bounds only by what that page's
// packets can add; a page that claims less than the packets before it make would play on past it. Whatever the
// last page gives, the stream plays that many frames, from the start and after a seek.
TEST_F(SoundFixture, AStreamPlaysNoFramePastTheLengthItsLastPageGives)
{
    const std::vector<std::uint8_t> whole = toneBytes();
    ASSERT_FALSE(whole.empty());
    const std::size_t last = whole.size() - 521;
    ASSERT_TRUE(std::equal(whole.begin() + static_cast<std::ptrdiff_t>(last),
                           whole.begin() + static_cast<std::ptrdiff_t>(last + 4), "OggS"))
        << "the last page is the one audio page";
    // 4410 as made; 4000 within what the last packet adds; the others before the last packets.
    for (const std::int64_t frames : {4410, 4400, 4000, 3000, 1024, 1})
    {
        std::vector<std::uint8_t> made = whole;
        for (std::size_t i = 0; i < 8; ++i)
            made[last + 6 + i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(frames) >> (8 * i));
        const std::uint32_t sum = kit::audio::oggPageChecksum(std::span(made).subspan(last));
        for (std::size_t i = 0; i < 4; ++i)
            made[last + 22 + i] = static_cast<std::uint8_t>(sum >> (8 * i));
        const auto source = kit::audio::SoundSource::fromOgg(made, "tone.ogg", true);
        ASSERT_EQ(source->frames(), frames);
        const auto cursor = source->openCursor();
        for (const std::int64_t from : {std::int64_t{0}, frames / 2, std::int64_t{0}})
        {
            cursor->seek(from);
            float left = 0, right = 0;
            std::int64_t read = 0;
            while (read <= frames && cursor->next(left, right))
                ++read;
            EXPECT_EQ(read, frames - from) << frames << " frames, from " << from;
            EXPECT_EQ(cursor->index(), frames) << frames << " frames, from " << from;
        }
    }
}

// The identification header gives the sample rate in 32 bits; one the mixer cannot step through (past the
// highest rate sound is recorded at, or past INT_MAX, where the source's rate would turn negative) is refused.
TEST_F(SoundFixture, AStreamWhoseSampleRateIsPastWhatSoundIsRecordedAtIsRefused)
{
    const std::vector<std::uint8_t> whole = toneBytes();
    ASSERT_FALSE(whole.empty());
    // The first page holds the identification header alone: type, "vorbis", version, channels, then the rate.
    const std::size_t page = 27 + whole[26] + whole[27];
    const std::size_t rateAt = 27 + 1 + 12;
    ASSERT_EQ(whole[28 + 11], 2) << "two channels";
    const struct
    {
        std::uint32_t rate;
        bool refused;
    } CASES[] = {{1, false},          {8000, false},       {192000, false},    {192001, true},
                 {0x7FFFFFFFu, true}, {0x80000000u, true}, {0xFFFFFFFFu, true}};
    for (const auto& c : CASES)
        for (const bool streamed : {false, true})
        {
            std::vector<std::uint8_t> made = whole;
            for (std::size_t i = 0; i < 4; ++i)
                made[rateAt + i] = static_cast<std::uint8_t>(c.rate >> (8 * i));
            const std::uint32_t sum = kit::audio::oggPageChecksum(std::span(made).first(page));
            for (std::size_t i = 0; i < 4; ++i)
                made[22 + i] = static_cast<std::uint8_t>(sum >> (8 * i));
            const std::string label = std::to_string(c.rate) + (streamed ? " Hz, streamed" : " Hz, decoded");
            try
            {
                const auto source = kit::audio::SoundSource::fromOgg(made, "tone.ogg", streamed);
                EXPECT_FALSE(c.refused) << label;
                EXPECT_EQ(source->sampleRate(), static_cast<int>(c.rate)) << label;
            }
            catch (const core::Error& e)
            {
                EXPECT_TRUE(c.refused) << label << ": " << e.what();
                EXPECT_EQ(std::string(e.what()), "tone.ogg: the Ogg Vorbis stream's sample rate of " +
                                                     std::to_string(c.rate) +
                                                     " Hz is over the 192000 Hz a sound may have")
                    << label;
            }
        }
}

// Effects that overlap sum past full scale: the mixer turns the sum down instead of clipping it.
TEST_F(SoundFixture, OverlappingVoicesAreTurnedDownNotClipped)
{
    // A 441 Hz sine at full scale, a second long.
    std::vector<float> sine(SoundMixer::SAMPLE_RATE);
    for (std::size_t i = 0; i < sine.size(); ++i)
        sine[i] = static_cast<float>(
            std::sin(2 * 3.14159265358979 * 441.0 * static_cast<double>(i) / SoundMixer::SAMPLE_RATE));
    auto tone = monoSound(sine);
    auto alone = tone->play();
    SoundMixer::pumpEvents();
    const auto single = lefts(render(SoundMixer::BLOCK_FRAMES));
    for (std::size_t i = 0; i < single.size(); ++i)
        ASSERT_FLOAT_EQ(single[i], sine[i]) << "one voice at full scale passes as it is, at " << i;

    // Three more on top, in step with it: the sum would peak at 4.
    std::vector<std::shared_ptr<SoundChannel>> more;
    for (int i = 0; i < 3; ++i)
        more.push_back(tone->play(static_cast<double>(SoundMixer::BLOCK_FRAMES) * 1000.0 / SoundMixer::SAMPLE_RATE));
    SoundMixer::pumpEvents();
    int atFullScale = 0;
    float loudest = 0;
    for (int block = 0; block < 40; ++block)
        for (const float sample : lefts(render(SoundMixer::BLOCK_FRAMES)))
        {
            atFullScale += std::fabs(sample) >= 0.999f ? 1 : 0;
            loudest = std::max(loudest, std::fabs(sample));
        }
    EXPECT_EQ(atFullScale, 0) << "no sample held at the rail";
    EXPECT_GT(loudest, 0.9f) << "turned down, not muted";

    // Once the others stop, the gain comes back up within the release time.
    for (const auto& channel : more)
        channel->stop();
    render(SoundMixer::SAMPLE_RATE / 2);
    alone->stop();
    auto again = tone->play();
    SoundMixer::pumpEvents();
    const auto after = lefts(render(SoundMixer::BLOCK_FRAMES));
    for (std::size_t i = 0; i < after.size(); ++i)
        ASSERT_FLOAT_EQ(after[i], sine[i]) << "back at unity gain, at " << i;
}
