// Moves an object along a straight line over a duration or at a speed.
#pragma once
#include "gx/tweens/motion/Motion.h"

class LinearMotion : public Motion
{
public:
    explicit LinearMotion(GxTweenOptions options = {}, const std::shared_ptr<GxTweenManager>& tweenManager = nullptr);

    /// The line from (fromX, fromY) to (toX, toY); durationOrSpeed is seconds, or pixels per second when
    /// useDuration is false. Starts the motion; returns it.
    LinearMotion& setMotion(double fromX, double fromY, double toX, double toY, double durationOrSpeed,
                            bool useDuration = true);
    /// The clock and the placement, then the new position; the object is placed on it only in the update in
    /// which the motion finishes.
    void update(double elapsed) override;
    /// The length of the line, computed once per setMotion.
    [[nodiscard]] double get_distance();

private:
    double _fromX = 0, _fromY = 0;
    double _moveX = 0, _moveY = 0; // end point minus start point
    double _distance = -1;         // -1: not computed yet
};
