/*
 * Keeps an overlay in step with the display: create stores the scale at that moment, and each
 * update runs the base first, then lets VavaState::checkWindow compare and refresh it.
 */
#include "vava/states/VavaSubState.h"

#include "vava/states/VavaState.h"

namespace vava
{
VavaSubState::VavaSubState(std::uint32_t bgColor) : GxSubState(bgColor) {}

void VavaSubState::create()
{
    lastScaleVal = VavaState::currentScale();
}

void VavaSubState::update(double elapsed)
{
    GxSubState::update(elapsed);
    VavaState::checkWindow(lastScaleVal, true);
}

const core::ClassInfo& VavaSubState::CLASS_INFO()
{
    static const core::ClassInfo info =
        core::makeClassInfo<VavaSubState>("vava.states.VavaSubState", &GxSubState::CLASS_INFO());
    return info;
}
} // namespace vava
