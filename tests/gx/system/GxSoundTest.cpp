#include "gx/system/GxSound.h"

#include "FakeSound.h"

#include "gx/GxG.h"
#include "gx/GxObject.h"
#include "gx/system/GxSoundGroup.h"
#include "gx/system/frontEnds/SoundFrontEnd.h"
#include "gx/tweens/GxTween.h"
#include "gx/tweens/GxTweenManager.h"

#include "kit/AssetLibrary.h"
#include "kit/Assets.h"
#include "kit/SoundStartGroup.h"
#include "kit/audio/SoundMixer.h"
#include "kit/audio/SoundSource.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace
{
class GxSoundFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GxG::initStatics();
        GxG::sound = std::make_shared<SoundFrontEnd>();
        GxTween::globalManager = std::make_shared<GxTweenManager>();
        platform = std::make_shared<FakeSound>();
        sound = std::make_shared<GxSound>();
    }
    void TearDown() override
    {
        sound.reset();
        GxTween::globalManager = nullptr;
        GxG::sound = nullptr;
    }

    /// Output volume the sound last gave its transform (the one the platform copies).
    double outputVolume() const { return platform->last().transform.volume; }
    void tweenFor(double seconds) { GxTween::globalManager->update(seconds); }

    std::shared_ptr<FakeSound> platform;
    std::shared_ptr<GxSound> sound;
};
} // namespace

TEST_F(GxSoundFixture, LoadingMakesItExistAndPlayingMakesItActive)
{
    EXPECT_FALSE(sound->exists);
    EXPECT_FALSE(sound->active);
    sound->loadEmbedded(std::shared_ptr<kit::Sound>(platform));
    EXPECT_TRUE(sound->exists);
    EXPECT_FALSE(sound->active);
    EXPECT_FALSE(sound->get_playing());
    EXPECT_DOUBLE_EQ(sound->get_length(), 5000);
    EXPECT_EQ(sound->endTime, 5000);

    sound->play();
    ASSERT_EQ(platform->channels.size(), 1u);
    EXPECT_TRUE(sound->active);
    EXPECT_TRUE(sound->get_playing());
    EXPECT_EQ(sound->endTime, std::nullopt) << "play replaces the end time init set";
    EXPECT_EQ(platform->loopsAsked, std::vector<int>{0}) << "the platform never loops by itself";

    // Already playing: nothing changes, not even the end time.
    sound->endTime = 1234;
    sound->play(false, 100, 999);
    EXPECT_EQ(platform->channels.size(), 1u);
    EXPECT_EQ(sound->endTime, 1234);

    sound->play(true, 300);
    ASSERT_EQ(platform->channels.size(), 2u);
    EXPECT_EQ(platform->channels[0]->stops, 1);
    EXPECT_DOUBLE_EQ(platform->last().position, 300);
}

TEST_F(GxSoundFixture, PauseResumeAndTimeFollowTheirRules)
{
    sound->loadEmbedded(std::shared_ptr<kit::Sound>(platform)).play();
    platform->last().position = 1234;
    sound->pause();
    EXPECT_FALSE(sound->get_playing());
    EXPECT_FALSE(sound->active);
    EXPECT_TRUE(sound->exists);
    EXPECT_DOUBLE_EQ(sound->get_time(), 1234);
    // A paused sound resumes where it was, whatever start time is given.
    sound->play(false, 500);
    EXPECT_DOUBLE_EQ(platform->last().position, 1234);

    const struct
    {
        const char* state;
        double expectedStart;
    } CASES[] = {{"stopped", 0}, {"paused", 2000}, {"playing", 2000}};
    for (const auto& c : CASES)
    {
        sound->stop();
        if (std::string(c.state) != "stopped")
            sound->play();
        if (std::string(c.state) == "paused")
            sound->pause();
        const std::size_t before = platform->channels.size();
        sound->set_time(2000);
        EXPECT_DOUBLE_EQ(sound->get_time(), 2000) << c.state;
        if (std::string(c.state) == "playing")
        {
            ASSERT_EQ(platform->channels.size(), before + 1) << "a playing sound jumps at once";
            EXPECT_DOUBLE_EQ(platform->last().position, 2000);
            continue;
        }
        EXPECT_EQ(platform->channels.size(), before) << c.state;
        sound->play();
        EXPECT_DOUBLE_EQ(platform->last().position, c.expectedStart) << c.state;
    }
}

TEST_F(GxSoundFixture, LoopsRestartAtLoopTimeAndKeepTheirEndTime)
{
    int passes = 0;
    sound->loadEmbedded(std::shared_ptr<kit::Sound>(platform), true, false, [&] { ++passes; });
    sound->loopTime = 250;
    sound->play();
    platform->last().complete();
    EXPECT_EQ(passes, 1);
    ASSERT_EQ(platform->channels.size(), 2u);
    EXPECT_DOUBLE_EQ(platform->last().position, 250);
    EXPECT_TRUE(sound->active);

    sound->play(true, 0, 3000);
    platform->last().position = 2999;
    sound->update(0.016);
    EXPECT_EQ(passes, 1);
    platform->last().position = 3000;
    sound->update(0.016);
    EXPECT_EQ(passes, 2);
    EXPECT_DOUBLE_EQ(platform->last().position, 250);
    EXPECT_EQ(sound->endTime, 3000);
}

