// Entering a screen: from the frame the player's action is handled in, through the way out of the screen
// before (its fade), to two seconds after the new screen's first frame, each frame on the stepped clock in the
// stage's own loop step with a GL finish, at 1920 x 1080. Per screen it prints the worst frame of that
// stretch beside the median frame of the new screen's first two seconds, process CPU (all threads, the GL
// raster threads included), the worst wall time (waits off the CPU show there) and the pictures the main
// thread decoded in those frames; medians of the rounds, the screens alternated within each round.
//   vava_entry_bench [rounds [only the screens whose name holds this]]
// With VAVA_ENTRY_BENCH_FRAMES set it prints every frame: process CPU, the main thread's CPU, wall time, texels
// uploaded and whether the frame was kept.
#include "GameFiles.h"
#include "GameScreens.h"

#include "support/FullHdDisplay.h"
#include "support/GamePlayer.h"

#include "vava/Reg.h"
#include "vava/entities/Region.h"
#include "vava/entities/hud/Pin.h"
#include "vava/states/CreditsState.h"
#include "vava/states/EndState.h"
#include "vava/states/GameState.h"
#include "vava/states/NewspaperState.h"
#include "vava/states/PausedState.h"
#include "vava/states/SettingsState.h"
#include "vava/states/StoryState.h"
#include "vava/states/TitleState.h"
#include "vava/util/TypeText.h"
#include "vava/util/Util.h"

#include "kit/GL.h"
#include "kit/ImageDecoder.h"
#include "kit/Stage.h"

#include "gx/GxG.h"
#include "gx/input/keyboard/GxKey.h"
#include "gx/text/GxText.h"
#include "gx/ui/GxButton.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace
{
using vava::Reg;

constexpr int SCREEN_FRAMES = 120;  // two seconds of the new screen
constexpr int MAX_WAY_FRAMES = 180; // the way out of the screen before, at most

// A screen reached just before the action that enters the next one.
struct Entry
{
    std::unique_ptr<support::GameDriver> driver;
    std::function<void()> act;     // the player's action, handled in the first measured frame
    std::function<bool()> arrived; // whether the new screen shows
    std::function<void()> then;    // before the second measured frame, if anything (a button's release)
};

struct EntryRecipe
{
    std::string name;
    std::function<Entry()> reach;
};

template <typename T> T* innermostAs(support::GameDriver& driver)
{
    return dynamic_cast<T*>(driver.innermost());
}

void require(bool reached, const std::string& what)
{
    if (!reached)
        throw std::runtime_error("benchmark: " + what + " not reached");
}

template <typename T> std::function<bool()> shows(support::GameDriver& driver)
{
    return [&driver] { return innermostAs<T>(driver) != nullptr; };
}

Entry titleAtRest()
{
    auto driver = std::make_unique<support::GameDriver>(nullptr, true);
    require(driver->runUntil([] { return dynamic_cast<vava::TitleState*>(GxG::get_state().get()) != nullptr; }, 30),
            "title");
    driver->step(180);
    return {std::move(driver), {}, {}, {}};
}

// The map at rest, the game begun from the title as a player begins it, so the title's pictures have been
// shown (and, ten seconds later, given back).
Entry mapAtRest()
{
    return {bench::mapAtRest(true), {}, {}, {}};
}

// Frames of the stepped clock paced as the stage's own loop paces them: a pointer resting on something before
// a click rests for real time, which work off the main thread can use.
void hover(support::GameDriver& driver, int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        const auto due = std::chrono::steady_clock::now() +
                         std::chrono::microseconds(static_cast<long long>(support::GameDriver::STEP_MS * 1000));
        driver.step();
        std::this_thread::sleep_until(due);
    }
}

Entry titleFromEnding()
{
    Reg::playerOne = "Pigs";
    auto driver = std::make_unique<support::GameDriver>(&vava::EndState::CLASS_INFO(), true);
    auto* end = dynamic_cast<vava::EndState*>(GxG::get_state().get());
    require(end != nullptr && driver->runUntil([&] { return !end->fadingIn && end->endingTypeTxt->typing; }, 30),
            "ending text");
    driver->step(60);
    Entry entry{std::move(driver), [end] { end->backToTitle(); }, {}, {}};
    entry.arrived = shows<vava::TitleState>(*entry.driver);
    return entry;
}

