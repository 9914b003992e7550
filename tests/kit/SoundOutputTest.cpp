// The mixer on a real output in real time: SDL's dummy driver, and the fall-back when no driver opens.
#include "kit/Sound.h"

#include "kit/Event.h"
#include "kit/SoundChannel.h"
#include "kit/audio/SoundMixer.h"
#include "kit/audio/SoundSource.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

using kit::SoundMixer;

namespace
{
// Plays 50 ms of sound and pumps like a 200 Hz main loop until it completes; returns the milliseconds taken,
// or -1 when nothing arrived within two seconds.
double playAndWait()
{
    auto sound = std::make_shared<kit::Sound>();
    sound->loadSource(kit::audio::SoundSource::fromSamples(std::vector<float>(2205, 0.1f), 1, 44100));
    auto channel = sound->play();
    EXPECT_TRUE(channel);
    if (!channel)
        return -1;
    int completions = 0;
    channel->addEventListener(kit::Event::SOUND_COMPLETE, [&](kit::Event&) { ++completions; });
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(2))
    {
        SoundMixer::pumpEvents();
        if (completions > 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const double elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    SoundMixer::pumpEvents();
    EXPECT_EQ(completions <= 1, true);
    if (completions != 1)
        return -1;
    EXPECT_DOUBLE_EQ(channel->get_position(), 50.0);
    return elapsed;
}
} // namespace

TEST(SoundOutput, RunsInRealTimeWithoutADevice)
{
    // An unknown driver stands for a machine whose audio device does not open.
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ::testing::internal::CaptureStderr();
    const char* kind = SoundMixer::instance().outputKind();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string(kind), "device");
    EXPECT_EQ(err, "kit: no audio device; sound runs on a silent clock\n");
    const double ms = playAndWait();
    EXPECT_GE(ms, 30.0);
    EXPECT_LT(ms, 1000.0);
    SoundMixer::shutdown();

    // The warning is given once per run.
    ::testing::internal::CaptureStderr();
    (void)SoundMixer::instance();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    SoundMixer::shutdown();
}

TEST(SoundOutput, RunsOnTheDummyDriver)
{
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_STREQ(SoundMixer::instance().outputKind(), "dummy driver");
    const double ms = playAndWait();
    EXPECT_GE(ms, 30.0);
    EXPECT_LT(ms, 1000.0);
    SoundMixer::shutdown();
}