// The channel goes round by itself (as the kit's mixer does): a pass that ends is still seen, but the sound plays
// on on the same channel, and the channel always holds the loop that looped, loopTime and endTime ask for.
TEST_F(GxSoundFixture, ALoopGoesRoundOnItsChannelAndEveryPassIsStillSeen)
{
    using Loop = FakeChannel::Loop;
    platform->channelsTakeLoops = true;
    int passes = 0;
    sound->loadEmbedded(std::shared_ptr<kit::Sound>(platform), true, false, [&] { ++passes; });
    sound->loopTime = 250;
    sound->play();
    EXPECT_EQ(platform->last().loop, (Loop{250, std::nullopt}));
    platform->last().position = 260;
    platform->last().complete();
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(platform->channels.size(), 1u) << "no new channel, no gap";
    EXPECT_EQ(platform->last().stops, 0);
    EXPECT_TRUE(sound->get_playing());
    EXPECT_DOUBLE_EQ(sound->get_time(), 260);

    // The end time reaches the channel at the next step; the channel ends its passes there itself.
    sound->endTime = 3000;
    sound->update(0.016);
    EXPECT_EQ(platform->last().loop, (Loop{250, 3000.0}));
    platform->last().position = 3010;
    sound->update(0.016);
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(platform->channels.size(), 1u);

    // Paused and resumed, the new channel gets the loop again.
    sound->pause();
    sound->resume();
    ASSERT_EQ(platform->channels.size(), 2u);
    EXPECT_EQ(platform->last().loop, (Loop{250, 3000.0}));

    // A callback that restarts the sound (which clears its end time) still gets the restart at loopTime.
    sound->onComplete = [&]
    {
        ++passes;
        sound->play(true, 1000);
    };
    platform->last().complete();
    EXPECT_EQ(passes, 2);
    ASSERT_EQ(platform->channels.size(), 4u);
    EXPECT_DOUBLE_EQ(platform->last().position, 250);
    EXPECT_EQ(platform->last().loop, (Loop{250, std::nullopt}));

    // No longer looped: the channel is told, and the end of its pass stops the sound.
    sound->onComplete = [&] { ++passes; };
    sound->looped = false;
    sound->update(0.016);
    EXPECT_EQ(platform->last().loop, std::nullopt);
    platform->last().complete();
    EXPECT_EQ(passes, 3);
    EXPECT_FALSE(sound->get_playing());
    EXPECT_DOUBLE_EQ(sound->get_time(), 0);
}

TEST_F(GxSoundFixture, TheEndOfASoundStopsOrResetsIt)
{
    GxSoundGroup group;
    int calls = 0;
    sound->loadEmbedded(std::shared_ptr<kit::Sound>(platform), false, true,
                        [&]
                        {
                            ++calls;
                            EXPECT_TRUE(sound->exists) << "the callback runs before the reset";
                        });
    sound->persist = true;
    sound->set_group(&group);
    sound->play();
    platform->last().complete();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(sound->exists);
    EXPECT_FALSE(sound->onComplete);
    EXPECT_TRUE(sound->persist);
    EXPECT_EQ(sound->get_group(), &group);

    // Without auto destroy the sound stops at 0 and keeps what it loaded.
    auto other = std::make_shared<GxSound>();
    other->loadEmbedded(std::shared_ptr<kit::Sound>(platform));
    other->play();
    platform->last().position = 4999;
    platform->last().complete();
    EXPECT_TRUE(other->exists);
    EXPECT_FALSE(other->get_playing());
    EXPECT_DOUBLE_EQ(other->get_time(), 0);
    other->play();
    EXPECT_DOUBLE_EQ(platform->last().position, 0);

    // A stopped channel's end is no longer heard.
    other->stop();
    auto& stoppedChannel = *platform->channels.back();
    int laterCalls = 0;
    other->onComplete = [&] { ++laterCalls; };
    stoppedChannel.complete();
    EXPECT_EQ(laterCalls, 0);
}