Entry titleFromPause()
{
    bench::GameScreen story = bench::storyWhileTyping(true);
    support::GameDriver& driver = *story.driver;
    driver.pressKey(GxKey::P);
    require(driver.runUntil([&] { return innermostAs<vava::PausedState>(driver) != nullptr; }, 2), "pause");
    driver.step(90);
    // A click on "Back to Title", the pointer resting on it for ten frames first.
    const GxText& option = *innermostAs<vava::PausedState>(driver)->toTitleTxt;
    const double x = option.x + option.get_width() / 2, y = option.y + option.get_height() / 2;
    driver.moveMouse(x, y);
    hover(driver, 10);
    Entry entry{std::move(story.driver), {}, {}, {}};
    support::GameDriver& moved = *entry.driver;
    entry.act = [&moved, x, y] { moved.queueButton(x, y, true); };
    entry.then = [&moved, x, y] { moved.queueButton(x, y, false); };
    entry.arrived = shows<vava::TitleState>(moved);
    return entry;
}

// A click on the title's button: the pointer rests on it for ten frames, then presses and lets go.
Entry overTitle(bool credits)
{
    Entry entry = titleAtRest();
    support::GameDriver& driver = *entry.driver;
    auto* title = dynamic_cast<vava::TitleState*>(GxG::get_state().get());
    const GxButton& button = credits ? *title->btnCredits : *title->btnOptions;
    const double x = button.x + button.get_width() / 2, y = button.y + button.get_height() / 2;
    driver.moveMouse(x, y);
    hover(driver, 10);
    entry.act = [&driver, x, y] { driver.queueButton(x, y, true); };
    entry.then = [&driver, x, y] { driver.queueButton(x, y, false); };
    if (credits)
        entry.arrived = shows<vava::CreditsState>(driver);
    else
        entry.arrived = shows<vava::SettingsState>(driver);
    return entry;
}

Entry storyFromMap()
{
    Entry entry = mapAtRest();
    support::GameDriver& driver = *entry.driver;
    auto* map = innermostAs<vava::GameState>(driver);
    const auto& pin = map->lake->pin;
    const double x = pin->x + pin->width / 2, y = pin->y + pin->height / 2;
    driver.moveMouse(x, y);
    hover(driver, 10);
    entry.act = [&driver, x, y] { driver.queueButton(x, y, true); };
    entry.then = [&driver, x, y] { driver.queueButton(x, y, false); };
    entry.arrived = shows<vava::StoryState>(driver);
    return entry;
}

// The newspaper opens only at the end of a day, after the day's last story screen has faded out to the map: the
// story screen of the day's second turn, played by a seeded player to its last text, which is read for a second
// (paced in real time) before the click that leaves it.
Entry newspaperAfterStory()
{
    Entry entry = storyFromMap();
    support::GameDriver& driver = *entry.driver;
    Reg::curDay = 1;
    Reg::turnsTaken = Reg::PLAYERS_PER_TURN - 1;
    entry.act();
    driver.step();
    entry.then();
    vava::StoryState* story = nullptr;
    support::GamePlayer::Options options;
    options.mischief = false;
    support::GamePlayer player(driver, options);
    require(player.playUntil(
                [&]
                {
                    story = innermostAs<vava::StoryState>(driver);
                    return story != nullptr && story->state == vava::EState::Outro && !story->goingBackToGame &&
                           !story->storyTypeTxt->typing;
                },
                180),
            "the story screen's last text");
    hover(driver, 60);
    const double x = GxG::width / 2.0, y = GxG::height / 2.0;
    entry.act = [&driver, x, y] { driver.queueButton(x, y, true); };
    entry.then = [&driver, x, y] { driver.queueButton(x, y, false); };
    entry.arrived = shows<vava::NewspaperState>(driver);
    return entry;
}

