// The title screen: the game's first state. Empty for now; the title screen itself comes with the game's
// screens.
#pragma once
#include "gx/GxState.h"

namespace vava
{
class TitleState : public GxState
{
public:
    TitleState() = default;

    [[nodiscard]] static const core::ClassInfo& CLASS_INFO();
    [[nodiscard]] const core::ClassInfo* classInfo() const override { return &CLASS_INFO(); }
};
} // namespace vava
