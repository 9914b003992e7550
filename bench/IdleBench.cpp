// CPU of the game's own loop on a screen left alone at 1920 x 1080: the title screen, then the town map past its
// opening, each reached with the stepped clock of the end-to-end tests and then run on the real clock in the
// stage's loop, in rounds alternating with a bare loop that shows one full-screen picture drawn by hand every
// 1/60 s on the same window. Prints the medians of the rounds: the share of one core the whole process used (GL
// threads included) and the frames drawn. Headless by default; SDL_VIDEODRIVER=x11 under Xvfb measures a window.
//   vava_idle_bench [seconds per round [rounds]]
#include "BareFrame.h"
#include "GameFiles.h"
#include "GameScreens.h"

#include "kit/Lib.h"
#include "kit/Stage.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
using bench::processCpuSeconds;

struct Share
{
    double core = 0, drawnPerSecond = 0;
};

// Runs the stage's own loop step on the real clock for measureS seconds, sleeping as its run() does until the
// next frame is due (run() itself cannot be started again once asked to end).
Share gameLoop(kit::Stage& stage, double measureS)
{
    const double cpu = processCpuSeconds();
    const std::uint64_t drawn = stage.framesDrawn();
    const auto start = std::chrono::steady_clock::now();
    double lastFrameS = 0;
    for (;;)
    {
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (s >= measureS)
            break;
        if (stage.tick())
        {
            lastFrameS = s;
            continue;
        }
        const double wait = lastFrameS + 1.0 / 60 - s;
        SDL_Delay(wait > 0 ? static_cast<Uint32>(std::ceil(wait * 1000)) : 1);
    }
    return {(processCpuSeconds() - cpu) / measureS, static_cast<double>(stage.framesDrawn() - drawn) / measureS};
}

// The bare program's loop: a frame every 1/60 s, sleeping until it is due.
Share bareLoop(bench::BareFrame& bare, double measureS)
{
    const double cpu = processCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    int frames = 0;
    for (;;)
    {
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (s >= measureS)
            break;
        const double due = frames / 60.0;
        if (s < due)
        {
            SDL_Delay(static_cast<Uint32>(std::ceil((due - s) * 1000)));
            continue;
        }
        bare.frame();
        ++frames;
    }
    return {(processCpuSeconds() - cpu) / measureS, frames / measureS};
}
} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!bench::gameFilesFound(argv[0]))
        return 1;
    const double measureS = argc > 1 ? std::atof(argv[1]) : 5;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    // The loop runs on the real clock: so does the sound, mixed on the audio output's thread as in the game.
    support::GameDriver::soundOnRealClock = true;
    std::printf("load average %.1f; medians of %d rounds of %.0f s each\n", bench::loadAverage(), rounds, measureS);
    std::printf("%-20s %12s %12s %12s %12s\n", "screen", "game % core", "bare % core", "game drawn/s",
                "bare drawn/s");
    for (const bench::GameScreenRecipe& recipe : bench::gameScreens())
    {
        if (recipe.name != "title" && recipe.name != "town map at rest")
            continue;
        bench::GameScreen screen = recipe.open();
        kit::Stage& stage = screen.driver->harness().stage();
        kit::Lib::setClock(nullptr);
        bench::BareFrame bare;
        gameLoop(stage, 2); // settles on the real clock
        std::vector<double> game, plain, gameDrawn, plainDrawn;
        for (int r = 0; r < rounds; ++r)
        {
            const Share g = gameLoop(stage, measureS);
            const Share b = bareLoop(bare, measureS);
            game.push_back(g.core);
            gameDrawn.push_back(g.drawnPerSecond);
            plain.push_back(b.core);
            plainDrawn.push_back(b.drawnPerSecond);
        }
        std::printf("%-20s %12.1f %12.1f %12.1f %12.1f\n", recipe.name.c_str(), 100 * bench::median(game),
                    100 * bench::median(plain), bench::median(gameDrawn), bench::median(plainDrawn));
        std::fflush(stdout);
    }
    return 0;
}
