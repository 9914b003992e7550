// Every screen the player rests on, frame by frame at 1920 x 1080 in the stage's own loop step (a frame that
// would repeat the picture on screen is kept, as in the game), on the stepped clock, with a GL finish after
// every frame. Each screen's frames alternate in rounds with those of its counterpart: where the screen has
// one, a hand-written program drawing the screen's pictures with the motion taken down from the game's own
// frames, over a kept picture of what the game drew beneath for an overlay over a resting screen ("hand");
// else the bare frame (one full-screen picture drawn by hand, finished and shown: "bare"). The medians of the
// rounds are printed: process CPU (all threads, the GL raster threads included) and wall time per frame, the
// share of one core at 60 frames a second, the frames actually drawn, and the resident memory on the screen.
// Headless by default; SDL_VIDEODRIVER=x11 under Xvfb measures a window. VAVA_SCREEN_BENCH_CHECK=1 also prints
// how many pixels of a counterpart's frame differ from the game's.
//   vava_screen_bench [rounds [frames per round [only the screens whose name holds this]]]
#include "BareFrame.h"
#include "GameFiles.h"
#include "GameScreens.h"
#include "RawScreen.h"

#include "kit/Stage.h"

#include <GLES2/gl2.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace
{
using kit::GL;

constexpr int TRACK_FRAMES = 120;

double residentMb()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Pixels of the counterpart's track frame `index` unlike the game's frame as it stands: texel-edge sampling of
// a picture placed at a half pixel may pick the other texel where the kit cuts its quad into parts.
int differingPixels(const kit::Stage& stage, bench::RawScreen& hand, std::size_t index)
{
    const std::vector<std::uint32_t> game = stage.readPixels();
    hand.draw(index);
    std::vector<std::uint8_t> rgba(game.size() * 4);
    glReadPixels(0, 0, 1920, 1080, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    int differ = 0;
    for (std::size_t y = 0; y < 1080; ++y)
        for (std::size_t x = 0; x < 1920; ++x)
        {
            const std::uint8_t* p = &rgba[((1079 - y) * 1920 + x) * 4];
            const std::uint32_t g = game[y * 1920 + x];
            differ += ((g >> 16) & 0xFF) != p[0] || ((g >> 8) & 0xFF) != p[1] || (g & 0xFF) != p[2];
        }
    return differ;
}

struct Cost
{
    double cpuMs = 0, wallMs = 0;
};

template <typename Frame> Cost measure(int frames, Frame&& frame)
{
    const double cpu = bench::processCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i)
        frame();
    return {(bench::processCpuSeconds() - cpu) * 1000 / frames, bench::msSince(start) / frames};
}
} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!bench::gameFilesFound(argv[0]))
        return 1;
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 7;
    const int frames = argc > 2 ? std::atoi(argv[2]) : 30;
    const std::string only = argc > 3 ? argv[3] : "";
    // Sound is mixed on the audio output's thread, as in the game, so its cost counts in the process CPU.
    support::GameDriver::soundOnRealClock = true;
    std::printf("load average %.1f; medians of %d rounds of %d frames, milliseconds per frame\n",
                bench::loadAverage(), rounds, frames);
    std::printf("%-20s %9s %9s %6s %9s %9s %7s %6s %7s %5s\n", "screen", "game cpu", "cp cpu", "ratio", "game wall",
                "cp wall", "%core", "drawn", "RSS MB", "cp");
    for (const bench::GameScreenRecipe& recipe : bench::gameScreens())
    {
        if (recipe.name.find(only) == std::string::npos)
            continue;
        bench::GameScreen screen = recipe.open();
        support::GameDriver& driver = *screen.driver;
        kit::Stage& stage = driver.harness().stage();
        double now = static_cast<double>(driver.frames()) * support::GameDriver::STEP_MS;
        const auto gameFrame = [&]
        {
            if (screen.keepGoing)
                screen.keepGoing();
            now += support::GameDriver::STEP_MS;
            driver.harness().setTime(now);
            stage.tick();
            GL::finish();
        };
        std::unique_ptr<bench::BareFrame> bare;
        std::unique_ptr<bench::RawScreen> hand;
        measure(frames, gameFrame);
        if (screen.scene)
        {
            // Two seconds of the screen's motion, which repeats within them (the title's logo rocks once a
            // second, its pigs bob in 0.4 s).
            for (int i = 0; i < TRACK_FRAMES; ++i)
            {
                gameFrame();
                screen.record();
            }
            hand = std::make_unique<bench::RawScreen>(screen.scene());
            if (std::getenv("VAVA_SCREEN_BENCH_CHECK"))
                std::printf("%s: the counterpart's last frame differs from the game's in %d pixels\n",
                            recipe.name.c_str(), differingPixels(stage, *hand, TRACK_FRAMES - 1));
        }
        else
            bare = std::make_unique<bench::BareFrame>();
        const auto counterpart = [&]
        {
            if (hand)
                hand->frame();
            else
                bare->frame();
        };
        measure(frames, counterpart);
        std::vector<double> gameCpu, gameWall, bareCpu, bareWall;
        std::uint64_t drawn = 0;
        for (int r = 0; r < rounds; ++r)
        {
            const std::uint64_t before = stage.framesDrawn();
            const Cost game = measure(frames, gameFrame);
            drawn += stage.framesDrawn() - before;
            const Cost plain = measure(frames, counterpart);
            gameCpu.push_back(game.cpuMs);
            gameWall.push_back(game.wallMs);
            bareCpu.push_back(plain.cpuMs);
            bareWall.push_back(plain.wallMs);
        }
        const double g = bench::median(gameCpu), b = bench::median(bareCpu);
        std::printf("%-20s %9.2f %9.2f %6.2f %9.2f %9.2f %7.1f %6.2f %7.0f %5s\n", recipe.name.c_str(), g, b,
                    g / b, bench::median(gameWall), bench::median(bareWall), g * 60 / 10, // ms x 60 / 1000 x 100
                    static_cast<double>(drawn) / (rounds * frames), residentMb(), hand ? "hand" : "bare");
        std::fflush(stdout);
    }
    return 0;
}
