// Whole games per second: seeded games played from the title through seven days and the ending back to the
// title, headless with the stepped clock of the end-to-end tests (no rendering, sound mixed on the same
// clock), on one core. Prints games per second, wall and CPU seconds per game and how many game seconds
// pass per wall second, and the kernel's share of the CPU (system over user and system time) with the page
// faults a game takes. Usage: vava_wholegame_bench [games] (default 6; even seeds play one player against
// the computer, odd seeds two players, as in the end-to-end suite).
#include "GameFiles.h"

#include "support/GameDriver.h"
#include "support/GamePlayer.h"
#include "support/GameSeed.h"

#include "vava/Reg.h"
#include "vava/states/PausedState.h"
#include "vava/states/TitleState.h"

#include "gx/GxG.h"

#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>

namespace
{
using vava::Reg;

// The first core this process may run on, and only that one.
void pinToOneCore()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &allowed))
        {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            sched_setaffinity(0, sizeof one, &one);
            return;
        }
}

bool onTitle()
{
    auto* title = dynamic_cast<vava::TitleState*>(GxG::get_state().get());
    return title != nullptr && title->subState == nullptr;
}

// Plays one seed to the title again; returns the game seconds it took, or -1 when the player gave up.
double playGame(std::uint32_t seed)
{
    Reg::resetForTests();
    support::GameSeed seeded(seed);
    support::GameDriver driver;
    seeded.seedEngine();
    support::GamePlayer player(driver, {.seed = seed, .twoPlayers = seed % 2 == 1, .mischief = true,
                                        .mayAbandon = false, .linger = 0, .onFrame = nullptr});
    bool leftTitle = false;
    const bool done = player.playUntil(
        [&] {
            leftTitle = leftTitle || !onTitle();
            return leftTitle && onTitle();
        },
        3000);
    const double seconds = driver.seconds();
    Reg::resetForTests();
    return done ? seconds : -1;
}

double seconds(const timeval& t)
{
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}
} // namespace

int main(int argc, char** argv)
{
    const int games = argc > 1 ? std::max(1, std::atoi(argv[1])) : 6;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!bench::gameFilesFound(argv[0]))
        return 1;
    pinToOneCore();
    // Nothing may quit the process halfway through a game.
    vava::TitleState::exitProgram = [](int) {};
    vava::PausedState::exitProgram = [](int) {};

    double gameSeconds = 0;
    rusage usageStart{};
    getrusage(RUSAGE_SELF, &usageStart);
    const std::clock_t cpuStart = std::clock();
    const auto wallStart = std::chrono::steady_clock::now();
    for (int i = 0; i < games; ++i)
    {
        const double seconds = playGame(static_cast<std::uint32_t>(100 + i));
        if (seconds < 0)
        {
            std::fprintf(stderr, "seed %d: the game did not end\n", 100 + i);
            return 1;
        }
        gameSeconds += seconds;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double user = seconds(usage.ru_utime) - seconds(usageStart.ru_utime);
    const double system = seconds(usage.ru_stime) - seconds(usageStart.ru_stime);
    std::printf("%d whole games on one core: %.3f games per second; %.2f s wall and %.2f s CPU a game; "
                "%.0f s of game time a game, %.0fx real time\n",
                games, games / wall, wall / games, cpu / games, gameSeconds / games, gameSeconds / wall);
    std::printf("kernel share %.1f%% (%.2f s system, %.2f s user a game); %.0f minor page faults a game\n",
                user + system > 0 ? 100 * system / (user + system) : 0.0, system / games, user / games,
                static_cast<double>(usage.ru_minflt - usageStart.ru_minflt) / games);
    return 0;
}
