// The text widget's two per-frame paths: a typewriter that grows a story sentence by one character each frame
// (one rendering per frame) and a resting text drawn every frame (no rendering at all), with the heap
// allocations of each.
#include "AllocationCounter.h"

#include "gx/GxG.h"
#include "gx/system/frontEnds/CameraFrontEnd.h"
#include "gx/text/GxText.h"

#include "kit/BuiltInAssets.h"

#include "support/EngineSetup.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{
// Both benchmarks use this one sentence, so the growing and the resting figures concern the same
// final text.
const std::string SENTENCE = "The Vava counted the coins twice, frowned at the ledger and decided that the soup "
                             "could stretch to another twenty bowls if nobody looked too closely at it.";

void setUpTextEngine()
{
    // Google Benchmark may enter a benchmark function several times while it settles the iteration
    // count; the static registers the fonts once per process, while setUpEngine runs on each
    // entry.
    static const bool fonts = (kit::BuiltInAssets::registerFonts(), true);
    (void)fonts;
    support::setUpEngine();
}

void drawFrame(GxText& text)
{
    GxG::cameras->lock();
    text.draw();
    GxG::cameras->render();
    GxG::cameras->unlock();
}

std::shared_ptr<GxText> storyText(std::int32_t size)
{
    auto text = std::make_shared<GxText>(100, 100, 1030, "");
    text->setFormat(std::nullopt, size, 0xFFFFFFFF, std::string("left"));
    return text;
}

void typewriter(benchmark::State& state)
{
    setUpTextEngine();
    auto text = storyText(static_cast<std::int32_t>(state.range(0)));
    std::string shown;
    std::size_t next = 0;
    long long allocated = 0;
    for (auto _ : state)
    {
        // Once the whole sentence has been shown, the typewriter starts over. One character is
        // pushed right after the clear, so set_text never receives an empty string here.
        if (next == SENTENCE.size())
        {
            shown.clear();
            next = 0;
        }
        shown.push_back(SENTENCE[next++]);
        // Counting starts after the character is appended, which keeps growth of the local
        // string's own buffer out of the figure.
        const long long before = bench::allocationCount();
        text->set_text(shown);
        drawFrame(*text);
        allocated += bench::allocationCount() - before;
    }
    state.counters["allocsPerFrame"] =
        benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
    text->destroy();
}

void resting(benchmark::State& state)
{
    setUpTextEngine();
    auto text = storyText(static_cast<std::int32_t>(state.range(0)));
    text->set_text(SENTENCE);
    // Drawn once before the loop so that the sentence's first rendering is not charged to a
    // resting frame.
    drawFrame(*text);
    long long allocated = 0;
    for (auto _ : state)
    {
        const long long before = bench::allocationCount();
        // The same sentence is set again each frame, so the figure includes a set_text that
        // changes nothing.
        text->set_text(SENTENCE);
        drawFrame(*text);
        allocated += bench::allocationCount() - before;
    }
    state.counters["allocsPerFrame"] =
        benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
    text->destroy();
}
} // namespace

// The argument is the text size handed to storyText.
BENCHMARK(typewriter)->Arg(8)->Arg(36)->Unit(benchmark::kMicrosecond);
BENCHMARK(resting)->Arg(36)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