TEST_F(GxSoundFixture, OutputVolumeIsTheProductOfItsFactors)
{
    GxSoundGroup group(0.5);
    GxG::sound->set_volume(0.8);
    sound->loadEmbedded(std::shared_ptr<kit::Sound>(platform));
    sound->set_group(&group);
    sound->set_volume(0.5);
    sound->play();
    EXPECT_NEAR(outputVolume(), 0.2, 1e-12);
    GxG::sound->muted = true;
    sound->update(0.016);
    EXPECT_DOUBLE_EQ(outputVolume(), 0);
    EXPECT_TRUE(sound->get_playing());
    GxG::sound->muted = false;

    const struct
    {
        double in, stored;
    } CLAMPS[] = {{1.5, 1}, {-0.2, 0}, {0.25, 0.25}};
    for (const auto& c : CLAMPS)
        EXPECT_DOUBLE_EQ(sound->set_volume(c.in), c.stored) << c.in;

    // Volume 0: the amplitudes read 0. Volume 0.5 with peaks 0.25 and 0.5: 0.5 and 1 of the sound itself.
    GxG::sound->set_volume(1);
    group.set_volume(1);
    sound->set_volume(0);
    platform->last().leftPeak = 0.25;
    platform->last().rightPeak = 0.5;
    sound->update(0.016);
    EXPECT_DOUBLE_EQ(sound->amplitude, 0);
    sound->set_volume(0.5);
    sound->update(0.016);
    EXPECT_DOUBLE_EQ(sound->amplitudeLeft, 0.5);
    EXPECT_DOUBLE_EQ(sound->amplitudeRight, 1);
    EXPECT_DOUBLE_EQ(sound->amplitude, 0.75);
}

TEST_F(GxSoundFixture, ProximitySetsVolumeAndPanFromTheDistance)
{
    GxObject target(0, 0);
    sound->loadEmbedded(std::shared_ptr<kit::Sound>(platform)).play();
    const struct
    {
        double soundX, soundY;
        double factor, pan;
    } CASES[] = {
        {0, 0, 1, 0}, {30, 40, 0.5, 0.3}, {100, 0, 0, 1}, {0, 250, 0, 0}, {-50, 0, 0.5, -0.5},
    };
    for (const auto& c : CASES)
    {
        sound->proximity(c.soundX, c.soundY, &target, 100, true);
        sound->update(0.016);
        EXPECT_NEAR(outputVolume(), c.factor, 1e-12) << c.soundX << "," << c.soundY;
        EXPECT_NEAR(sound->get_pan(), c.pan, 1e-12) << c.soundX << "," << c.soundY;
        EXPECT_NEAR(sound->getActualVolume(), c.factor, 1e-12);
    }
}

TEST_F(GxSoundFixture, FadesTweenTheVolumeAndReplaceEachOther)
{
    sound->loadEmbedded(std::shared_ptr<kit::Sound>(platform));
    sound->endTime = 4000;
    sound->fadeIn(1.5, 0, 1);
    ASSERT_EQ(platform->channels.size(), 1u) << "fadeIn starts a stopped sound";
    EXPECT_DOUBLE_EQ(platform->last().position, 0);
    EXPECT_EQ(sound->endTime, std::nullopt);
    tweenFor(0.75);
    EXPECT_NEAR(sound->get_volume(), 0.5, 1e-9);

    bool faded = false;
    sound->fadeOut(1.5, 0, [&] { faded = true; });
    tweenFor(0.75);
    EXPECT_NEAR(sound->get_volume(), 0.25, 1e-9) << "the fade-out starts from the volume reached";
    tweenFor(0.75);
    EXPECT_NEAR(sound->get_volume(), 0, 1e-9);
    EXPECT_TRUE(faded);
    EXPECT_TRUE(sound->get_playing()) << "a fade to 0 does not stop the sound";
}

TEST_F(GxSoundFixture, DestroyCancelsTheFadeAndLeavesTheSetterInert)
{
    sound->loadEmbedded(std::shared_ptr<kit::Sound>(platform)).play();
    sound->fadeOut(1, 0);
    sound->destroy();
    EXPECT_TRUE(GxTween::globalManager->tweens().empty()) << "the fade must not drive a recycled sound";

    EXPECT_DOUBLE_EQ(sound->set_volume(0.3), 1);
    EXPECT_DOUBLE_EQ(sound->set_pan(0.5), 0);
    EXPECT_DOUBLE_EQ(sound->get_pan(), 0);
    GxSoundGroup group;
    EXPECT_EQ(sound->set_group(&group), nullptr);

    // Pitch and time have nothing to do with the transform: a destroyed sound stores them as any other.
    EXPECT_DOUBLE_EQ(sound->set_pitch(1.5), 1.5);
    EXPECT_DOUBLE_EQ(sound->get_pitch(), 1.5);
    EXPECT_DOUBLE_EQ(sound->set_time(2000), 2000);
    EXPECT_DOUBLE_EQ(sound->get_time(), 2000);

    // Loaded again, it works as new and the old fade is gone for good.
    sound->loadEmbedded(std::shared_ptr<kit::Sound>(platform)).play();
    sound->set_volume(0.8);
    tweenFor(0.5);
    EXPECT_DOUBLE_EQ(sound->get_volume(), 0.8);
}

