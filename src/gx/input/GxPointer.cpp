/*
 * Derives a pointer's screen and world positions from its global screen position and tests them
 * against objects and groups. setGlobalScreenPositionUnsafe stores the global position and then
 * calls updatePositions, which refreshes the whole-number fields for the default camera. Positions
 * for another camera are computed on request from the same global values. The scratch point is
 * shared by all pointers, so its content lasts only until the next call that uses it.
 */
#include "gx/input/GxPointer.h"

#include "gx/GxCamera.h"
#include "gx/GxG.h"
#include "gx/GxObject.h"
#include "gx/group/GxTypedGroup.h"
#include "gx/group/IGxTypedGroup.h"
#include "gx/math/GxPoint.h"
#include "gx/system/scaleModes/BaseScaleMode.h"
#include "gx/util/GxStringUtil.h"
#include "gx/util/LabelValuePair.h"

#include "core/Number.h"

namespace
{
GxCamera* orDefault(GxCamera* camera)
{
    return camera != nullptr ? camera : GxG::camera.get();
}

double scrollX(const GxCamera* camera)
{
    return camera != nullptr && camera->scroll != nullptr ? camera->scroll->x : 0;
}

double scrollY(const GxCamera* camera)
{
    return camera != nullptr && camera->scroll != nullptr ? camera->scroll->y : 0;
}

// The screen position of (gx, gy) in camera: beyond its initial zoom a camera zooms about its centre. Without
// a camera (before the first reset) the position is the global one.
void screenPosition(const GxCamera* camera, double gx, double gy, double& sx, double& sy)
{
    if (camera == nullptr)
    {
        sx = gx;
        sy = gy;
        return;
    }
    // With zoom 2, initial zoom 1, width 640 and camera x 0, a global x of 320 gives (320 + 320) /
    // 2 = 320, so the centre stays put, while 0 gives 160.
    const double zoomGain = camera->zoom - camera->initialZoom;
    sx = (zoomGain * (camera->width * 0.5) + (gx - camera->x)) / camera->zoom;
    sy = (zoomGain * (camera->height * 0.5) + (gy - camera->y)) / camera->zoom;
}
} // namespace

GxPoint& GxPointer::cachedPoint()
{
    static GxPoint point(0, 0);
    return point;
}

GxPoint* GxPointer::getScreenPosition(GxCamera* camera, GxPoint* point) const
{
    double sx = 0, sy = 0;
    screenPosition(orDefault(camera), _globalScreenX, _globalScreenY, sx, sy);
    if (point == nullptr)
        point = GxPoint::get();
    point->set(sx, sy);
    return point;
}

GxPoint* GxPointer::getWorldPosition(GxCamera* camera, GxPoint* point) const
{
    GxPoint& screen = cachedPoint();
    getScreenPosition(camera, &screen);
    GxCamera* c = orDefault(camera);
    if (point == nullptr)
        point = GxPoint::get();
    // point may be the scratch point itself, as in updatePositions; both sums are computed before
    // set writes to it.
    point->set(screen.x + scrollX(c), screen.y + scrollY(c));
    return point;
}

GxPoint* GxPointer::getPosition(GxPoint* point) const
{
    if (point == nullptr)
        point = GxPoint::get();
    point->set(x, y);
    return point;
}

bool GxPointer::overlaps(GxBasic* target, GxCamera* camera) const
{
    if (target == nullptr)
        return false;
    if (IGxTypedGroup* group = GxTypedGroup<GxBasic>::resolveGroup(target))
    {
        // Every existing member is tested, not only up to the first hit; nested groups resolve themselves.
        bool hit = false;
        const std::int32_t count = group->get_length();
        // The recursive call stands left of the || so that it still runs once hit is true.
        for (std::int32_t i = 0; i < count; ++i)
            if (GxBasic* member = group->memberAt(i); member != nullptr && member->exists)
                hit = overlaps(member, camera) || hit;
        return hit;
    }
    auto* object = dynamic_cast<GxObject*>(target);
    if (object == nullptr)
        return false;
    GxPoint& point = cachedPoint();
    // Filled only here, after any recursion, so nested calls cannot overwrite a value still
    // needed.
    getPosition(&point);
    return object->overlapsPoint(&point, true, camera);
}

void GxPointer::setGlobalScreenPositionUnsafe(double gameX, double gameY)
{
    const GxPoint* scale = GxG::scaleMode ? GxG::scaleMode->scale : nullptr;
    // Undoes the scale mode's stretch: at scale 2, a game x of 101 gives 50.5, stored as 50.
    _globalScreenX = core::toInt32(scale ? gameX / scale->x : gameX);
    _globalScreenY = core::toInt32(scale ? gameY / scale->y : gameY);
    updatePositions();
}

void GxPointer::updatePositions()
{
    // Truncated toward zero, not floored: -0.7 becomes 0.
    GxPoint& scratch = cachedPoint();
    getScreenPosition(nullptr, &scratch);
    screenX = core::toInt32(scratch.x);
    screenY = core::toInt32(scratch.y);
    // Computed from the untruncated screen position, not screenX: 10.6 with a scroll of 0.6 gives
    // 11, where starting from 10 would give 10.
    getWorldPosition(nullptr, &scratch);
    x = core::toInt32(scratch.x);
    y = core::toInt32(scratch.y);
}

std::string GxPointer::toString() const
{
    return GxStringUtil::getDebugString(
        {LabelValuePair::weak("x", static_cast<int>(x)), LabelValuePair::weak("y", static_cast<int>(y))});
}
