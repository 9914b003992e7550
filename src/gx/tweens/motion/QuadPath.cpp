/*
 * Turns a list of points into quadratic curves and places an object along them according to the
 * tween's progress. updatePath measures each curve and stores the fraction of the whole length at
 * which it begins. setMotion needs those lengths before it can turn a speed into a duration, and
 * start needs the curve count to pick its first curve. Each update then moves _index to the curve
 * holding the current scale and evaluates that curve at the share of it already covered.
 */
#include "gx/tweens/motion/QuadPath.h"

#include "gx/math/GxPoint.h"
#include "gx/tweens/GxTweenManager.h"
#include "gx/util/GxArrayUtil.h"
#include "gx/tweens/motion/QuadMotion.h"
#include "gx/util/GxDestroyUtil.h"

#include "core/Error.h"

#include <cassert>

QuadPath::QuadPath(GxTweenOptions options, const std::shared_ptr<GxTweenManager>& tweenManager)
    : Motion(std::move(options), tweenManager)
{
}

QuadPath& QuadPath::addPoint(double px, double py)
{
    // Only marks the measurements as stale: _numSegs, _curveT and _curveD keep their old values
    // until updatePath runs.
    _updateCurve = true;
    _points.push_back(GxPoint::get(px, py));
    return *this;
}

GxPoint* QuadPath::getPoint(std::int32_t index) const
{
    return pathPoint(_points, index);
}

QuadPath& QuadPath::setMotion(double durationOrSpeed, bool useDuration)
{
    updatePath();
    duration = useDuration ? durationOrSpeed : durationFromSpeed(_distance, durationOrSpeed);
    start();
    return *this;
}

QuadPath& QuadPath::start()
{
    // Reads _numSegs, so the path must have been measured first; setMotion sees to that.
    _index = backward ? _numSegs - 1 : 0;
    GxTween::start();
    return *this;
}

void QuadPath::updatePath()
{
    // Neighbouring curves share an end point, so n curves take 2n + 1 points: five points make two
    // curves. Checking before any write leaves the earlier measurements intact on a throw.
    if (_points.size() < 3 || _points.size() % 2 == 0)
        throw core::Error("A QuadPath must have at least 3 points to operate and number of points must be a odd.");
    if (!_updateCurve)
        return;
    _updateCurve = false;
    _distance = 0;
    _numSegs = static_cast<std::int32_t>((_points.size() - 1) / 2);
    const auto segments = static_cast<std::size_t>(_numSegs);
    _curveD.assign(segments, 0);
    for (std::size_t j = 0; j < segments; ++j)
    {
        _curveD[j] = getCurveLength(*_points[2 * j], *_points[2 * j + 1], *_points[2 * j + 2]);
        _distance += _curveD[j];
    }
    // [0, t1, ..., 1]: the progress at which each curve begins, then the end. A path of no length would make
    // every fraction 0 / 0; it stays on its first point instead.
    _curveT.assign(segments + 1, 0);
    double d = 0;
    for (std::size_t k = 0; k < segments; ++k)
    {
        d += _curveD[k];
        // Curves of length 30 and 10 give _curveT = [0, 0.75, 1], so the first one takes three
        // quarters of the progress.
        _curveT[k + 1] = _distance > 0 ? d / _distance : 0;
    }
    // Set outright, so that rounding in the divisions cannot leave the last curve ending just off
    // 1.
    _curveT[segments] = 1;
}

void QuadPath::update(double elapsed)
{
    Motion::update(elapsed);
    const double s = scale;
    double t = 0;
    if (!backward)
    {
        // A loop, because one long update can pass several curves: with fractions [0, 0.25, 0.5,
        // 1] and s = 0.6, _index goes from 0 to 2. It stops at the last curve even if s exceeds 1.
        if (_index < _numSegs - 1)
            while (s > fractionAt(_index + 1))
            {
                ++_index;
                if (_index == _numSegs - 1)
                    break;
            }
        t = segmentShare(s, fractionAt(_index), fractionAt(_index + 1));
        _a = pointAt(2 * _index);
        _b = pointAt(2 * _index + 1);
        _c = pointAt(2 * _index + 2);
    }
    else
    {
        // The mirror image: _index falls as s drops below the start of the current curve, and
        // stops at 0. The fractions and end points below are swapped to match the direction of
        // travel.
        if (_index > 0)
            while (s < fractionAt(_index))
            {
                --_index;
                if (_index == 0)
                    break;
            }
        t = segmentShare(s, fractionAt(_index + 1), fractionAt(_index));
        _a = pointAt(2 * _index + 2);
        _b = pointAt(2 * _index + 1);
        _c = pointAt(2 * _index);
    }
    // With too few points, or none after destroy, the position stays as it was and postUpdate is
    // skipped.
    if (_a == nullptr || _b == nullptr || _c == nullptr)
        return;
    const double u = 1 - t;
    // The weights u², 2ut and t² add up to 1; at t = 0.5 they are 0.25, 0.5 and 0.25.
    x = _a->x * u * u + 2 * _b->x * u * t + _c->x * t * t;
    y = _a->y * u * u + 2 * _b->y * u * t + _c->y * t * t;
    postUpdate();
}

void QuadPath::destroy()
{
    Motion::destroy();
    GxDestroyUtil::putArray(_points);
    // All three are points of the list, already back in the pool.
    _a = nullptr;
    _b = nullptr;
    _c = nullptr;
}

double QuadPath::getCurveLength(const GxPoint& start, const GxPoint& control, const GxPoint& finish)
{
    return QuadMotion::curveLength(start.x, start.y, control.x, control.y, finish.x, finish.y);
}

double QuadPath::fractionAt(std::int32_t index) const
{
    return GxArrayUtil::getOr(_curveT, index, 0.0);
}

GxPoint* QuadPath::pointAt(std::int32_t index) const
{
    return GxArrayUtil::getOr<GxPoint*>(_points, index, nullptr);
}

std::shared_ptr<QuadPath> GxTweenManager::quadPath(const std::shared_ptr<GxObject>& object,
                                                   const std::vector<GxPoint*>* pathPoints, double durationOrSpeed,
                                                   bool useDuration, GxTweenOptions options)
{
    return path<QuadPath>(object, pathPoints, durationOrSpeed, useDuration, std::move(options));
}

std::shared_ptr<QuadPath> GxTween::quadPath(const std::shared_ptr<GxObject>& object,
                                            const std::vector<GxPoint*>* pathPoints, double durationOrSpeed,
                                            bool useDuration, GxTweenOptions options)
{
    // The assert does nothing when NDEBUG is defined, so globalManager must be set before this is
    // called.
    assert(globalManager && "GxTween creator used before the engine made its tween manager");
    return globalManager->quadPath(object, pathPoints, durationOrSpeed, useDuration, std::move(options));
}
