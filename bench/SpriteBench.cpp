// N sprites sharing one graphic, moving by velocity, updated and drawn by one camera per frame: the engine's
// own cost of a frame (update, draw-stack building and the batch hand-off to the kit, no GPU), per sprite, the
// draw calls it makes and the heap allocations of a warm frame; the raw counterpart moves N plain records and
// writes their quads in the renderer's vertex form.
#include "AllocationCounter.h"

#include "gx/GxCamera.h"
#include "gx/GxG.h"
#include "gx/GxSprite.h"
#include "gx/group/GxTypedGroup.h"
#include "gx/graphics/tile/GxDrawBaseItem.h"
#include "gx/math/GxPoint.h"
#include "gx/math/GxRandom.h"
#include "gx/system/frontEnds/CameraFrontEnd.h"

#include "support/EngineSetup.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <memory>
#include <vector>

namespace
{
double microsecondsPerItem(std::chrono::steady_clock::duration spent, benchmark::IterationCount frames, int items)
{
    const double us = std::chrono::duration<double, std::micro>(spent).count();
    return frames > 0 && items > 0 ? us / static_cast<double>(frames) / items : 0;
}

void frames(benchmark::State& state)
{
    support::setUpEngine();

    const auto count = static_cast<int>(state.range(0));
    GxTypedGroup<GxSprite> world;
    for (int i = 0; i < count; ++i)
    {
        auto sprite = std::make_shared<GxSprite>(GxG::random->float_(0, 1900), GxG::random->float_(0, 1060));
        sprite->makeGraphic(16, 16, 0xFFFF8000); // one shared graphic
        sprite->velocity->set(GxG::random->float_(-30, 30), GxG::random->float_(-30, 30));
        world.add(sprite);
    }

    auto frame = [&] {
        world.update(1.0 / 60);
        GxG::cameras->lock();
        world.draw();
        GxG::cameras->render();
        GxG::cameras->unlock();
    };
    for (int warm = 0; warm < 3; ++warm)
        frame();

    long long allocated = 0;
    std::chrono::steady_clock::duration spent{};
    for (auto _ : state)
    {
        const long long before = bench::allocationCount();
        const auto start = std::chrono::steady_clock::now();
        frame();
        spent += std::chrono::steady_clock::now() - start;
        allocated += bench::allocationCount() - before;
    }
    state.counters["usPerSprite"] = microsecondsPerItem(spent, state.iterations(), count);
    int drawCalls = 0;
    for (GxDrawBaseItem* item = GxG::camera->get_headOfDrawStack(); item != nullptr; item = item->next)
        ++drawCalls;
    state.counters["drawCalls"] = drawCalls;
    state.counters["allocsPerFrame"] =
        benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
    state.counters["sprites"] = count;
    world.destroy();
}

// The same motion and the same quads with nothing in between: records in one array, a 16 x 16 frame of a
// 16 x 16 picture, four corners of (x, y, u, v, r, g, b, a) each.
void framesRaw(benchmark::State& state)
{
    struct Mover
    {
        double x, y, vx, vy;
    };
    const auto count = static_cast<int>(state.range(0));
    std::vector<Mover> movers(static_cast<std::size_t>(count));
    for (Mover& m : movers)
        m = Mover{GxG::random->float_(0, 1900), GxG::random->float_(0, 1060), GxG::random->float_(-30, 30),
                  GxG::random->float_(-30, 30)};
    std::vector<float> quads(movers.size() * 32);
    std::chrono::steady_clock::duration spent{};
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        float* out = quads.data();
        for (Mover& m : movers)
        {
            m.x += m.vx / 60;
            m.y += m.vy / 60;
            const float corners[4][4] = {{0, 0, 0, 0}, {16, 0, 1, 0}, {0, 16, 0, 1}, {16, 16, 1, 1}};
            for (const auto& c : corners)
            {
                const float vertex[8] = {static_cast<float>(m.x) + c[0], static_cast<float>(m.y) + c[1], c[2], c[3], 1, 1,
                                         1, 1};
                std::copy(std::begin(vertex), std::end(vertex), out);
                out += 8;
            }
        }
        benchmark::DoNotOptimize(quads.data());
        spent += std::chrono::steady_clock::now() - start;
    }
    state.counters["usPerSprite"] = microsecondsPerItem(spent, state.iterations(), count);
    state.counters["sprites"] = count;
}

// Filling a group of N members, with every tenth slot emptied and filled again on the way (the first-empty-slot
// rule at work); the raw counterpart is a vector of the same shared pointers pushed back.
void groupFill(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<std::shared_ptr<GxBasic>> objects(count);
    for (auto& object : objects)
        object = std::make_shared<GxBasic>();
    for (auto _ : state)
    {
        GxTypedGroup<GxBasic> group;
        for (std::size_t i = 0; i < count; ++i)
        {
            group.add(objects[i]);
            if (i % 10 == 9)
            {
                group.remove(objects[i - 5]);
                group.add(objects[i - 5]);
            }
        }
        benchmark::DoNotOptimize(group.length);
    }
}

void groupFillRaw(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<std::shared_ptr<GxBasic>> objects(count);
    for (auto& object : objects)
        object = std::make_shared<GxBasic>();
    for (auto _ : state)
    {
        std::vector<std::shared_ptr<GxBasic>> raw;
        for (std::size_t i = 0; i < count; ++i)
            raw.push_back(objects[i]);
        benchmark::DoNotOptimize(raw.data());
    }
}
} // namespace

BENCHMARK(frames)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(framesRaw)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(groupFill)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(groupFillRaw)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
