// N sprites sharing one graphic, moving by velocity, updated and drawn by one camera per frame: the engine's
// own cost of a frame (update, draw-stack building and the batch hand-off to the kit, no GPU), the draw calls it
// makes and the heap allocations of a warm frame.
#include "gx/GxCamera.h"
#include "gx/GxG.h"
#include "gx/GxSprite.h"
#include "gx/group/GxTypedGroup.h"
#include "gx/graphics/tile/GxDrawBaseItem.h"
#include "gx/math/GxPoint.h"
#include "gx/math/GxRandom.h"
#include "gx/system/frontEnds/CameraFrontEnd.h"
#include "gx/system/scaleModes/BaseScaleMode.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

namespace
{
std::atomic<long long> allocations{0};
} // namespace

// Counting replacements of the global allocation functions; GCC cannot tell that this new and this delete
// belong together.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size)
{
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
#pragma GCC diagnostic pop

namespace
{
void frames(benchmark::State& state)
{
    GxG::initStatics();
    GxG::width = 1920;
    GxG::height = 1080;
    GxG::initialZoom = 1;
    GxG::updateFramerate = 60;
    GxG::initRenderMethod();
    GxG::scaleMode->scale->set(1, 1);
    GxCamera::defaultZoom = 1;
    GxG::cameras->reset();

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
    for (auto _ : state)
    {
        const long long before = allocations.load();
        frame();
        allocated += allocations.load() - before;
    }
    int drawCalls = 0;
    for (GxDrawBaseItem* item = GxG::camera->get_headOfDrawStack(); item != nullptr; item = item->next)
        ++drawCalls;
    state.counters["drawCalls"] = drawCalls;
    state.counters["allocsPerFrame"] =
        benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
    state.counters["sprites"] = count;
    world.destroy();
}
} // namespace

BENCHMARK(frames)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
