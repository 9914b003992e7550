// The engine's statics as a running game of that size at 60 updates a second has them, without a window or a
// game object: enough for sprites, texts and the default camera to update and draw.
#pragma once
#include "gx/GxCamera.h"
#include "gx/GxG.h"
#include "gx/math/GxPoint.h"
#include "gx/system/frontEnds/CameraFrontEnd.h"
#include "gx/system/scaleModes/BaseScaleMode.h"

#include <cstdint>

namespace support
{
inline void setUpEngine(std::int32_t width = 1920, std::int32_t height = 1080)
{
    GxG::initStatics();
    GxG::width = width;
    GxG::height = height;
    GxG::initialZoom = 1;
    GxG::updateFramerate = 60;
    GxG::initRenderMethod();
    GxCamera::defaultZoom = 1;
    GxG::scaleMode->scale->set(1, 1);
    GxG::cameras->reset();
}
} // namespace support
