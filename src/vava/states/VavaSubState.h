// Base of the game's overlays: the same window and cursor check as the full-screen base, always reloading
// the cursor.
#pragma once
#include "gx/GxSubState.h"

#include <cstdint>

namespace vava
{
class VavaSubState : public GxSubState
{
public:
    /// bgColor is 32-bit ARGB; 0 is transparent. Create sub-states with std::make_shared.
    explicit VavaSubState(std::uint32_t bgColor = 0);

    /// Remembers the current scale.
    void create() override;
    /// The members, then the window and cursor check.
    void update(double elapsed) override;

    [[nodiscard]] static const core::ClassInfo& CLASS_INFO();
    [[nodiscard]] const core::ClassInfo* classInfo() const override { return &CLASS_INFO(); }

    /// The scale seen at the last window check.
    double lastScaleVal = 1.0;
};
} // namespace vava
