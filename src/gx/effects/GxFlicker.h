// Blinks an object: toggles its visibility at an interval for a duration on a timer of the global timer
// manager, then leaves it visible or hidden. At most one flicker per object; flickers are pooled.
#pragma once
#include "gx/util/IGxDestroyable.h"

#include "core/Delegate.h"

#include <cstdint>
#include <memory>

class GxBasic;
class GxObject;
class GxTimer;
template <typename T> class GxPool;

class GxFlicker : public IGxDestroyable
{
public:
    /// Receives the flicker; it is valid only while the flicker runs.
    using Callback = core::Delegate<void(GxFlicker&)>;

    /// An empty flicker; use flicker(), which takes one from the pool.
    GxFlicker() = default;
    GxFlicker(const GxFlicker&) = delete;
    GxFlicker& operator=(const GxFlicker&) = delete;

    /// Starts flickering object, or returns the flicker already bound to it (restarted when forceRestart). An
    /// interval of 0 or less takes GxG::elapsed (the default interval while that is 0). The result belongs to
    /// the pool and is valid only while it runs.
    static GxFlicker* flicker(GxObject& object, double duration = 1, double interval = 0.04, bool endVisibility = true,
                              bool forceRestart = true, Callback completionCallback = nullptr,
                              Callback progressCallback = nullptr);
    [[nodiscard]] static bool isFlickering(const GxObject& object);
    /// Stops the flicker bound to object (the object ends visible); nothing when there is none.
    static void stopFlickering(const GxObject& object);
    /// Unbinds the object's flicker without touching the object. A destroyed or freed object is let go by
    /// itself at its next toggle or lookup; this does it at once.
    static void forgetObject(const GxObject& object);
    /// Unbinds every flicker without touching the objects; runs at every state switch.
    static void releaseAll();

    /// Fills the fields and starts a new timer of |duration / interval| loops (0: until stopped).
    void start(GxObject& flickerObject, double flickerDuration, double flickerInterval, bool flickerEndVisibility,
               Callback completion, Callback progress);
    /// Cancels the timer, makes the object visible and releases the flicker; no completion callback.
    void stop();
    /// Unbinds the object and returns this flicker to the pool; a second call does nothing.
    void release();
    /// The timer's callback: one toggle, and at the last loop the end visibility and the completion callback.
    void flickerProgress(GxTimer& flickerTimer);
    /// Clears the references; neither cancels the timer nor unbinds.
    void destroy() override;

    /// Not owned; the key of the binding. Null while pooled.
    GxObject* object = nullptr;
    bool endVisibility = false;
    std::shared_ptr<GxTimer> timer;
    Callback completionCallback;
    Callback progressCallback;
    double duration = 0;
    double interval = 0;

private:
    [[nodiscard]] static GxPool<GxFlicker>& pool();
    /// The flicker bound to object, or nullptr; a binding whose object has been freed is dropped here.
    [[nodiscard]] static GxFlicker* boundTo(const GxObject& object);
    static void listenForStateSwitches();
    /// Neither freed (when it is shared-owned) nor destroyed.
    [[nodiscard]] bool objectAlive() const;
    void unbind();

    std::weak_ptr<GxBasic> _objectRef; // set when the object is owned by a shared_ptr
    bool _tracked = false;             // _objectRef was set at start
    bool _bound = false;
    std::uint64_t _run = 0; // counts starts, so a callback that restarts this flicker is noticed
};
