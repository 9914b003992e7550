// The page walk the sound source runs on the main thread before a sound loads, over the game's two pairs of
// gameplay music layers (loaded together when the introduction starts, and at the newspaper's change of music),
// beside the same walk checking each page a byte at a time, as it did before; and the whole streamed load.
#include "kit/ByteArray.h"
#include "kit/FileReader.h"
#include "kit/audio/OggPages.h"
#include "kit/audio/SoundSource.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
struct LayerPair
{
    const char* name;
    std::array<const char*, 2> files;
    std::array<std::vector<std::uint8_t>, 2> bytes;
};
std::array<LayerPair, 2> pairs = {{
    {"introduction", {"assets/music/gameplay_layer_1.ogg", "assets/music/gameplay_layer_2.ogg"}, {}},
    {"newspaper", {"assets/music/gameplay2_layer_1.ogg", "assets/music/gameplay2_layer_2.ogg"}, {}},
}};

// The walk as it was: each page's checksum a byte at a time through one table, its field read as zeros.
std::uint32_t bytewiseWalk(const std::vector<std::uint8_t>& stream)
{
    static const std::array<std::uint32_t, 256> TABLE = []
    {
        std::array<std::uint32_t, 256> table{};
        for (std::uint32_t i = 0; i < 256; ++i)
        {
            std::uint32_t r = i << 24;
            for (int bit = 0; bit < 8; ++bit)
                r = (r & 0x80000000u) != 0 ? r << 1 ^ 0x04C11DB7u : r << 1;
            table[i] = r;
        }
        return table;
    }();
    std::uint32_t all = 0;
    for (std::size_t at = 0; at + 27 <= stream.size();)
    {
        const std::size_t segments = stream[at + 26];
        std::size_t size = 27 + segments;
        for (std::size_t i = 0; i < segments; ++i)
            size += stream[at + 27 + i];
        std::uint32_t crc = 0;
        for (std::size_t i = 0; i < size && at + i < stream.size(); ++i)
        {
            const std::uint8_t byte = i >= 22 && i < 26 ? 0 : stream[at + i];
            crc = crc << 8 ^ TABLE[(crc >> 24 ^ byte) & 0xFFu];
        }
        all ^= crc;
        at += size;
    }
    return all;
}

std::int64_t bytesOf(const LayerPair& pair)
{
    return static_cast<std::int64_t>(pair.bytes[0].size() + pair.bytes[1].size());
}

// Times what load does to each file of the pair.
template <typename Load> void eachFileOfThePair(benchmark::State& state, Load load)
{
    const LayerPair& pair = pairs[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state)
        for (const auto& bytes : pair.bytes)
            benchmark::DoNotOptimize(load(bytes));
    state.SetLabel(pair.name);
    state.SetBytesProcessed(state.iterations() * bytesOf(pair));
}

void walk(benchmark::State& state)
{
    eachFileOfThePair(state, [](const std::vector<std::uint8_t>& bytes)
                      { return kit::audio::walkOggPages(bytes, "music.ogg"); });
}

void bytewise(benchmark::State& state)
{
    eachFileOfThePair(state, bytewiseWalk);
}

// All the main thread does to load a streamed sound: the walk, the decoder's headers, the bytes kept.
void streamedLoad(benchmark::State& state)
{
    eachFileOfThePair(state, [](const std::vector<std::uint8_t>& bytes)
                      { return kit::audio::SoundSource::fromOgg(bytes, "music.ogg", true); });
}
} // namespace

BENCHMARK(walk)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(bytewise)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(streamedLoad)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    for (auto& pair : pairs)
        for (std::size_t i = 0; i < pair.files.size(); ++i)
        {
            const auto file = kit::ByteArray::readFile(pair.files[i], kit::FileReader::MAX_SOUND_BYTES);
            if (!file)
            {
                std::fprintf(stderr, "%s: %s: cannot read (run from the build folder, build/test)\n", argv[0],
                             pair.files[i]);
                return 1;
            }
            pair.bytes[i].assign(file->bytes().begin(), file->bytes().end());
        }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
