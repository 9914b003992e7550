// Base of the game's full-screen screens: after the display scale has changed, or while a window-size change
// is pending, the screen being updated checks the window against the display and reloads the mouse cursor.
#pragma once
#include "gx/GxState.h"

#include <cstdint>

namespace vava
{
class VavaState : public GxState
{
public:
    /// stateMaxSize 0 means unlimited. Create states with std::make_shared.
    explicit VavaState(std::int32_t stateMaxSize = 0);

    /// Remembers the current scale.
    void create() override;
    /// The members, then the window and cursor check.
    void update(double elapsed) override;

    /// The check shared by both screen bases: when the scale differs from lastScale (or a window-size change
    /// is pending) checks the screen size, reloads the cursor when setCursor, and stores the new scale.
    /// Returns whether a check ran. A scale that is not finite and positive (a minimised window) skips it.
    static bool checkWindow(double& lastScale, bool setCursor);
    /// The scale the bases compare: the horizontal display scale, 1 when there is no scale mode yet.
    [[nodiscard]] static double currentScale();

    [[nodiscard]] static const core::ClassInfo& CLASS_INFO();
    [[nodiscard]] const core::ClassInfo* classInfo() const override { return &CLASS_INFO(); }

    /// The scale seen at the last window check.
    double lastScaleVal = 1.0;
    /// When true, the check does not reload the cursor.
    bool gameState = false;
    /// Kept for the data model; never read.
    bool upgradeState = false;
};
} // namespace vava
