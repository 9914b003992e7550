// Every engine object that holds resources frees them in destroy().
#pragma once

class IGxDestroyable
{
public:
    virtual ~IGxDestroyable() = default;
    /// Frees helpers and clears references; the object stays valid memory afterwards.
    virtual void destroy() = 0;
};
