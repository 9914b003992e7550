#include "kit/HugePages.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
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
    if (header->mapped != 0)
        (void)munmap(header, header->mapped);
    else
        std::free(header);
}
} // namespace kit
