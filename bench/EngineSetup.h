// The engine's statics as a running 1920x1080 game at 60 updates a second has them, without a window: enough
// for sprites, texts and the default camera to update and draw.
#pragma once
#include "gx/GxCamera.h"
#include "gx/GxG.h"
#include "gx/math/GxPoint.h"
#include "gx/system/frontEnds/CameraFrontEnd.h"
#include "gx/system/scaleModes/BaseScaleMode.h"

namespace bench
{
inline void setUpEngine()
{
    GxG::initStatics();
    GxG::width = 1920;
    GxG::height = 1080;
    GxG::initialZoom = 1;
    GxG::updateFramerate = 60;
    GxG::initRenderMethod();
    GxG::scaleMode->scale->set(1, 1);
    GxCamera::defaultZoom = 1;
    GxG::cameras->reset();
}
} // namespace bench