TEST_F(GxSoundFixture, FocusPausesOnlyWhatPlays)
{
    auto paused = std::make_shared<GxSound>();
    sound->loadEmbedded(std::shared_ptr<kit::Sound>(platform)).play();
    paused->loadEmbedded(std::shared_ptr<kit::Sound>(platform)).play();
    platform->last().position = 700;
    paused->pause();
    platform->channels[0]->position = 1500;

    sound->onFocusLost();
    paused->onFocusLost();
    EXPECT_FALSE(sound->get_playing());
    sound->onFocus();
    paused->onFocus();
    EXPECT_TRUE(sound->get_playing());
    EXPECT_DOUBLE_EQ(platform->last().position, 1500);
    EXPECT_FALSE(paused->get_playing());
    paused->resume();
    EXPECT_DOUBLE_EQ(platform->last().position, 700);
}

TEST_F(GxSoundFixture, KillAndPlatformRefusalMakeItRecyclable)
{
    sound->loadEmbedded(std::shared_ptr<kit::Sound>(platform)).play();
    sound->kill();
    EXPECT_FALSE(sound->get_playing());
    EXPECT_FALSE(sound->alive);
    EXPECT_FALSE(sound->exists);
    EXPECT_EQ(platform->channels[0]->stops, 1);

    platform->refuse = true;
    sound->loadEmbedded(std::shared_ptr<kit::Sound>(platform)).play();
    EXPECT_FALSE(sound->exists);
    EXPECT_FALSE(sound->active);

    // An id the catalogue does not know loads nothing: the sound exists and never plays.
    kit::Assets::reset();
    kit::Assets::registerLibrary("default", std::make_shared<kit::AssetLibrary>());
    ::testing::internal::CaptureStdout();
    sound->loadEmbedded(std::string("assets/sounds/nothing.ogg")).play();
    (void)::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(sound->exists);
    EXPECT_FALSE(sound->get_playing());
    EXPECT_DOUBLE_EQ(sound->get_length(), 0);
    kit::Assets::reset();

    // A null source leaves the sound untouched, not even reset.
    sound->x = 5;
    sound->loadEmbedded(std::monostate());
    EXPECT_DOUBLE_EQ(sound->x, 5);
}

TEST_F(GxSoundFixture, GroupsHoldEachMemberOnceAndApplyTheirVolume)
{
    GxSoundGroup a(1);
    GxSoundGroup b(0.25);
    sound->loadEmbedded(std::shared_ptr<kit::Sound>(platform)).play();
    EXPECT_TRUE(a.add(sound.get()));
    EXPECT_FALSE(a.add(sound.get()));
    sound->set_group(&b);
    EXPECT_TRUE(a.sounds.empty());
    ASSERT_EQ(b.sounds.size(), 1u);
    EXPECT_DOUBLE_EQ(outputVolume(), 0.25);
    EXPECT_FALSE(a.remove(sound.get()));
    b.set_volume(0.5);
    EXPECT_DOUBLE_EQ(outputVolume(), 0.5);
    EXPECT_TRUE(b.remove(sound.get()));
    EXPECT_EQ(sound->get_group(), nullptr);
    EXPECT_DOUBLE_EQ(outputVolume(), 1);

    // A sound that goes away leaves no dangling member behind.
    {
        auto temporary = std::make_shared<GxSound>();
        temporary->loadEmbedded(std::shared_ptr<kit::Sound>(platform));
        a.add(temporary.get());
    }
    EXPECT_TRUE(a.sounds.empty());
}

TEST_F(GxSoundFixture, ToStringNamesThePlayingStateAndTimes)
{
    sound->loadEmbedded(std::shared_ptr<kit::Sound>(platform));
    EXPECT_EQ(sound->toString(), "(playing: false | time: 0 | length: 5000 | volume: 1)");
}

