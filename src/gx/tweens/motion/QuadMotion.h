// Moves an object along a quadratic curve with one control point, over a duration or at a speed.
#pragma once
#include "gx/tweens/motion/Motion.h"

class QuadMotion : public Motion
{
public:
    explicit QuadMotion(GxTweenOptions options = {}, const std::shared_ptr<GxTweenManager>& tweenManager = nullptr);

    /// The curve from (fromX, fromY) through the control point to (toX, toY); durationOrSpeed is seconds, or
    /// pixels per second along the curve when useDuration is false. Starts the motion; returns it.
    QuadMotion& setMotion(double fromX, double fromY, double controlX, double controlY, double toX, double toY,
                          double durationOrSpeed, bool useDuration = true);
    /// The clock and the placement, then the new position; the object is placed on it only in the update in
    /// which the motion finishes.
    void update(double elapsed) override;
    /// The length of the curve from the current position through the control point to the end, computed
    /// once per setMotion.
    [[nodiscard]] double get_distance();

    /// The length of the quadratic curve from (x0, y0) through (x1, y1) to (x2, y2), in closed form. Curves on
    /// one straight line, where that form breaks down, get the exact length of the way they trace.
    [[nodiscard]] static double curveLength(double x0, double y0, double x1, double y1, double x2, double y2);

private:
    double _distance = -1; // -1: not computed yet
    double _fromX = 0, _fromY = 0;
    double _toX = 0, _toY = 0;
    double _controlX = 0, _controlY = 0;
};
