// Memory made present ahead for the storage of a texture about to be made. Software GL takes a new texture's
// storage from the C heap (posix_memalign) and zero-fills it in the call that makes it; on pages the process has
// never held, each 4 KiB page costs a first-touch fault there, all in that one call. A heap block of the size that
// allocation carves is taken instead, its whole huge pages advised as such, and its pages are touched a step at a
// time; given back just before the call, it is what the allocation finds first. Does nothing outside glibc.
#pragma once
#include <cstddef>

// A sanitizer's allocator replaces glibc's: a freed block goes into its quarantine, not to the next allocation.
#if defined(__SANITIZE_ADDRESS__)
#define KIT_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KIT_OWN_ALLOCATOR 1
#endif
#endif

namespace kit
{
class StorageReserve
{
public:
    StorageReserve() = default;
    ~StorageReserve();
    StorageReserve(const StorageReserve&) = delete;
    StorageReserve& operator=(const StorageReserve&) = delete;

    /// Whether a block given back is what the next allocation of its size finds: glibc's own allocator.
    static constexpr bool WORKS =
#if defined(__GLIBC__) && !defined(KIT_OWN_ALLOCATOR)
        true;
#else
        false;
#endif

    /// glibc's mapping threshold as the stage fixes it: a block this large that the heap's free memory cannot
    /// hold is mapped on its own, and unmapped when freed.
    static constexpr int MAPPING_THRESHOLD_BYTES = 1 << 20;

    /// A byte on a huge page costs this fraction of a byte on a page of its own when first touched.
    static constexpr std::size_t HUGE_PAGE_SHARE = 16;
    /// Touches more pages of the block that posix_memalign(alignment, bytes) would take (a block held for another
    /// size is given back first), at most stepBytes of them, bytes advised onto huge pages counted at
    /// 1 / HUGE_PAGE_SHARE; returns what this call used of stepBytes. Throws std::bad_alloc.
    std::size_t prepare(std::size_t bytes, std::size_t alignment, std::size_t stepBytes);
    /// Whether the block for that allocation is wholly present (always, where nothing can be reserved).
    [[nodiscard]] bool isReady(std::size_t bytes, std::size_t alignment) const;
    /// Gives the block back to the heap: the allocation it was taken for, made next, finds it.
    void release();

private:
    [[nodiscard]] static std::size_t requestFor(std::size_t bytes, std::size_t alignment);

    void* _block = nullptr;
    std::size_t _request = 0;                 // what it was asked for with
    std::size_t _size = 0;                    // what the heap gave
    std::size_t _present = 0;                 // bytes from its start whose pages are touched
    std::size_t _hugeBegin = 0, _hugeEnd = 0; // the part advised onto huge pages, from its start
};
} // namespace kit
