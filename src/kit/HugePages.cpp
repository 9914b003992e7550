#include "kit/HugePages.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>

namespace kit
{
namespace
{
constexpr std::uintptr_t roundUp(std::uintptr_t value, std::uintptr_t step)
{
    return (value + step - 1) / step * step;
}

// In front of every block: how many bytes were mapped for it (0 for a heap block) and how many it holds.
struct alignas(16) BlockHeader
{
    std::size_t mapped = 0;
    std::size_t size = 0;
};

constexpr std::size_t LARGEST = std::numeric_limits<std::size_t>::max() / 4;

std::atomic<std::size_t> mappings{0};

// Large blocks given back, kept mapped (their pages faulted in) for the next ones.
struct SparePool
{
    std::mutex lock;
    std::array<BlockHeader*, HugePages::SPARE_COUNT> blocks{};
    std::size_t count = 0;
    std::size_t bytes = 0;
};

SparePool& spare()
{
    static SparePool pool;
    return pool;
}

// The smallest kept block of at least mapped bytes, taken out of the pool; null when none is.
BlockHeader* takeSpare(std::size_t mapped)
{
    SparePool& pool = spare();
    const std::lock_guard<std::mutex> held(pool.lock);
    std::size_t best = pool.count;
    for (std::size_t i = 0; i < pool.count; ++i)
        if (pool.blocks[i]->mapped >= mapped && (best == pool.count || pool.blocks[i]->mapped < pool.blocks[best]->mapped))
            best = i;
    if (best == pool.count)
        return nullptr;
    BlockHeader* taken = pool.blocks[best];
    pool.blocks[best] = pool.blocks[--pool.count];
    pool.bytes -= taken->mapped;
    return taken;
}

// Keeps a mapped block given back, unless the pool is full.
bool keepSpare(BlockHeader* block)
{
    SparePool& pool = spare();
    const std::lock_guard<std::mutex> held(pool.lock);
    if (pool.count == pool.blocks.size() || pool.bytes + block->mapped > HugePages::SPARE_BYTES)
        return false;
    pool.blocks[pool.count++] = block;
    pool.bytes += block->mapped;
    return true;
}
} // namespace

void HugePages::advise(void* p, std::size_t bytes)
{
    const std::uintptr_t begin = roundUp(reinterpret_cast<std::uintptr_t>(p), SIZE);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(p) + bytes) / SIZE * SIZE;
    if (end > begin)
        (void)madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

void* HugePages::allocate(std::size_t bytes)
{
    if (bytes > LARGEST)
        return nullptr;
    if (bytes >= LARGE_BLOCK)
    {
        const std::size_t mapped = roundUp(bytes + sizeof(BlockHeader), SIZE);
        if (BlockHeader* kept = takeSpare(mapped))
        {
            // Its bytes past the new size are zeroed when a reallocate grows into them.
            kept->size = bytes;
            void* block = kept + 1;
            return std::memset(block, 0, bytes);
        }
        void* area = mmap(nullptr, mapped + SIZE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (area != MAP_FAILED)
        {
            // One huge page more than needed is mapped, then trimmed to an aligned run.
            auto* base = static_cast<std::byte*>(area);
            auto* aligned = reinterpret_cast<std::byte*>(roundUp(reinterpret_cast<std::uintptr_t>(base), SIZE));
            const auto head = static_cast<std::size_t>(aligned - base);
            if (head > 0)
                (void)munmap(base, head);
            if (head < SIZE)
                (void)munmap(aligned + mapped, SIZE - head);
            (void)madvise(aligned, mapped, MADV_HUGEPAGE);
            mappings.fetch_add(1, std::memory_order_relaxed);
            return new (aligned) BlockHeader{mapped, bytes} + 1;
        }
    }
    void* block = std::calloc(1, bytes + sizeof(BlockHeader));
    if (block == nullptr)
        return nullptr;
    return new (block) BlockHeader{0, bytes} + 1;
}

void* HugePages::reallocate(void* p, std::size_t bytes)
{
    if (p == nullptr)
        return allocate(bytes);
    if (bytes > LARGEST)
        return nullptr;
    auto* header = static_cast<BlockHeader*>(p) - 1;
    const bool fits = header->mapped != 0 ? bytes + sizeof(BlockHeader) <= header->mapped : bytes <= header->size;
    if (fits)
    {
        // Bytes given up by an earlier shrink come back as zeros, as fresh ones do.
        if (bytes > header->size)
            std::memset(static_cast<std::byte*>(p) + header->size, 0, bytes - header->size);
        header->size = bytes;
        return p;
    }
    void* moved = allocate(bytes);
    if (moved == nullptr)
        return nullptr;
    std::memcpy(moved, p, std::min(header->size, bytes));
    release(p);
    return moved;
}

void HugePages::release(void* p)
{
    if (p == nullptr)
        return;
    auto* header = static_cast<BlockHeader*>(p) - 1;
    if (header->mapped == 0)
        std::free(header);
    else if (!keepSpare(header))
        (void)munmap(header, header->mapped);
}

void HugePages::releaseSpare()
{
    SparePool& pool = spare();
    const std::lock_guard<std::mutex> held(pool.lock);
    for (std::size_t i = 0; i < pool.count; ++i)
        (void)munmap(pool.blocks[i], pool.blocks[i]->mapped);
    pool.count = 0;
    pool.bytes = 0;
}

std::size_t HugePages::mappedCount()
{
    return mappings.load(std::memory_order_relaxed);
}

std::size_t HugePages::spareBytes()
{
    SparePool& pool = spare();
    const std::lock_guard<std::mutex> held(pool.lock);
    return pool.bytes;
}
} // namespace kit
