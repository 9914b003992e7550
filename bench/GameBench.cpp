// The game's own frame costs on the stepped clock at 1920 x 1080: one update and draw of the town map at rest,
// one of the story screen while it types, and the time from launch to the first title frame beside a bare
// SDL2 + GL window opened and shown once, the two alternated. The frame figures are the whole process's CPU
// (all threads, the GL driver's raster threads included); the /1 runs also render every frame through the kit
// and wait for the GL to finish it; beside them, the bytes of pixels the pictures still hold on the CPU.
#include "GameFiles.h"
#include "GameScreens.h"
#include "RawGl.h"

#include "vava/Reg.h"
#include "vava/states/TitleState.h"

#include "gx/GxG.h"

#include "kit/BitmapData.h"
#include "kit/GL.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace
{
// One measured frame: its process CPU is the iteration's time.
template <typename Frame> void timeFrames(benchmark::State& state, bool render, Frame&& frame)
{
    // The first frames upload every picture the screen shows.
    for (int i = 0; i < 10; ++i)
        frame();
    for (auto _ : state)
    {
        const double cpu = bench::processCpuSeconds();
        frame();
        if (render)
            kit::GL::finish();
        state.SetIterationTime(bench::processCpuSeconds() - cpu);
    }
    // What the pictures still hold on the CPU once the screen's textures are up.
    state.counters["cpu_pixels_MB"] = static_cast<double>(kit::BitmapData::heldPixelBytes()) / (1024.0 * 1024.0);
}

void mapFrame(benchmark::State& state)
{
    const bool render = state.range(0) != 0;
    auto driver = bench::mapAtRest(render);
    timeFrames(state, render, [&] { driver->step(); });
    state.SetLabel(render ? "one update, draw and render of the map" : "one update and draw of the map");
}
BENCHMARK(mapFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

void storyFrameWhileTyping(benchmark::State& state)
{
    const bool render = state.range(0) != 0;
    bench::GameScreen screen = bench::storyWhileTyping(render);
    timeFrames(state, render,
               [&]
               {
                   screen.keepGoing();
                   screen.driver->step();
               });
}
BENCHMARK(storyFrameWhileTyping)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Milliseconds from nothing to the title's first frame finished: the window, the game, one frame; negative
// when no title comes (a story file is faulty, say).
double launchMs()
{
    const auto start = std::chrono::steady_clock::now();
    vava::Reg::resetForTests();
    auto driver = std::make_unique<support::GameDriver>(nullptr, true);
    const auto titleShown = [] { return dynamic_cast<vava::TitleState*>(GxG::get_state().get()) != nullptr; };
    if (!driver->runUntil(titleShown, 10))
        return -1;
    driver->step();
    kit::GL::finish();
    const double ms = bench::msSince(start);
    driver.reset();
    return ms;
}

// The bare counterpart of a launch: SDL's video, a 1920 x 1080 GL ES 2.0 window, one cleared frame shown; a
// negative time when there is no window.
double bareWindowMs()
{
    const auto start = std::chrono::steady_clock::now();
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1920, 1080, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    double ms = -1;
    if (context != nullptr)
    {
        kit::GL::clearColor(0, 0, 0, 1);
        kit::GL::clear(kit::GL::COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        kit::GL::finish();
        ms = bench::msSince(start);
        SDL_GL_DeleteContext(context);
    }
    if (window != nullptr)
        SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return ms;
}

// Launch to the first title frame, each one after a bare window, so that both meet the same load on a shared
// machine. The time is the launch's; the counters are the medians of both and their ratio.
void launchToFirstTitleFrame(benchmark::State& state)
{
    // Once each untimed first: the GL driver's libraries are loaded for both alike.
    if (bareWindowMs() < 0)
    {
        state.SkipWithError(SDL_GetError());
        return;
    }
    if (launchMs() < 0)
    {
        state.SkipWithError("the game does not reach its title");
        return;
    }
    std::vector<double> launches, bares;
    for (auto _ : state)
    {
        bares.push_back(bareWindowMs());
        launches.push_back(launchMs());
        state.SetIterationTime(launches.back() / 1000);
    }
    const double launch = bench::median(launches), bare = bench::median(bares);
    state.counters["launch_ms"] = launch;
    state.counters["bare_window_ms"] = bare;
    state.counters["launch_to_bare"] = bare > 0 ? launch / bare : 0;
    state.SetLabel("launch beside a bare SDL2 + GL window, alternated; medians");
}
BENCHMARK(launchToFirstTitleFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    if (!bench::gameFilesFound(argv[0]))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
