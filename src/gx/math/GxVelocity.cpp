#include "gx/math/GxVelocity.h"

#include "gx/math/GxPoint.h"

#include <cmath>
#include <numbers>

double GxVelocity::computeVelocity(double velocity, double acceleration, double drag, double max, double elapsed)
{
    double v = velocity;
    // NaN compares unequal to 0, so a NaN acceleration takes this branch.
    if (acceleration != 0)
    {
        v = acceleration * elapsed + velocity;
    }
    else if (drag != 0)
    {
        const double d = drag * elapsed;
        if (velocity - d > 0)
            v = velocity - d;
        else if (velocity + d < 0)
            v = velocity + d;
        else
            v = 0;
    }
    if (max != 0 && v != 0)
    {
        if (v > max)
            v = max;
        else if (v < -max)
            v = -max;
    }
    return v;
}

GxPoint* GxVelocity::velocityFromAngle(double angle, double speed)
{
    const double radians = (std::numbers::pi / 180) * angle;
    return GxPoint::get(std::cos(radians) * speed, std::sin(radians) * speed);
}
