// Velocity rules: the engine's one velocity step, and velocities from angles. Speeds in pixels per second.
#pragma once

class GxPoint;

class GxVelocity
{
public:
    /// The velocity after elapsed seconds: acceleration when non-zero, else drag toward 0 (never past it);
    /// then limited to [-max, max] unless max is 0.
    [[nodiscard]] static double computeVelocity(double velocity, double acceleration, double drag, double max,
                                                double elapsed);
    /// A new pooled point holding the velocity of speed toward angle (degrees); the caller puts it back.
    [[nodiscard]] static GxPoint* velocityFromAngle(double angle, double speed);
};
