/*
 * Tries three outputs in turn and hands back the first that starts: SDL's default device, SDL's
 * dummy driver, then a thread paced by the steady clock. Mixing can begin before openAudioOut
 * returns, on another thread, so what the mix function uses must be ready before the call and
 * outlive the returned object.
 */
#include "kit/audio/AudioOut.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace kit::audio
{
namespace
{
void warnNoDevice()
{
    static bool warned = false;
    if (warned)
        return;
    warned = true;
    std::fputs("kit: no audio device; sound runs on a silent clock\n", stderr);
}

class SdlOut final : public AudioOut
{
public:
    SdlOut(MixFunction mix, bool dummy, bool ownsDriver) : _mix(std::move(mix)), _dummy(dummy), _ownsDriver(ownsDriver)
    {
    }
    // The device is closed first: that ends the callbacks, which use _mix, before the driver under
    // them is shut down.
    ~SdlOut() override
    {
        if (_device != 0)
            SDL_CloseAudioDevice(_device);
        if (_ownsDriver)
            SDL_AudioQuit();
        else
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool open(int sampleRate, int blockFrames)
    {
        SDL_AudioSpec want{};
        want.freq = sampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = static_cast<Uint16>(blockFrames);
        want.callback = &SdlOut::callback;
        // The callback gets this raw pointer, so the object must stay at one address while the
        // device is open.
        want.userdata = this;
        SDL_AudioSpec have{};
        // No allowed changes: SDL converts to whatever the device wants, so the mixer always sees this format.
        _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (_device == 0)
            return false;
        // SDL opens a device paused; the callbacks start here.
        SDL_PauseAudioDevice(_device, 0);
        return true;
    }

    [[nodiscard]] const char* kind() const override { return _dummy ? "dummy driver" : "device"; }

private:
    static void callback(void* self, Uint8* stream, int length)
    {
        // SDL gives the length in bytes, and a stereo float frame takes 8: 4096 bytes are 512
        // frames.
        const auto frames = static_cast<std::size_t>(length) / (2 * sizeof(float));
        static_cast<SdlOut*>(self)->_mix(reinterpret_cast<float*>(stream), frames);
    }

    MixFunction _mix;
    SDL_AudioDeviceID _device = 0;
    bool _dummy = false;
    bool _ownsDriver = false; // the audio driver was started with SDL_AudioInit, not as a subsystem
};

// Calls the mixer at the pace of real playback and throws the samples away, so sounds still end on time.
class SilentClock final : public AudioOut
{
public:
    SilentClock(MixFunction mix, int sampleRate, int blockFrames)
        : _mix(std::move(mix)), _buffer(static_cast<std::size_t>(blockFrames) * 2)
    {
        // The real time one block lasts: 480 frames at 48000 Hz give 10 ms.
        const auto block = std::chrono::nanoseconds(static_cast<long long>(blockFrames) * 1000000000LL / sampleRate);
        _thread = std::thread(
            [this, block, blockFrames]
            {
                auto next = std::chrono::steady_clock::now();
                while (!_stop.load())
                {
                    _mix(_buffer.data(), static_cast<std::size_t>(blockFrames));
                    // The deadline moves on from the last deadline, not from now, so mixing time
                    // adds no drift; after a late block the sleep returns at once until the clock
                    // has caught up.
                    next += block;
                    std::this_thread::sleep_until(next);
                }
            });
    }
    ~SilentClock() override
    {
        _stop.store(true);
        // The thread uses _mix and _buffer, so it must end before they are destroyed. It sees the
        // stop after its current sleep, about a block later at most.
        _thread.join();
    }
    [[nodiscard]] const char* kind() const override { return "silent clock"; }

private:
    MixFunction _mix;
    std::vector<float> _buffer;
    std::atomic<bool> _stop{false};
    std::thread _thread;
};
} // namespace

std::unique_ptr<AudioOut> openAudioOut(MixFunction mix, int sampleRate, int blockFrames)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
    {
        // The mix function is copied, since a failed open leaves it needed for the next fallback.
        // SDL may already be running its dummy driver here if the environment asked for it; that
        // gives no warning.
        auto out = std::make_unique<SdlOut>(mix, std::strcmp(SDL_GetCurrentAudioDriver(), "dummy") == 0, false);
        if (out->open(sampleRate, blockFrames))
            return out;
        // Shuts the audio subsystem down before another driver is started below.
        out.reset();
    }
    // The dummy driver keeps SDL's timing without a device; it is never chosen by SDL on its own.
    if (SDL_AudioInit("dummy") == 0)
    {
        auto out = std::make_unique<SdlOut>(mix, true, true);
        if (out->open(sampleRate, blockFrames))
        {
            warnNoDevice();
            return out;
        }
        out.reset();
    }
    warnNoDevice();
    return std::make_unique<SilentClock>(std::move(mix), sampleRate, blockFrames);
}
} // namespace kit::audio
