/*
 * Moves a point along a quadratic Bezier curve with one control point, over a duration or at an
 * average speed. For a speed, setMotion needs the curve's length, which curveLength gets from a
 * closed formula, with collinearLength for the straight curves where that formula breaks down.
 * update evaluates the curve at scale after the base class has placed the object at the previous
 * position.
 */
#include "gx/tweens/motion/QuadMotion.h"

#include "gx/tweens/GxTweenManager.h"

#include <cassert>
#include <cmath>

namespace
{
// The way a straight "curve" traces: with a and b parallel the point moves on one line, q(t) = alpha t^2 +
// beta t along it, turning back where q'(t) = 0 when that happens inside the run.
double collinearLength(double ax, double ay, double bx, double by)
{
    const double aLength = std::sqrt(ax * ax + ay * ay);
    const double bLength = std::sqrt(bx * bx + by * by);
    if (aLength == 0 && bLength == 0)
        return 0;
    // Unit vector of the common line, taken from b when a is zero, which avoids dividing by a zero
    // length.
    const double ux = aLength > 0 ? ax / aLength : bx / bLength;
    const double uy = aLength > 0 ? ay / aLength : by / bLength;
    const double alpha = ax * ux + ay * uy;
    const double beta = bx * ux + by * uy;
    const double end = alpha + beta;
    if (alpha != 0)
    {
        // From 0 by control 100 back to 0, alpha is 200 and beta -200, so the turn is at 0.5.
        // There the point is 50 away, and the way is 50 out plus 50 back = 100, although end is 0.
        const double turn = -beta / (2 * alpha);
        if (turn > 0 && turn < 1)
        {
            const double atTurn = alpha * turn * turn + beta * turn;
            return std::fabs(atTurn) + std::fabs(end - atTurn);
        }
    }
    return std::fabs(end);
}
} // namespace

QuadMotion::QuadMotion(GxTweenOptions options, const std::shared_ptr<GxTweenManager>& tweenManager)
    : Motion(std::move(options), tweenManager)
{
}

QuadMotion& QuadMotion::setMotion(double fromX, double fromY, double controlX, double controlY, double toX, double toY,
                                  double durationOrSpeed, bool useDuration)
{
    // Marks the old length as stale, so that get_distance measures the new curve.
    _distance = -1;
    // x and y must be set before get_distance is called below, because it measures the curve from
    // them.
    _fromX = x = fromX;
    _fromY = y = fromY;
    _controlX = controlX;
    _controlY = controlY;
    _toX = toX;
    _toY = toY;
    if (useDuration)
        duration = durationOrSpeed;
    else
        duration = durationFromSpeed(get_distance(), durationOrSpeed);
    start();
    return *this;
}

void QuadMotion::update(double elapsed)
{
    Motion::update(elapsed);
    const double s = scale;
    const double u = 1 - s;
    // The three weights add up to 1: at s = 0.5 they are 0.25, 0.5 and 0.25.
    x = _fromX * u * u + _controlX * 2 * u * s + _toX * s * s;
    y = _fromY * u * u + _controlY * 2 * u * s + _toY * s * s;
    if (finished)
        postUpdate();
}

double QuadMotion::get_distance()
{
    if (_distance < 0)
        _distance = curveLength(x, y, _controlX, _controlY, _toX, _toY);
    return _distance;
}

double QuadMotion::curveLength(double x0, double y0, double x1, double y1, double x2, double y2)
{
    // The curve is a t^2 + b t + start, with the vectors a = (ax, ay) and b = (bx, by).
    const double ax = x0 - 2 * x1 + x2;
    const double ay = y0 - 2 * y1 + y2;
    const double bx = 2 * x1 - 2 * x0;
    const double by = 2 * y1 - 2 * y0;
    // The squared speed along the curve is the polynomial a t^2 + b t + c with these three
    // numbers; the length is the integral of its root from 0 to 1.
    const double a = 4 * (ax * ax + ay * ay);
    const double b = 4 * (ax * bx + ay * by);
    const double c = bx * bx + by * by;
    const double abc = 2 * std::sqrt(a + b + c);
    const double a2 = std::sqrt(a);
    const double a32 = 2 * a * a2;
    const double c2 = 2 * std::sqrt(c);
    const double ba = b / a2;
    const double length =
        (a32 * abc + a2 * b * (abc - c2) + (4 * c * a - b * b) * std::log((2 * a2 + ba + abc) / (ba + c2))) / (4 * a32);
    // A control point midway between the ends makes a zero, and b / a2 becomes 0 / 0. Parallel
    // vectors can also bring a division by zero or an infinite logarithm. The result is then not
    // finite, and the straight-line calculation takes over.
    if (std::isfinite(length))
        return length;
    return collinearLength(ax, ay, bx, by);
}

std::shared_ptr<QuadMotion> GxTweenManager::quadMotion(const std::shared_ptr<GxObject>& object, double fromX,
                                                       double fromY, double controlX, double controlY, double toX,
                                                       double toY, double durationOrSpeed, bool useDuration,
                                                       GxTweenOptions options)
{
    auto made = std::make_shared<QuadMotion>(std::move(options), self());
    // The object is made immovable here, before setMotion starts the run.
    made->setObject(object);
    made->setMotion(fromX, fromY, controlX, controlY, toX, toY, durationOrSpeed, useDuration);
    return list(std::move(made));
}

std::shared_ptr<QuadMotion> GxTween::quadMotion(const std::shared_ptr<GxObject>& object, double fromX, double fromY,
                                                double controlX, double controlY, double toX, double toY,
                                                double durationOrSpeed, bool useDuration, GxTweenOptions options)
{
    // Precondition of the static creator: globalManager exists, as the motion is made and listed
    // by it.
    assert(globalManager && "GxTween creator used before the engine made its tween manager");
    return globalManager->quadMotion(object, fromX, fromY, controlX, controlY, toX, toY, durationOrSpeed, useDuration,
                                     std::move(options));
}
