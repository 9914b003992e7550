#include "kit/Lib.h"

#include "kit/Assets.h"
#include "kit/LoaderInfo.h"
#include "kit/QuitSignal.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"
#include "kit/StorageReserve.h"
#include "kit/audio/SoundMixer.h"

#include "core/Error.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <utility>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace kit
{
namespace
{
struct LibState
{
    PackageInfo package;
    std::function<double()> clock;
    std::shared_ptr<Stage> stage;
    std::shared_ptr<Sprite> root;
    std::function<void()> shutdown;
};
LibState& state()
{
    static LibState s;
    return s;
}

double monotonicMs()
{
    using Clock = std::chrono::steady_clock;
    static const Clock::time_point start = Clock::now();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool isSafeAddress(const std::string& url)
{
    if (url.empty() || url.front() == '-')
        return false;
    for (const char ch : url)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F)
            return false;
    return true;
}
} // namespace

void Lib::setPackage(std::string company, std::string file, std::string packageId, std::string version)
{
    state().package = PackageInfo{std::move(company), std::move(file), std::move(packageId), std::move(version)};
}

const PackageInfo& Lib::package()
{
    return state().package;
}

std::shared_ptr<Stage> Lib::createStage(int width, int height, double frameRate, std::uint32_t color, int flags,
                                        const std::string& title, const std::shared_ptr<BitmapData>& /*icon*/)
{
    closeStage();
#ifdef __GLIBC__
    // Pictures let go of their pixels once uploaded; left to itself glibc raises its mapping threshold after
    // the first large free and keeps such blocks in the heap, so the memory would never go back.
    // And it hands the top of the heap back as soon as 128 KiB lie free there, so every picture decoded after
    // one was let go faulted its pages in afresh (most of a game's page faults, a fifth of its CPU in the
    // kernel): 32 MiB of free top are kept.
    static const bool fixedThreshold =
        mallopt(M_MMAP_THRESHOLD, StorageReserve::MAPPING_THRESHOLD_BYTES) == 1 && mallopt(M_TOP_PAD, 32 << 20) == 1;
    static_cast<void>(fixedThreshold);
#endif
    static_cast<void>(clockMs()); // the clock counts from here at the latest
    LibState& s = state();
    s.stage = std::make_shared<Stage>(width, height, frameRate, color, flags, title);
    s.root = std::make_shared<Sprite>();
    s.root->set_loaderInfo(LoaderInfo::create(s.root.get()));
    s.stage->addChild(s.root);
    return s.stage;
}

int Lib::create(const std::function<void()>& onReady, int width, int height, double frameRate, std::uint32_t color,
                int flags, const std::string& title, const std::shared_ptr<BitmapData>& icon)
{
    int code = 1;
    try
    {
        const std::shared_ptr<Stage> stage = createStage(width, height, frameRate, color, flags, title, icon);
        // Every way the run ends comes back here, so one shutdown serves them all: an escaped exception too,
        // whose process would otherwise end inside the frame with the game and the engine holding kit objects.
        const bool ran = core::runReporting(
            [&]
            {
                if (onReady)
                    onReady();
                code = stage->run();
            });
        if (!ran)
            code = 1;
    }
    catch (const core::Error& e)
    {
        // No window here (no display, no GL): the reason is for the player to read, no stack trace.
        std::fprintf(stderr, "Error: %s\n", e.what());
    }
    // Should the shutdown stall after a quit signal, its watchdog ends the process with the code asked.
    QuitSignal::setExitCode(code);
    if (const std::function<void()> letGo = std::exchange(state().shutdown, nullptr);
        letGo && !core::runReporting(letGo))
        code = 1;
    closeKit();
    return code;
}

void Lib::setShutdown(std::function<void()> letGo)
{
    state().shutdown = std::move(letGo);
}

void Lib::closeKit()
{
    // The window and its GL context, then the sound output's thread and its voices, so the catalogue's cached
    // pictures, sounds and fonts go with no GL call and no voice reading them, then SDL. Nothing is left for the
    // exit handlers, whose order across files is not defined.
    closeStage();
    SoundMixer::shutdown();
    Assets::reset();
    SDL_Quit();
}

void Lib::closeStage()
{
    LibState& s = state();
    if (s.root && s.stage && s.root->get_parent() == s.stage.get())
        s.stage->removeChild(s.root);
    s.root.reset();
    s.stage.reset();
}

const std::shared_ptr<Sprite>& Lib::current()
{
    return state().root;
}

Stage* Lib::stage()
{
    return state().stage.get();
}

int Lib::getTimer()
{
    return static_cast<int>(std::floor(clockMs()));
}

double Lib::clockMs()
{
    const LibState& s = state();
    return s.clock ? s.clock() : monotonicMs();
}

void Lib::setClock(std::function<double()> msClock)
{
    state().clock = std::move(msClock);
}

void Lib::getURL(const URLRequest& request, const std::string& /*target*/)
{
    if (!isSafeAddress(request.url))
    {
        std::fprintf(stderr, "kit: refused to open an unsafe address\n");
        return;
    }
    // SDL starts the desktop's opener directly (no shell), so the address cannot become a command.
    if (SDL_OpenURL(request.url.c_str()) != 0)
        std::fprintf(stderr, "kit: cannot open the address: %s\n", SDL_GetError());
}
} // namespace kit