// On the kit's mixer, stepped by hand: a 100-frame loop whose voice went round (110 frames mixed) before the
// next pump, when the game pauses, stops or ends it in between.
TEST(GxSoundOnTheSteppedMixer, PassesGoneRoundBeforeAPauseAreToldAndNoneAfterAStop)
{
    constexpr int RATE = 44100;
    const double frameMs = 1000.0 / RATE;
    const struct
    {
        const char* label;
        std::function<void(GxSound&)> between; // after the wrap, before the pump
        std::function<void(GxSound&)> atPump;  // the callback
        int passes;                            // told in all, 50 frames after the pump
        bool playing;
        double timeMs; // where it is then
    } CASES[] = {
        {"paused and resumed", [](GxSound& s) { s.pause().resume(); }, nullptr, 1, true, 60 * frameMs},
        {"focus lost", [](GxSound& s) { s.onFocusLost(); }, nullptr, 1, false, 10 * frameMs},
        {"focus lost and back",
         [](GxSound& s)
         {
             s.onFocusLost();
             s.onFocus();
         },
         nullptr, 1, true, 60 * frameMs},
        {"paused, then stopped", [](GxSound& s) { s.pause().stop(); }, nullptr, 0, false, 0},
        {"stopped", [](GxSound& s) { s.stop(); }, nullptr, 0, false, 0},
        {"paused, the loop ended by its callback", [](GxSound& s) { s.pause(); }, [](GxSound& s) { s.looped = false; },
         1, false, 0},
        {"the loop ended by its callback", nullptr, [](GxSound& s) { s.looped = false; }, 1, false, 0},
        {"left alone", nullptr, nullptr, 1, true, 60 * frameMs},
    };
    for (const auto& c : CASES)
    {
        kit::SoundMixer& mixer = kit::SoundMixer::useManualClock();
        GxG::initStatics();
        GxG::sound = std::make_shared<SoundFrontEnd>();
        auto platformSound = std::make_shared<kit::Sound>();
        platformSound->loadSource(kit::audio::SoundSource::fromSamples(std::vector<float>(100, 0.5f), 1, RATE));
        auto sound = std::make_shared<GxSound>();
        int passes = 0;
        sound->loadEmbedded(std::shared_ptr<kit::Sound>(platformSound), true, false,
                            [&]
                            {
                                ++passes;
                                if (c.atPump)
                                    c.atPump(*sound);
                            });
        sound->play();
        kit::SoundMixer::pumpEvents();
        mixer.render(nullptr, 110);
        if (c.between)
            c.between(*sound);
        kit::SoundMixer::pumpEvents();
        std::vector<float> after(2 * 50);
        mixer.render(after.data(), 50);
        kit::SoundMixer::pumpEvents();
        sound->update(0.016);
        EXPECT_EQ(passes, c.passes) << c.label;
        EXPECT_EQ(sound->get_playing(), c.playing) << c.label;
        EXPECT_NEAR(sound->get_time(), c.timeMs, 1e-9) << c.label;
        EXPECT_EQ(after[0] > 0, c.playing) << c.label << ": heard after the pump";
        // Nothing more is told later, paused, resumed or stopped.
        sound->resume();
        kit::SoundMixer::pumpEvents();
        mixer.render(nullptr, 20);
        sound->stop();
        kit::SoundMixer::pumpEvents();
        EXPECT_EQ(passes, c.passes) << c.label << ", later";
        EXPECT_EQ(mixer.activeVoices(), 0) << c.label;
        sound.reset();
        GxG::sound = nullptr;
    }
    kit::SoundMixer::shutdown();
}

namespace
{
// The kit's mixer stepped by hand, with a 100-frame loop whose frame i sounds at (i + 1) / 128: every frame mixed
// tells which frame of the loop was heard.
struct SteppedLoop
{
    static constexpr int RATE = 44100;
    static constexpr int FRAMES = 100;
    static constexpr double FRAME_MS = 1000.0 / RATE;

    SteppedLoop() : mixer(kit::SoundMixer::useManualClock()), platformSound(std::make_shared<kit::Sound>())
    {
        GxG::initStatics();
        GxG::sound = std::make_shared<SoundFrontEnd>();
        std::vector<float> ramp(FRAMES);
        for (std::size_t i = 0; i < ramp.size(); ++i)
            ramp[i] = static_cast<float>(i + 1) / 128;
        platformSound->loadSource(kit::audio::SoundSource::fromSamples(std::move(ramp), 1, RATE));
    }
    ~SteppedLoop()
    {
        GxG::sound = nullptr;
        kit::SoundMixer::shutdown();
    }
    SteppedLoop(const SteppedLoop&) = delete;
    SteppedLoop& operator=(const SteppedLoop&) = delete;

    /// A looped sound counting its passes.
    std::shared_ptr<GxSound> loop(int& passes) const
    {
        auto sound = std::make_shared<GxSound>();
        sound->loadEmbedded(platformSound, true, false, [&passes] { ++passes; });
        return sound;
    }
    /// Mixes frames: the loop frame heard in each, -1 for silence.
    std::vector<int> heard(std::size_t frames)
    {
        out.resize(2 * frames);
        mixer.render(out.data(), frames);
        std::vector<int> frame(frames);
        for (std::size_t i = 0; i < frames; ++i)
            frame[i] = static_cast<int>(std::lround(out[2 * i] * 128)) - 1;
        return frame;
    }

    kit::SoundMixer& mixer;
    std::shared_ptr<kit::Sound> platformSound;
    std::vector<float> out;
};

// What a listener hears of the loop: each frame after the one before, round and round. A pass ends as its last
// frame is heard.
struct LoopFollower
{
    /// False for a frame out of turn: one skipped or heard again.
    bool hear(int frame)
    {
        if (frame != next)
            return false;
        if (frame == SteppedLoop::FRAMES - 1)
            ++wraps;
        next = (frame + 1) % SteppedLoop::FRAMES;
        return true;
    }
    int next = 0;
    int wraps = 0;
};
} // namespace

