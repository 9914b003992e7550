#include "gx/input/gamepad/GxGamepadManager.h"

const core::ClassInfo& GxGamepadManager::CLASS_INFO()
{
    static const core::ClassInfo info("gx.input.gamepad.GxGamepadManager", nullptr, nullptr);
    return info;
}
