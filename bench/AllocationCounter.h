// Heap allocations counted by replacing the global allocation functions (AllocationCounter.cpp): link that
// file into a benchmark to report allocations per frame.
#pragma once

namespace bench
{
/// Every operator new call so far.
[[nodiscard]] long long allocationCount();
} // namespace bench
