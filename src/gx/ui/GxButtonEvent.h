// One event of a button: an optional callback and an optional sound, fired in that order. The event shares
// its sound and never destroys it: sounds loaded through GxG::sound belong to the sound front end's list and
// may serve several buttons.
#pragma once
#include "gx/util/IGxDestroyable.h"

#include <functional>
#include <memory>

class GxSound;

class GxButtonEvent : public IGxDestroyable
{
public:
    using Callback = std::function<void()>;

    /// An event with that callback and sound, either of which may be empty.
    explicit GxButtonEvent(Callback eventCallback = nullptr, std::shared_ptr<GxSound> eventSound = nullptr);

    /// Calls the callback if there is one, then restarts the sound (as it is after the callback) from its
    /// start. A callback that destroys the event or its button is safe.
    void fire();
    /// Drops the callback and lets go of the sound without destroying it.
    void destroy() override;

    Callback callback;
    /// Shared, not owned: the sound's owner (usually the sound front end's list) decides its life.
    std::shared_ptr<GxSound> sound;
};
