// The game's own frame costs on the headless stage with the stepped clock: one update and draw of the town
// map at rest, one of the story screen while it types, and the time from launch to the first title frame.
// CPU time per frame of the benchmark's thread is what the numbers report; the /1 runs also render each frame
// through the kit (vertices and GL submission on this thread; the GL fill runs on the driver's own threads).
#include "support/GameDriver.h"

#include "vava/Reg.h"
#include "vava/entities/Region.h"
#include "vava/entities/hud/Pin.h"
#include "vava/states/GameState.h"
#include "vava/states/PlayerTurnState.h"
#include "vava/states/StoryState.h"
#include "vava/states/TitleState.h"
#include "vava/util/TypeText.h"

#include "gx/GxG.h"
#include "gx/input/keyboard/GxKey.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
using vava::Reg;

template <typename T> T* innermostAs(support::GameDriver& driver)
{
    return dynamic_cast<T*>(driver.innermost());
}

// A map past its opening with the first turn banner dismissed.
std::unique_ptr<support::GameDriver> mapAtRest(bool render)
{
    Reg::resetForTests();
    Reg::playerOne = "Vava";
    Reg::playerTwo = "Pigs";
    Reg::soundVolume = 0;
    Reg::musicVolume = 0;
    auto driver = std::make_unique<support::GameDriver>(&vava::GameState::CLASS_INFO(), render);
    driver->runUntil([&] { return innermostAs<vava::PlayerTurnState>(*driver) != nullptr; }, 5);
    driver->step(60);
    driver->pressKey(GxKey::ENTER);
    driver->runUntil([&] { return innermostAs<vava::GameState>(*driver) != nullptr; }, 3);
    return driver;
}

void mapFrame(benchmark::State& state)
{
    auto driver = mapAtRest(state.range(0) != 0);
    for (auto _ : state)
        driver->step();
    state.SetLabel(state.range(0) != 0 ? "one update, draw and render of the map" : "one update and draw of the map");
}
BENCHMARK(mapFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void storyFrameWhileTyping(benchmark::State& state)
{
    auto driver = mapAtRest(state.range(0) != 0);
    auto* map = innermostAs<vava::GameState>(*driver);
    const auto& pin = map->lake->pin;
    driver->click(pin->x + pin->width / 2, pin->y + pin->height / 2);
    driver->runUntil([&] { return innermostAs<vava::StoryState>(*driver) != nullptr; }, 2);
    auto* story = innermostAs<vava::StoryState>(*driver);
    if (story == nullptr)
    {
        state.SkipWithError("no story screen opened");
        return;
    }
    // Pick a choice, so the result text types.
    driver->runUntil([&] { return story->choiceOneBox && story->choiceOneBox->y < 1000; }, 5);
    const auto& box = story->choiceOneBox;
    driver->click(box->x + box->width / 2, box->y + box->height / 2);
    driver->runUntil([&] { return story->storyTypeTxt && story->storyTypeTxt->typing; }, 5);
    std::int64_t typedFrames = 0;
    for (auto _ : state)
    {
        driver->step();
        if (story->storyTypeTxt && story->storyTypeTxt->typing)
            ++typedFrames;
        else
        {
            // The sentence is out: start it over so every measured frame types.
            state.PauseTiming();
            story->storyTypeTxt->resetText(story->txtStory.substr(0, 300));
            story->storyTypeTxt->start(0.03, true);
            state.ResumeTiming();
        }
    }
    state.counters["typingFrames"] = static_cast<double>(typedFrames);
}
BENCHMARK(storyFrameWhileTyping)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void launchToFirstTitleFrame(benchmark::State& state)
{
    for (auto _ : state)
    {
        Reg::resetForTests();
        auto driver = std::make_unique<support::GameDriver>();
        while (dynamic_cast<vava::TitleState*>(GxG::get_state().get()) == nullptr)
            driver->step();
        driver->step();
        state.PauseTiming();
        driver.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(launchToFirstTitleFrame)->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace

BENCHMARK_MAIN();