// However close to the end of a pass the pause lands, the pass is told once, and the resumed loop goes round on
// its new channel from its first frame, with nothing lost and nothing heard twice.
TEST(GxSoundOnTheSteppedMixer, APauseNearThePassEndTellsThePassOnceAndTheResumedLoopGoesRound)
{
    for (const int pausedAfter : {97, 98, 99, 100, 101})
        for (const bool pumpWhilePaused : {false, true})
        {
            const std::string label =
                std::to_string(pausedAfter) + " frames" + (pumpWhilePaused ? ", a pump while paused" : "");
            SteppedLoop stepped;
            int passes = 0;
            const auto sound = stepped.loop(passes);
            sound->play();
            kit::SoundMixer::pumpEvents();
            LoopFollower follower;
            for (const int frame : stepped.heard(static_cast<std::size_t>(pausedAfter)))
                ASSERT_TRUE(follower.hear(frame)) << label << ": frame " << frame << " before the pause";
            sound->pause();
            EXPECT_NEAR(sound->get_time(), follower.next * SteppedLoop::FRAME_MS, 1e-9) << label;
            if (pumpWhilePaused)
            {
                kit::SoundMixer::pumpEvents();
                EXPECT_EQ(passes, follower.wraps) << label << ": told while paused";
            }
            sound->resume();
            kit::SoundMixer::pumpEvents();
            for (const int frame : stepped.heard(static_cast<std::size_t>(300 - pausedAfter)))
                ASSERT_TRUE(follower.hear(frame)) << label << ": frame " << frame << " after the resume";
            kit::SoundMixer::pumpEvents();
            sound->update(0.016);
            EXPECT_EQ(follower.wraps, 3) << label;
            EXPECT_EQ(passes, 3) << label;
            EXPECT_TRUE(sound->get_playing()) << label;
            EXPECT_NEAR(sound->get_time(), 0, 1e-9) << label;
        }
}

// A long run of pauses, resumes, focus changes, pumps and mixing in a seeded random order: after every pump the
// passes told are the passes heard, and the loop is heard frame after frame whenever it plays.
TEST(GxSoundOnTheSteppedMixer, PassesToldArePassesHeardThroughARandomRunOfPausesAndResumes)
{
    SteppedLoop stepped;
    int passes = 0;
    const auto sound = stepped.loop(passes);
    sound->play();
    kit::SoundMixer::pumpEvents();
    bool started = true; // false from a resume until the pump that starts its channel
    LoopFollower follower;
    std::mt19937 random(20240611);
    for (int step = 0; step < 40000; ++step)
    {
        const bool wasPlaying = sound->get_playing();
        switch (random() % 6)
        {
        case 0:
            for (const int frame : stepped.heard(1 + random() % 230))
                if (frame >= 0)
                    ASSERT_TRUE(follower.hear(frame)) << "step " << step << ": frame " << frame << " out of turn";
                else
                    ASSERT_FALSE(sound->get_playing() && started) << "step " << step << ": silent while playing";
            break;
        case 1:
            sound->pause();
            break;
        case 2:
            sound->resume();
            break;
        case 3:
            sound->onFocusLost();
            break;
        case 4:
            sound->onFocus();
            break;
        default:
            kit::SoundMixer::pumpEvents();
            sound->update(0.016);
            started = true;
            ASSERT_EQ(passes, follower.wraps) << "step " << step;
            ASSERT_NEAR(sound->get_time(), follower.next * SteppedLoop::FRAME_MS, 1e-9) << "step " << step;
            break;
        }
        if (!wasPlaying && sound->get_playing())
            started = false;
        ASSERT_EQ(stepped.mixer.activeVoices(), sound->get_playing() ? 1 : 0) << "step " << step;
    }
    EXPECT_GT(follower.wraps, 1000);
}

// Loops that went round, focus lost and back before the next pump: every loop that played plays on where it was,
// its pass told once, however many of the mixer's voices were taken.
TEST(GxSoundOnTheSteppedMixer, FocusLostAndBackBeforeAPumpKeepsEveryLoop)
{
    for (const int loops : {17, 20, kit::SoundMixer::MAX_CHANNELS, kit::SoundMixer::MAX_CHANNELS + 8})
    {
        SteppedLoop stepped;
        int passes = 0;
        for (int i = 0; i < loops; ++i)
            GxG::sound->load(stepped.platformSound, 0.01, true, nullptr, false, true, std::nullopt, [&] { ++passes; });
        const auto playing = [&]
        {
            return std::count_if(GxG::sound->list->members.begin(), GxG::sound->list->members.end(),
                                 [](const auto& s) { return s && s->get_playing(); });
        };
        const int played = std::min(loops, kit::SoundMixer::MAX_CHANNELS);
        ASSERT_EQ(playing(), played) << loops;
        kit::SoundMixer::pumpEvents();
        stepped.heard(150);
        GxG::sound->onFocusLost();
        EXPECT_EQ(stepped.mixer.activeVoices(), 0) << loops << ": paused, no voice is kept";
        GxG::sound->onFocus();
        kit::SoundMixer::pumpEvents();
        EXPECT_EQ(playing(), played) << loops;
        EXPECT_EQ(passes, played) << loops;
        EXPECT_EQ(stepped.mixer.activeVoices(), played) << loops;
        stepped.heard(10);
        kit::SoundMixer::pumpEvents();
        for (const auto& s : GxG::sound->list->members)
            if (s && s->get_playing())
            {
                s->update(0.016);
                EXPECT_NEAR(s->get_time(), 60 * SteppedLoop::FRAME_MS, 1e-9) << loops << ": where it was";
            }
        EXPECT_EQ(passes, played) << loops;
    }
}

