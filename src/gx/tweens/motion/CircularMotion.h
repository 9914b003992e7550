// Moves an object once around a circle, clockwise or not, over a duration or at a speed.
#pragma once
#include "gx/tweens/motion/Motion.h"

class CircularMotion : public Motion
{
public:
    explicit CircularMotion(GxTweenOptions options = {}, const std::shared_ptr<GxTweenManager>& tweenManager = nullptr);

    /// The circle about (centerX, centerY), starting at angleDegrees (positive above the centre on screen);
    /// durationOrSpeed is seconds, or pixels per second along the circle when useDuration is false. Starts the
    /// motion; returns it.
    CircularMotion& setMotion(double centerX, double centerY, double radius, double angleDegrees, bool clockwise,
                              double durationOrSpeed, bool useDuration = true);
    /// The clock and the placement, then the new angle and position; the object is placed on it only in the
    /// update in which the motion finishes.
    void update(double elapsed) override;
    /// 2 pi times the radius.
    [[nodiscard]] double get_circumference() const;

    /// The current angle on the circle, radians (0 right of the centre, pi/2 below it).
    double angle = 0;

private:
    double _centerX = 0, _centerY = 0;
    double _radius = 0;
    double _angleStart = 0;  // radians
    double _angleFinish = 0; // signed sweep: +2 pi clockwise, -2 pi counter-clockwise
};
