// CPU of the game's own loop on a screen left alone: the title screen, then the town map past its opening,
// each reached with the stepped clock of the end-to-end tests and then run on the real clock in the stage's
// loop for a while. Prints the share of one core the whole process used (GL threads included) and how many
// frames were drawn of those run. Headless by default; SDL_VIDEODRIVER=x11 under Xvfb measures a window.
#include "support/GameDriver.h"

#include "vava/Reg.h"
#include "vava/states/GameState.h"
#include "vava/states/PlayerTurnState.h"
#include "vava/states/TitleState.h"

#include "gx/GxG.h"
#include "gx/input/keyboard/GxKey.h"

#include "kit/Event.h"
#include "kit/Lib.h"
#include "kit/Stage.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace
{
using vava::Reg;

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t)
    { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Counts the frames of the loop and ends it once the measured time is over.
struct Watch
{
    kit::Stage& stage;
    double settleS, measureS;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    double cpuAtMark = 0;
    std::uint64_t drawnAtMark = 0, frames = 0, framesAtMark = 0;
    bool marked = false;

    void onFrame(kit::Event&)
    {
        ++frames;
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!marked && s >= settleS)
        {
            marked = true;
            cpuAtMark = cpuSeconds();
            drawnAtMark = stage.framesDrawn();
            framesAtMark = frames;
        }
        if (s >= settleS + measureS)
            stage.requestExit(0);
    }
};

// Runs the stage's own loop on the real clock: settleS seconds unmeasured, then measureS seconds measured.
void runLoop(support::GameDriver& driver, const char* screen, double settleS, double measureS)
{
    kit::Stage& stage = driver.harness().stage();
    kit::Lib::setClock(nullptr);
    Watch watch{stage, settleS, measureS};
    const auto listener = kit::EventDispatcher::Listener::bind(&watch, &Watch::onFrame);
    stage.addEventListener(kit::Event::ENTER_FRAME, listener);
    stage.run();
    stage.removeEventListener(kit::Event::ENTER_FRAME, listener);
    const double cpu = cpuSeconds() - watch.cpuAtMark;
    std::printf("%-20s %7.1f %% of one core %7.1f frames/s run %7.1f drawn/s\n", screen, 100 * cpu / measureS,
                static_cast<double>(watch.frames - watch.framesAtMark) / measureS,
                static_cast<double>(stage.framesDrawn() - watch.drawnAtMark) / measureS);
    std::fflush(stdout);
}

template <typename T> bool isInnermost(support::GameDriver& driver)
{
    return dynamic_cast<T*>(driver.innermost()) != nullptr;
}
} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const double measureS = argc > 1 ? std::atof(argv[1]) : 20;
    // The loop runs on the real clock: so does the sound, mixed on the audio output's thread as in the game.
    support::GameDriver::soundOnRealClock = true;
    {
        Reg::resetForTests();
        support::GameDriver driver(nullptr, true);
        driver.runUntil([&] { return dynamic_cast<vava::TitleState*>(GxG::get_state().get()) != nullptr; }, 30);
        runLoop(driver, "title screen", 10, measureS);
    }
    {
        Reg::resetForTests();
        Reg::playerOne = "Vava";
        Reg::playerTwo = "Pigs";
        support::GameDriver driver(&vava::GameState::CLASS_INFO(), true);
        driver.runUntil([&] { return isInnermost<vava::PlayerTurnState>(driver); }, 5);
        driver.step(60);
        driver.pressKey(GxKey::ENTER);
        driver.runUntil([&] { return isInnermost<vava::GameState>(driver); }, 3);
        runLoop(driver, "town map at rest", 10, measureS);
    }
    return 0;
}
