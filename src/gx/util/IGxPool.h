// The operations every pool offers whatever its element type.
#pragma once
#include <cstdint>
#include <vector>

template <typename T> class IGxPool
{
public:
    virtual ~IGxPool() = default;
    /// Stores count new objects in the free zone; destroy() does not run on them.
    virtual void preAllocate(std::int32_t count) = 0;
    /// Empties the pool and hands its storage (stale entries included) to the caller.
    virtual std::vector<T*> clear() = 0;
};
