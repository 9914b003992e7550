#include "kit/StorageReserve.h"

#include "kit/HugePages.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

#ifdef __GLIBC__
#include <malloc.h>
#include <unistd.h>
#endif

namespace kit
{
namespace
{
#ifdef __GLIBC__
// The largest mapping threshold glibc accepts; a block this large is mapped whatever the threshold.
constexpr std::size_t HEAP_LIMIT_BYTES = std::size_t{32} << 20;

std::size_t pageBytes()
{
    static const std::size_t bytes = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return bytes;
}
#endif
} // namespace

StorageReserve::~StorageReserve()
{
    release();
}

std::size_t StorageReserve::requestFor(std::size_t bytes, std::size_t alignment)
{
    // glibc's posix_memalign asks its heap for the size plus the alignment and a smallest chunk (32 bytes), the
    // size first rounded up as a chunk of it (a word of header, 16-byte steps). A free block of exactly the
    // chunk that request makes is the first the heap hands out for it, before any best fit.
    const std::size_t chunk = (bytes + sizeof(std::size_t) + 15) & ~std::size_t{15};
    return chunk + alignment + 32;
}

std::size_t StorageReserve::prepare(std::size_t bytes, std::size_t alignment, std::size_t stepBytes)
{
#ifdef __GLIBC__
    if (stepBytes == 0 || isReady(bytes, alignment))
        return 0;
    const std::size_t request = requestFor(bytes, alignment);
    if (_block == nullptr || _request != request)
    {
        release();
        // From the heap even when its free memory is short: a mapping of its own would be unmapped when given
        // back, and the driver's allocation would get fresh pages again.
        (void)mallopt(M_MMAP_THRESHOLD, static_cast<int>(HEAP_LIMIT_BYTES));
        _block = std::malloc(request);
        (void)mallopt(M_MMAP_THRESHOLD, MAPPING_THRESHOLD_BYTES);
        if (_block == nullptr)
            throw std::bad_alloc();
        _request = request;
        // A free block a little larger than asked comes whole: all of it is touched.
        _size = malloc_usable_size(_block);
        _present = 0;
        // A 2 MiB page costs one fault where 512 pages of 4 KiB cost 512, each dearer than zeroing its bytes.
        HugePages::advise(_block, _size);
        const auto start = reinterpret_cast<std::uintptr_t>(_block);
        const std::uintptr_t hugeBegin = (start + HugePages::SIZE - 1) / HugePages::SIZE * HugePages::SIZE;
        const std::uintptr_t hugeEnd = (start + _size) / HugePages::SIZE * HugePages::SIZE;
        _hugeBegin = hugeEnd > hugeBegin ? hugeBegin - start : 0;
        _hugeEnd = hugeEnd > hugeBegin ? hugeEnd - start : 0;
    }
    // Written, not read: a read maps the shared zero page, and the driver's fill would fault all the same.
    // Volatile, so stores into a block that is only ever freed are kept.
    auto* block = static_cast<volatile unsigned char*>(_block);
    std::size_t used = 0;
    while (_present < _size && used < stepBytes)
    {
        const std::size_t page = pageBytes();
        const bool huge = _present >= _hugeBegin && _present < _hugeEnd;
        const std::size_t next = std::min(_size, (_present / page + 1) * page);
        block[_present] = 0;
        used += huge ? (next - _present + HUGE_PAGE_SHARE - 1) / HUGE_PAGE_SHARE : next - _present;
        _present = next;
    }
    if (_present == _size)
        block[_size - 1] = 0;
    return std::min(used, stepBytes);
#else
    static_cast<void>(bytes);
    static_cast<void>(alignment);
    static_cast<void>(stepBytes);
    return 0;
#endif
}

bool StorageReserve::isReady(std::size_t bytes, std::size_t alignment) const
{
#ifdef __GLIBC__
    const std::size_t request = requestFor(bytes, alignment);
    return request >= HEAP_LIMIT_BYTES || (_block != nullptr && _request == request && _present == _size);
#else
    static_cast<void>(bytes);
    static_cast<void>(alignment);
    return true;
#endif
}

void StorageReserve::release()
{
    std::free(_block);
    _block = nullptr;
    _request = 0;
    _size = 0;
    _present = 0;
    _hugeBegin = _hugeEnd = 0;
}
} // namespace kit