struct Figures
{
    double worstCpu = 0, medianCpu = 0, worstWall = 0;
    int wayFrames = 0;
    std::int64_t mainDecodes = 0; // pictures decoded on the main thread in the measured frames
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

Figures enter(Entry& entry)
{
    support::GameDriver& driver = *entry.driver;
    kit::Stage& stage = driver.harness().stage();
    double now = static_cast<double>(driver.frames()) * support::GameDriver::STEP_MS;
    std::vector<double> cpu, wall;
    const std::int64_t decodesBefore = kit::ImageDecoder::decodesOnThisThread();
    const bool perFrame = std::getenv("VAVA_ENTRY_BENCH_FRAMES") != nullptr;
    const auto threadMs = []
    {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) * 1000 + static_cast<double>(ts.tv_nsec) / 1e6;
    };
    // The frames that reached the screen were flushed, not finished: the last one's rasterising is not the first
    // measured frame's.
    kit::GL::finish();
    const auto frame = [&](const std::function<void()>& before)
    {
        const double mainStart = threadMs();
        const std::uint64_t drawnBefore = stage.framesDrawn();
        const std::int64_t decodedBefore = kit::ImageDecoder::decodesOnThisThread();
        const double cpuStart = bench::processCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        if (before)
            before();
        now += support::GameDriver::STEP_MS;
        driver.harness().setTime(now);
        stage.tick();
        kit::GL::finish();
        cpu.push_back((bench::processCpuSeconds() - cpuStart) * 1000);
        wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (perFrame)
        {
            std::printf(
                "frame %3zu: %6.1f ms CPU, main thread %6.1f, wall %6.1f, %lld texels uploaded, %lld decoded%s\n",
                cpu.size() - 1, cpu.back(), threadMs() - mainStart, wall.back(),
                static_cast<long long>(stage.lastUploadedTexels()),
                static_cast<long long>(kit::ImageDecoder::decodesOnThisThread() - decodedBefore),
                stage.framesDrawn() == drawnBefore ? ", kept" : "");
        }
    };
    frame(entry.act);
    if (entry.then)
        frame(entry.then);
    while (!entry.arrived() && static_cast<int>(cpu.size()) < MAX_WAY_FRAMES)
        frame(nullptr);
    require(entry.arrived(), "the new screen");
    Figures f;
    f.wayFrames = static_cast<int>(cpu.size()) - 1;
    const std::size_t first = cpu.size() - 1; // the screen's first frame
    while (cpu.size() < first + SCREEN_FRAMES)
        frame(nullptr);
    f.worstCpu = *std::max_element(cpu.begin(), cpu.end());
    f.worstWall = *std::max_element(wall.begin(), wall.end());
    f.mainDecodes = kit::ImageDecoder::decodesOnThisThread() - decodesBefore;
    f.medianCpu = median(std::vector<double>(cpu.begin() + static_cast<std::ptrdiff_t>(first), cpu.end()));
    return f;
}

void quietGame()
{
    Reg::resetForTests();
    support::useFullHdDisplay();
    Reg::soundVolume = 0;
    Reg::musicVolume = 0;
    vava::TitleState::exitProgram = [](int) {};
    vava::PausedState::exitProgram = [](int) {};
}
} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!bench::gameFilesFound(argv[0]))
        return 1;
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
    const std::string only = argc > 2 ? argv[2] : "";
    support::GameDriver::soundOnRealClock = true;
    const std::vector<EntryRecipe> recipes = {
        {"title from ending", titleFromEnding},
        {"title from pause", titleFromPause},
        {"credits", [] { return overTitle(true); }},
        {"settings", [] { return overTitle(false); }},
        {"story screen", storyFromMap},
        {"newspaper", newspaperAfterStory},
    };
    std::vector<std::vector<Figures>> measured(recipes.size());
    const double loadBefore = bench::loadAverage();
    for (int r = 0; r < rounds; ++r)
        for (std::size_t i = 0; i < recipes.size(); ++i)
        {
            if (recipes[i].name.find(only) == std::string::npos)
                continue;
            quietGame();
            Entry entry = recipes[i].reach();
            measured[i].push_back(enter(entry));
        }
    std::printf("load average %.1f then %.1f; medians of %d rounds, CPU milliseconds per frame\n", loadBefore,
                bench::loadAverage(), rounds);
    std::printf("%-20s %9s %9s %6s %9s %5s %8s\n", "screen", "worst 2 s", "median", "ratio", "wall max", "way",
                "decodes");
    for (std::size_t i = 0; i < recipes.size(); ++i)
    {
        if (measured[i].empty())
            continue;
        std::vector<double> worst, mid, wall, ratio;
        for (const Figures& f : measured[i])
        {
            worst.push_back(f.worstCpu);
            mid.push_back(f.medianCpu);
            wall.push_back(f.worstWall);
            ratio.push_back(f.worstCpu / f.medianCpu);
        }
        std::vector<double> decodes;
        for (const Figures& f : measured[i])
            decodes.push_back(static_cast<double>(f.mainDecodes));
        std::printf("%-20s %9.1f %9.1f %6.2f %9.1f %5d %8.0f\n", recipes[i].name.c_str(), median(worst), median(mid),
                    median(ratio), median(wall), measured[i].front().wayFrames, median(decodes));
        std::fflush(stdout);
    }
    return 0;
}
