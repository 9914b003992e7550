/*
 * Replaces the global operator new with a counting malloc; array new is counted too, since its
 * default form calls this one.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<long long> allocations{0};
} // namespace

long long bench::allocationCount()
{
    return allocations.load();
}

// GCC cannot tell that this new and this delete belong together.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size)
{
    ++allocations;
    // malloc(0) may return null, which would pass for exhausted memory, so zero asks for one byte.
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
