// A last-in first-out pool of reusable objects. The pool owns every object it creates; a lent object is
// only ever put back, never deleted. Objects built elsewhere and put here stay their maker's memory.
#pragma once
#include "gx/util/IGxPool.h"

#include <cstdint>
#include <memory>
#include <vector>

template <typename T> class GxPool : public IGxPool<T>
{
public:
    GxPool() = default;
    GxPool(const GxPool&) = delete;
    GxPool& operator=(const GxPool&) = delete;

    /// The most recently stored object, or a new default-built one when none is free. Never null.
    [[nodiscard]] T* get()
    {
        if (_count == 0)
            return create();
        --_count;
        // The entry stays as a stale reference until a later store overwrites it.
        return _pool[static_cast<std::size_t>(_count)];
    }

    /// Stores obj after its destroy(), unless obj is null or already free in this pool.
    void put(T* obj)
    {
        if (obj == nullptr)
            return;
        for (std::size_t i = 0; i < _pool.size(); ++i)
        {
            if (_pool[i] == obj)
            {
                if (i < static_cast<std::size_t>(_count))
                    return;
                break;
            }
        }
        putUnsafe(obj);
    }

    /// Stores obj after its destroy() without the duplicate check; callers guard with their own flag.
    void putUnsafe(T* obj)
    {
        if (obj == nullptr)
            return;
        obj->destroy();
        store(obj);
    }

    void preAllocate(std::int32_t count) override
    {
        for (std::int32_t i = 0; i < count; ++i)
            store(create());
    }

    std::vector<T*> clear() override
    {
        std::vector<T*> old;
        old.swap(_pool);
        _count = 0;
        return old;
    }

    /// The number of free objects.
    [[nodiscard]] std::int32_t get_length() const { return _count; }

private:
    T* create()
    {
        _created.push_back(std::make_unique<T>());
        return _created.back().get();
    }

    void store(T* obj)
    {
        const auto index = static_cast<std::size_t>(_count);
        if (index == _pool.size())
            _pool.resize(index + 1);
        _pool[index] = obj;
        ++_count;
    }

    std::vector<T*> _pool;                    // [0, _count) free, beyond that stale entries
    std::int32_t _count = 0;                  // free objects
    std::vector<std::unique_ptr<T>> _created; // everything this pool made; freed only with the pool
};
