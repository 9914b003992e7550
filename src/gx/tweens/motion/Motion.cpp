/*
 * Links a tween's computed position to a game object. setObject takes the object and locks it,
 * each update places it at x and y, and onEnd restores its flag; the static helpers serve the
 * subclasses' speed and path calculations.
 */
#include "gx/tweens/motion/Motion.h"

#include "gx/GxObject.h"
#include "gx/util/GxArrayUtil.h"

#include "core/Error.h"

#include <cassert>

Motion::Motion(GxTweenOptions options, const std::shared_ptr<GxTweenManager>& tweenManager)
    : GxTween(std::move(options), tweenManager)
{
}

Motion& Motion::setObject(const std::shared_ptr<GxObject>& object)
{
    assert(object && "Motion::setObject needs an object");
    if (!object)
        return *this;
    _object = object;
    _hasObject = true;
    // Must be read before the next line overwrites it, since onEnd gives this value back.
    _wasObjectImmovable = object->immovable;
    object->set_immovable(true);
    return *this;
}

void Motion::update(double elapsed)
{
    GxTween::update(elapsed);
    postUpdate();
}

void Motion::postUpdate()
{
    if (const std::shared_ptr<GxObject> object = _object.lock())
        object->setPosition(x, y);
}

void Motion::onEnd()
{
    if (_hasObject)
        if (const std::shared_ptr<GxObject> object = _object.lock())
            object->set_immovable(_wasObjectImmovable);
    GxTween::onEnd();
}

void Motion::destroy()
{
    GxTween::destroy();
    _object.reset();
    _hasObject = false;
}

double Motion::durationFromSpeed(double length, double speed)
{
    // 0 / 0 would give a NaN duration that never ends and NaN positions.
    return length == 0 ? 0 : length / speed;
}

double Motion::segmentShare(double s, double from, double to)
{
    // Not clamped, so s outside the segment gives a share below 0 or above 1.
    return to == from ? 0 : (s - from) / (to - from);
}

GxPoint* Motion::pathPoint(const std::vector<GxPoint*>& points, std::int32_t index)
{
    if (points.empty())
        throw core::Error("No points have been added to the path yet.");
    // The cast keeps the remainder signed. With 3 points, index 4 gives point 1 and index -1 stays
    // -1, which yields nullptr.
    return GxArrayUtil::getOr<GxPoint*>(points, index % static_cast<std::int32_t>(points.size()), nullptr);
}
