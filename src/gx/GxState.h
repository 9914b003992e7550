// One full-screen game screen: a group of members with the hooks the game object calls during its life, and
// at most one open sub-state on top. Opening and closing a sub-state are requests that take effect at a fixed
// point of the update pass, never in the middle of another state's update.
#pragma once
#include "gx/group/GxTypedGroup.h"

#include <cstdint>
#include <memory>

class GxSubState;

class GxState : public GxTypedGroup<GxBasic>
{
public:
    /// maxSize 0 means unlimited. Create states with std::make_shared.
    explicit GxState(std::int32_t stateMaxSize = 0);

    /// Builds the screen; called once when the state becomes current (or a sub-state is first opened).
    virtual void create() {}
    /// The window was resized to width x height pixels; before the game's resized signal.
    virtual void onResize(std::int32_t width, std::int32_t height);
    /// The cameras' background colour.
    [[nodiscard]] virtual std::uint32_t get_bgColor() const;
    virtual std::uint32_t set_bgColor(std::uint32_t value);

    /// Destroys the open sub-state and a pending request, then the group (members destroyed).
    void destroy() override;
    /// The members (when persistentDraw or no sub-state is open), then the open sub-state.
    void draw() override;

    /// The update pass through the stack of open sub-states; called once per update step on the current state.
    void tryUpdate(double elapsed);
    /// Requests subState to open at the next pass (null closes); a later request replaces an earlier one.
    void openSubState(std::shared_ptr<GxSubState> requested);
    /// Requests the open sub-state to close at the next pass.
    void closeSubState();
    /// Closes the open sub-state and installs the requested one; normally called only by tryUpdate.
    void resetSubState();
    /// Whether a switch to nextState is allowed; always.
    [[nodiscard]] bool switchTo(const std::shared_ptr<GxState>& nextState);
    void onFocus() {}
    void onFocusLost() {}

    [[nodiscard]] static const core::ClassInfo& CLASS_INFO();
    [[nodiscard]] const core::ClassInfo* classInfo() const override { return &CLASS_INFO(); }

    /// Update the members even while a sub-state is open.
    bool persistentUpdate = false;
    /// Draw the members even while a sub-state is open.
    bool persistentDraw = true;
    /// A closed or replaced sub-state is destroyed.
    bool destroySubStates = true;
    /// The open sub-state, owned by this state.
    std::shared_ptr<GxSubState> subState;
    /// The sub-state to install at the next reset; owned by this state from the request on.
    std::shared_ptr<GxSubState> _requestedSubState;
    bool _requestSubStateReset = false;
};
