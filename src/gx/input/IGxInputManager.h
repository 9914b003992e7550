// What every input manager (keyboard, mouse, touch, gamepads) answers, so the engine can drive them all at once.
#pragma once
#include "gx/util/IGxDestroyable.h"

#include "core/ClassRegistry.h"

class IGxInputManager : public IGxDestroyable
{
public:
    /// Puts every input of the manager back to released.
    virtual void reset() = 0;
    /// Advances the per-step input states.
    virtual void update() = 0;
    virtual void onFocus() = 0;
    virtual void onFocusLost() = 0;
    /// The manager's class, by whose simple name the input front end refuses a second manager of a kind.
    [[nodiscard]] virtual const core::ClassInfo* classInfo() const = 0;
};