namespace
{
// A silent one-shot begun with a loop in one start group starts on the same sample, so its position is how far
// the loop has played in all, whatever the machine's speed.
struct PlayedSoFar
{
    explicit PlayedSoFar(int rate) : sound(std::make_shared<kit::Sound>())
    {
        sound->loadSource(kit::audio::SoundSource::fromSamples(
            std::vector<float>(static_cast<std::size_t>(20 * rate), 0.0f), 1, rate));
    }
    /// Starts the loop, then the one-shot, the main thread held for stall between the two (a busy machine, or a
    /// debugger stopping only this thread).
    void startWith(GxSound& loop, std::chrono::milliseconds stall)
    {
        const kit::SoundStartGroup together;
        loop.play();
        std::this_thread::sleep_for(stall);
        channel = sound->play();
    }
    [[nodiscard]] double ms() const { return channel ? channel->get_position() : 0; }

    std::shared_ptr<kit::Sound> sound;
    std::shared_ptr<kit::SoundChannel> channel;
};

// A looped sound of frames samples at one level, its passes counted, started with the one-shot that times it.
struct TimedLoop
{
    TimedLoop(std::size_t frames, float level, int rate, std::chrono::milliseconds stall) : played(rate)
    {
        auto platformSound = std::make_shared<kit::Sound>();
        platformSound->loadSource(kit::audio::SoundSource::fromSamples(std::vector<float>(frames, level), 1, rate));
        sound->loadEmbedded(std::shared_ptr<kit::Sound>(platformSound), true, false, [this] { ++passes; });
        played.startWith(*sound, stall);
    }
    TimedLoop(const TimedLoop&) = delete;
    TimedLoop& operator=(const TimedLoop&) = delete;

    std::shared_ptr<GxSound> sound = std::make_shared<GxSound>();
    int passes = 0;
    PlayedSoFar played;
};

// The passes a loop of loopFrames has gone round after playedMs in all. The mixer counts a pass as its last
// frame is heard; a frame or two either way is allowed.
int passesAfter(double playedMs, int loopFrames, int rate, int frameSlack)
{
    const auto frames = static_cast<long long>(std::llround(playedMs * rate / 1000.0)) + frameSlack;
    return frames < 0 ? 0 : static_cast<int>(frames / loopFrames);
}

// No stall between the two starts, and one longer than the mixer waits for a frame's end (8 blocks, 93 ms)
// before it starts waiting channels by itself.
const std::chrono::milliseconds STALLS_BETWEEN_STARTS[] = {std::chrono::milliseconds(0),
                                                           std::chrono::milliseconds(200)};
} // namespace

