// Large blocks on huge pages where the system offers them (transparent huge pages on request). A freshly mapped
// block otherwise costs one page fault per 4 KiB when first written, and on a virtual machine a fault can cost
// more than the work that writes the page.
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

    /// Asks for huge pages over the whole huge pages inside [p, p + bytes), before they are written; a hint the
    /// system may ignore. Harmless on any writable memory.
    static void advise(void* p, std::size_t bytes);

    /// A block of bytes zero bytes, aligned to 16; a large one is mapped on its own at a huge-page boundary
    /// (fresh pages are zero anyway). Null when there is no memory. Free it with release().
    static void* allocate(std::size_t bytes);
    /// The block grown or shrunk to bytes, its content kept as far as both sizes reach and zero beyond; null
    /// (the old block left as it was) when there is no memory.
    static void* reallocate(void* p, std::size_t bytes);
    static void release(void* p);
};
} // namespace kit
