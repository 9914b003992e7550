// The engine's gamepad manager. For now it holds only the input-manager hooks; controllers come later.
#pragma once
#include "gx/input/IGxInputManager.h"

class GxGamepadManager : public IGxInputManager
{
public:
    void destroy() override {}
    void reset() override {}
    void update() override {}
    void onFocus() override {}
    void onFocusLost() override {}

    [[nodiscard]] static const core::ClassInfo& CLASS_INFO();
    [[nodiscard]] const core::ClassInfo* classInfo() const override { return &CLASS_INFO(); }
};