// The same machine on the kit's mixer in real time. However long the main loop sleeps (a busy machine), between the
// two starts too, every pass the mixer made is told once at the next pump, however many there were since the last,
// and none after stop().
TEST(GxSoundOnTheMixer, LoopsThroughRealCompletions)
{
    constexpr int RATE = 44100;
    constexpr int LOOP_FRAMES = 1323; // 30 ms
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (const auto stall : STALLS_BETWEEN_STARTS)
    {
        SCOPED_TRACE(testing::Message() << stall.count() << " ms between the starts");
        GxG::initStatics();
        GxG::sound = std::make_shared<SoundFrontEnd>();
        TimedLoop loop(LOOP_FRAMES, 0.2f, RATE, stall);
        const std::shared_ptr<GxSound>& looping = loop.sound;
        const int& passes = loop.passes;
        const PlayedSoFar& played = loop.played;
        ASSERT_TRUE(played.channel);

        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (passes < 3 && std::chrono::steady_clock::now() < deadline)
        {
            const double before = played.ms();
            kit::SoundMixer::pumpEvents();
            const double after = played.ms();
            ASSERT_GE(passes, passesAfter(before, LOOP_FRAMES, RATE, -1))
                << "a pass went untold, " << before << " ms in";
            ASSERT_LE(passes, passesAfter(after, LOOP_FRAMES, RATE, 2)) << "a pass told twice, " << after << " ms in";
            looping->update(0.005);
            EXPECT_TRUE(looping->get_playing());
            EXPECT_LT(looping->get_time(), 30.0) << "the position reads from the loop's start again";
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_GE(passes, 3) << "the loop did not go round within 30 s";

        looping->stop();
        EXPECT_FALSE(looping->get_playing());
        const int atStop = passes;
        const double stoppedAt = played.ms();
        // Three more loop lengths played out on the mixer, pumped as ever.
        while (played.ms() < stoppedAt + 90 && std::chrono::steady_clock::now() < deadline)
        {
            kit::SoundMixer::pumpEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        kit::SoundMixer::pumpEvents();
        EXPECT_GE(played.ms(), stoppedAt + 90);
        EXPECT_EQ(passes, atStop) << "a pass told after stop()";
        kit::SoundMixer::shutdown();
        GxG::sound = nullptr;
    }
}

// The same loop on a real output, SDL's disk driver, which writes every mixed sample to a file: a main loop that
// stalls across the loop points is never heard as a gap, and every pass is still seen once it runs again, whether
// or not it stalled between the two starts.
TEST(GxSoundOnTheMixer, ALoopGoesRoundWithoutAGapWhileTheMainLoopStalls)
{
    constexpr int RATE = 44100;
    for (const auto stall : STALLS_BETWEEN_STARTS)
    {
        SCOPED_TRACE(testing::Message() << stall.count() << " ms between the starts");
        const support::TempFolder scratch("gx-sound-loop-");
        const std::filesystem::path file = scratch.path() / "mixed.raw";
        const char* formerDriver = std::getenv("SDL_AUDIODRIVER");
        const std::string driverAfter = formerDriver ? formerDriver : "dummy";
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        kit::SoundMixer::shutdown();
        const std::string kind = kit::SoundMixer::instance().outputKind();
        // The suites after this one play on the driver they were given.
        ::setenv("SDL_AUDIODRIVER", driverAfter.c_str(), 1);
        ::unsetenv("SDL_DISKAUDIOFILE");
        if (kind != "device")
        {
            kit::SoundMixer::shutdown();
            GTEST_SKIP() << "SDL has no disk audio driver here";
        }
        GxG::initStatics();
        GxG::sound = std::make_shared<SoundFrontEnd>();
        // A quarter of a second at a steady level: a sample missing at a loop point shows as silence.
        TimedLoop loop(RATE / 4, 0.25f, RATE, stall);
        const std::shared_ptr<GxSound>& music = loop.sound;
        const int& passes = loop.passes;
        const PlayedSoFar& played = loop.played;
        ASSERT_TRUE(played.channel);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        const auto waitUntilPlayed = [&](double ms, bool mainLoopRuns)
        {
            while (played.ms() < ms && std::chrono::steady_clock::now() < deadline)
            {
                if (mainLoopRuns)
                {
                    kit::SoundMixer::pumpEvents();
                    music->update(0.005);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            return played.ms() >= ms;
        };
        EXPECT_TRUE(waitUntilPlayed(150, true));
        // Stalled over the loop points at 250 and 500 ms.
        EXPECT_TRUE(waitUntilPlayed(650, false));
        // Up to 50 ms before the loop point at 1000 ms: a pass told early shows.
        EXPECT_TRUE(waitUntilPlayed(950, true));
        const double beforeLastPump = played.ms();
        kit::SoundMixer::pumpEvents();
        const double afterLastPump = played.ms();
        music->stop();
        kit::SoundMixer::shutdown();
        GxG::sound = nullptr;

        std::vector<float> samples;
        {
            std::ifstream in(file, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            samples.resize(bytes.size() / sizeof(float));
            std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
        }
        std::filesystem::remove(file);
        // Left channel: from the first frame heard to the last, the longest run of silence.
        std::size_t first = samples.size(), last = 0, run = 0, longestGap = 0;
        for (std::size_t frame = 0; 2 * frame < samples.size(); ++frame)
        {
            if (samples[2 * frame] < 0.1f)
            {
                ++run;
                continue;
            }
            if (first < samples.size())
                longestGap = std::max(longestGap, run);
            first = std::min(first, frame);
            last = frame;
            run = 0;
        }
        ASSERT_LT(first, samples.size()) << "nothing was heard";
        const double heardMs = static_cast<double>(last - first + 1) * 1000.0 / RATE;
        EXPECT_GT(heardMs, 900.0) << "every block mixed was written";
        EXPECT_EQ(longestGap, 0u) << "a gap of " << static_cast<double>(longestGap) * 1000.0 / RATE << " ms";
        EXPECT_GE(passes, passesAfter(beforeLastPump, RATE / 4, RATE, -1));
        EXPECT_LE(passes, passesAfter(afterLastPump, RATE / 4, RATE, 2));
    }
}
