/*
 * Writes patterns into HugePages blocks, then resizes, releases and reuses them, checking both the
 * bytes and the pool's counters. fill() lays down a pattern from a seed and holds() looks for it
 * again, so content that is lost or shifted shows up. The pool of spare blocks is shared by the
 * whole process, so the last test empties it before counting.
 */
#include "kit/HugePages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{
using kit::HugePages;

// The step of 7 is odd, so the pattern repeats only every 256 bytes and a copy shifted by less
// than that is noticed.
void fill(void* p, std::size_t bytes, std::uint8_t seed)
{
    auto* b = static_cast<std::uint8_t*>(p);
    for (std::size_t i = 0; i < bytes; ++i)
        b[i] = static_cast<std::uint8_t>(seed + i * 7);
}

bool holds(const void* p, std::size_t bytes, std::uint8_t seed)
{
    const auto* b = static_cast<const std::uint8_t*>(p);
    for (std::size_t i = 0; i < bytes; ++i)
        if (b[i] != static_cast<std::uint8_t>(seed + i * 7))
            return false;
    return true;
}
} // namespace

TEST(HugePages, BlocksOfEverySizeKeepTheirContentWhenResized)
{
    constexpr std::size_t LARGE = HugePages::LARGE_BLOCK;
    const struct
    {
        std::size_t from, to;
    } CASES[] = {
        {0, 10},           {1, 1000},         {1000, 1},         {LARGE - 1, LARGE},   {LARGE, LARGE - 1},
        {LARGE, 3 * LARGE}, {3 * LARGE, 100}, {5 << 20, 5 << 20}, {(5 << 20) + 3, 9 << 20},
    };
    for (const auto& c : CASES)
    {
        const std::string what = std::to_string(c.from) + " to " + std::to_string(c.to) + " bytes";
        void* p = HugePages::allocate(c.from);
        ASSERT_NE(p, nullptr) << what;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u) << what;
        fill(p, c.from, 3);
        // From here p must not be used, and only q is released. Just the smaller of the two sizes
        // carries over: going from 1 to 1000 bytes keeps 1.
        void* q = HugePages::reallocate(p, c.to);
        ASSERT_NE(q, nullptr) << what;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(q) % 16, 0u) << what;
        EXPECT_TRUE(holds(q, std::min(c.from, c.to), 3)) << what;
        // The whole of the new size is there to be written.
        fill(q, c.to, 5);
        EXPECT_TRUE(holds(q, c.to, 5)) << what;
        HugePages::release(q);
    }
    EXPECT_EQ(HugePages::allocate(static_cast<std::size_t>(-1) / 2), nullptr) << "more than can be asked for";
    // A null pointer makes this a plain allocation, and even 0 bytes gives a pointer that has to
    // be released.
    void* empty = HugePages::reallocate(nullptr, 0);
    EXPECT_NE(empty, nullptr);
    HugePages::release(empty);
    HugePages::release(nullptr);
}

TEST(HugePages, AdviceIsHarmlessOnAnyWritableMemory)
{
    std::vector<std::uint8_t> heap(5 << 20, 1);
    HugePages::advise(heap.data(), heap.size());
    // Neither the start nor the length fits a page here, and the call must still leave the bytes
    // alone.
    HugePages::advise(heap.data() + 1, 100);
    HugePages::advise(nullptr, 0);
    EXPECT_EQ(heap[0], 1);
    EXPECT_EQ(heap.back(), 1);
}

TEST(HugePages, LargeBlocksGivenBackAreReusedZeroedUpToTheCap)
{
    constexpr std::size_t MIB = std::size_t{1} << 20;
    HugePages::releaseSpare();
    void* first = HugePages::allocate(9 * MIB);
    ASSERT_NE(first, nullptr);
    fill(first, 9 * MIB, 3);
    HugePages::release(first);
    EXPECT_GE(HugePages::spareBytes(), 9 * MIB);

    // A smaller block takes the kept one: no new mapping, every byte zero, and zero again where it grows.
    const std::size_t mapped = HugePages::mappedCount();
    auto* again = static_cast<std::uint8_t*>(HugePages::allocate(3 * MIB));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(HugePages::mappedCount(), mapped);
    // The whole 9 MiB block left the pool, although only 3 MiB was asked for.
    EXPECT_EQ(HugePages::spareBytes(), 0u);
    const std::vector<std::uint8_t> zeros(9 * MIB, 0);
    EXPECT_EQ(std::memcmp(again, zeros.data(), 3 * MIB), 0) << "a reused block starts zeroed";
    // Only the first 3 MiB are overwritten; beyond them the first use's pattern must be gone once
    // the block grows.
    fill(again, 3 * MIB, 5);
    again = static_cast<std::uint8_t*>(HugePages::reallocate(again, 9 * MIB - 64));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(HugePages::mappedCount(), mapped) << "grown where it lies";
    EXPECT_TRUE(holds(again, 3 * MIB, 5));
    EXPECT_EQ(std::memcmp(again + 3 * MIB, zeros.data(), 6 * MIB - 64), 0) << "grown into zeros";
    HugePages::release(again);

    // Many blocks given back at once: the pool keeps no more than its cap, and gives everything back on request.
    std::vector<void*> blocks;
    // Every block is allocated before the release loop starts, so none of them can be served from
    // another. Together they pass both the count and the byte cap.
    for (std::size_t i = 0; i < HugePages::SPARE_COUNT + 4; ++i)
        blocks.push_back(HugePages::allocate(HugePages::SPARE_BYTES / 4));
    for (void* block : blocks)
    {
        ASSERT_NE(block, nullptr);
        HugePages::release(block);
        EXPECT_LE(HugePages::spareBytes(), HugePages::SPARE_BYTES);
    }
    EXPECT_GT(HugePages::spareBytes(), 0u);
    HugePages::releaseSpare();
    EXPECT_EQ(HugePages::spareBytes(), 0u);
}
