// An engine object that lives in a pool: put() gives it back instead of dropping it.
#pragma once
#include "gx/util/IGxDestroyable.h"

class IGxPooled : public IGxDestroyable
{
public:
    /// Marks an object kept inside the object that owns it: put() leaves it where it is.
    struct Held
    {
    };

    /// Returns this object to its pool; the caller must not use it afterwards.
    virtual void put() = 0;

    /// True while the object lies in its pool's free zone, false while someone uses it.
    bool _inPool = false;
    /// Lives inside its owner and dies with it; never enters a pool.
    bool _held = false;
};
