// Moves an object along a cubic curve with two control points over a duration.
#pragma once
#include "gx/tweens/motion/Motion.h"

class CubicMotion : public Motion
{
public:
    explicit CubicMotion(GxTweenOptions options = {}, const std::shared_ptr<GxTweenManager>& tweenManager = nullptr);

    /// The curve from (fromX, fromY) by the control points A and B to (toX, toY) over durationSeconds.
    /// Starts the motion; returns it.
    CubicMotion& setMotion(double fromX, double fromY, double aX, double aY, double bX, double bY, double toX,
                           double toY, double durationSeconds);
    /// The clock and the placement, then the new position; the object is placed on it only in the update in
    /// which the motion finishes.
    void update(double elapsed) override;

private:
    double _fromX = 0, _fromY = 0;
    double _toX = 0, _toY = 0;
    double _aX = 0, _aY = 0;
    double _bX = 0, _bY = 0;
};
