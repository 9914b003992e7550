#include "vava/states/VavaState.h"

#include "vava/GameAssets.h"
#include "vava/Reg.h"
#include "vava/util/Util.h"

#include "gx/GxG.h"
#include "gx/math/GxPoint.h"
#include "gx/system/scaleModes/BaseScaleMode.h"

#include <cmath>

namespace vava
{
VavaState::VavaState(std::int32_t stateMaxSize) : GxState(stateMaxSize) {}

void VavaState::create()
{
    lastScaleVal = currentScale();
}

void VavaState::update(double elapsed)
{
    GxState::update(elapsed);
    checkWindow(lastScaleVal, !gameState);
}

double VavaState::currentScale()
{
    if (!GxG::scaleMode || GxG::scaleMode->scale == nullptr)
        return 1.0;
    return GxG::scaleMode->scale->x;
}

bool VavaState::checkWindow(double& lastScale, bool setCursor)
{
    const double scale = currentScale();
    // A minimised window can report a zero or undefined scale; checking then would reload the cursor every
    // frame for nothing.
    if (!std::isfinite(scale) || scale <= 0)
        return false;
    // Exact on purpose: any change of scale, however small, needs a new cursor.
    if (scale == lastScale && !Reg::dirtyResolution)
        return false;
    Util::checkScreenSize();
    if (setCursor)
        Util::setMouseCursor(GameAssets::MOUSE_ICON);
    lastScale = currentScale();
    return true;
}

const core::ClassInfo& VavaState::CLASS_INFO()
{
    static const core::ClassInfo info =
        core::makeClassInfo<VavaState>("vava.states.VavaState", &GxState::CLASS_INFO());
    return info;
}
} // namespace vava
