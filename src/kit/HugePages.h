// Large blocks on huge pages where the system offers them (transparent huge pages on request). A freshly mapped
// block otherwise costs one page fault per 4 KiB when first written, and on a virtual machine a fault can cost
// more than the work that writes the page. Large blocks given back are kept for the next ones, up to a cap:
// decoding picture after picture then maps, faults in and unmaps next to nothing.
#pragma once
#include <cstddef>

namespace kit
{
class HugePages
{
public:
    HugePages() = delete;

    /// A huge page.
    static constexpr std::size_t SIZE = std::size_t{2} << 20;
    /// Blocks from allocate() at least this large are mapped on huge pages: zeroing a whole huge page costs
    /// less than the faults of half of one.
    static constexpr std::size_t LARGE_BLOCK = SIZE / 2;
    /// Large blocks given back are kept, at most this many bytes of them and at most SPARE_COUNT blocks, for the
    /// next large blocks asked for: enough for the decoder's blocks of a full-screen picture.
    static constexpr std::size_t SPARE_BYTES = std::size_t{40} << 20;
    static constexpr std::size_t SPARE_COUNT = 6;

    /// Asks for huge pages over the whole huge pages inside [p, p + bytes), before they are written; a hint the
    /// system may ignore. Harmless on any writable memory.
    static void advise(void* p, std::size_t bytes);

    /// A block of bytes zero bytes, aligned to 16; a large one is a kept block it fits in, zeroed, or else one
    /// mapped on its own at a huge-page boundary (fresh pages are zero anyway). Null when there is no memory.
    /// Free it with release(). Thread-safe.
    static void* allocate(std::size_t bytes);
    /// The block grown or shrunk to bytes, its content kept as far as both sizes reach and zero beyond; null
    /// (the old block left as it was) when there is no memory.
    static void* reallocate(void* p, std::size_t bytes);
    static void release(void* p);

    /// Gives every kept block back to the system.
    static void releaseSpare();
    /// Blocks mapped from the system since the process began, and the bytes of kept blocks now.
    [[nodiscard]] static std::size_t mappedCount();
    [[nodiscard]] static std::size_t spareBytes();
};
} // namespace kit
