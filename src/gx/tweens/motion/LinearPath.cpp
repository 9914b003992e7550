/*
 * Maps the progress of a tween to a place on a chain of straight segments. addPoint accumulates
 * lengths, updatePath turns them into fractions of the whole, and update walks _index to the
 * segment that holds the current scale and interpolates inside it. At least two points must be
 * added before setMotion, which measures the path and starts the run.
 */
#include "gx/tweens/motion/LinearPath.h"

#include "gx/math/GxMath.h"
#include "gx/math/GxPoint.h"
#include "gx/tweens/GxTweenManager.h"
#include "gx/util/GxArrayUtil.h"
#include "gx/util/GxDestroyUtil.h"

#include "core/Error.h"

#include <cassert>

LinearPath::LinearPath(GxTweenOptions options, const std::shared_ptr<GxTweenManager>& tweenManager)
    : Motion(std::move(options), tweenManager)
{
}

LinearPath& LinearPath::addPoint(double px, double py)
{
    // The first point has no way leading to it; its length 0 is the entry _pointD is created with.
    // Points (0, 0), (30, 0), (30, 10) give the lengths 0, 30, 40.
    if (_last != nullptr)
    {
        distance += GxMath::vectorLength(px - _last->x, py - _last->y);
        const std::size_t index = points.size();
        if (index >= _pointD.size())
            _pointD.resize(index + 1, 0);
        _pointD[index] = distance;
    }
    _last = GxPoint::get(px, py);
    points.push_back(_last);
    return *this;
}

GxPoint* LinearPath::getPoint(std::int32_t index) const
{
    return pathPoint(points, index);
}

LinearPath& LinearPath::setMotion(double durationOrSpeed, bool useDuration)
{
    // Comes first because it throws on a path that is too short, before duration or the clock is
    // touched.
    updatePath();
    duration = useDuration ? durationOrSpeed : durationFromSpeed(distance, durationOrSpeed);
    start();
    return *this;
}

LinearPath& LinearPath::start()
{
    // During a run update moves _index in the direction of travel, so every start has to put it
    // back. With 3 points it begins at 0, or at 2 when backward.
    _index = backward ? static_cast<std::int32_t>(points.size()) - 1 : 0;
    GxTween::start();
    return *this;
}

void LinearPath::updatePath()
{
    if (points.size() < 2)
        throw core::Error("A LinearPath must have at least 2 points to operate.");
    // Each point after the first lengthens _pointD but not _pointT, so equal sizes mean that the
    // fractions are up to date. Lengths 0, 30, 40 become the fractions 0, 0.75, 1.
    if (_pointD.size() == _pointT.size())
        return;
    _pointT.resize(points.size(), 0);
    for (std::size_t i = 0; i < points.size(); ++i)
        // A path of no length would make every fraction 0 / 0; it stays on its first point instead.
        _pointT[i] = distance > 0 ? _pointD[i] / distance : 0;
}

void LinearPath::update(double elapsed)
{
    Motion::update(elapsed);
    const double s = scale;
    const auto last = static_cast<std::int32_t>(points.size()) - 1;
    double t = 0;
    if (!backward)
    {
        if (_index < last)
            while (s > fractionAt(_index + 1))
            {
                // Several short segments may be passed in one update. With fractions 0, 0.75, 1
                // and s = 0.9, _index goes from 0 to 1 and stops, as 0.9 is not above 1.
                ++_index;
                if (_index == last)
                {
                    // No segment begins at the last point. A scale above 1 therefore stays on the
                    // last segment and runs on beyond its end: s = 1.1 gives the share 0.35 / 0.25
                    // = 1.4.
                    _index = last - 1;
                    break;
                }
            }
        t = segmentShare(s, fractionAt(_index), fractionAt(_index + 1));
        _prevPoint = pointAt(_index);
        _nextPoint = pointAt(_index + 1);
    }
    else
    {
        if (_index > 0)
            while (s < fractionAt(_index - 1))
            {
                --_index;
                if (_index == 0)
                {
                    _index = 1;
                    break;
                }
            }
        // Both differences are negative here, so the share still grows along the travel: s = 0.9
        // between 1 and 0.75 gives -0.1 / -0.25 = 0.4.
        t = segmentShare(s, fractionAt(_index), fractionAt(_index - 1));
        _prevPoint = pointAt(_index);
        _nextPoint = pointAt(_index - 1);
    }
    // Points added after setMotion are measured by the next one; until then a segment may be missing.
    if (_prevPoint == nullptr || _nextPoint == nullptr)
        return;
    x = _prevPoint->x + (_nextPoint->x - _prevPoint->x) * t;
    y = _prevPoint->y + (_nextPoint->y - _prevPoint->y) * t;
    // Places the object again in every update, so it stands on the position just computed, not on
    // the previous one.
    postUpdate();
}

void LinearPath::destroy()
{
    Motion::destroy();
    GxDestroyUtil::putArray(points);
    // All three are points of the list, already back in the pool.
    _last = nullptr;
    _prevPoint = nullptr;
    _nextPoint = nullptr;
}

double LinearPath::fractionAt(std::int32_t index) const
{
    return GxArrayUtil::getOr(_pointT, index, 0.0);
}

GxPoint* LinearPath::pointAt(std::int32_t index) const
{
    return GxArrayUtil::getOr<GxPoint*>(points, index, nullptr);
}

std::shared_ptr<LinearPath> GxTweenManager::linearPath(const std::shared_ptr<GxObject>& object,
                                                       const std::vector<GxPoint*>* pathPoints, double durationOrSpeed,
                                                       bool useDuration, GxTweenOptions options)
{
    return path<LinearPath>(object, pathPoints, durationOrSpeed, useDuration, std::move(options));
}

std::shared_ptr<LinearPath> GxTween::linearPath(const std::shared_ptr<GxObject>& object,
                                                const std::vector<GxPoint*>* pathPoints, double durationOrSpeed,
                                                bool useDuration, GxTweenOptions options)
{
    assert(globalManager && "GxTween creator used before the engine made its tween manager");
    return globalManager->linearPath(object, pathPoints, durationOrSpeed, useDuration, std::move(options));
}
