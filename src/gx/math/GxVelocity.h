// Velocity rules: the engine's one velocity step, and velocities from angles. Speeds in pixels per second.
#pragma once
#include <cstdint>


class GxPoint;
class GxSprite;
class GxTouch;

class GxVelocity
{
public:
    /// The velocity after elapsed seconds: acceleration when non-zero, else drag toward 0 (never past it);
    /// then limited to [-max, max] unless max is 0.
    [[nodiscard]] static double computeVelocity(double velocity, double acceleration, double drag, double max,
                                                double elapsed);
    /// A new pooled point holding the velocity of speed toward angle (degrees); the caller puts it back.
    [[nodiscard]] static GxPoint* velocityFromAngle(double angle, double speed);
    /// The velocity of speed in the direction the sprite faces, in a new pooled point the caller puts back.
    [[nodiscard]] static GxPoint* velocityFromFacing(const GxSprite& object, double speed);
    /// Aims the source's velocity at dest's origin point; with maxTime (ms) above 0 the speed covers the
    /// distance in that time.
    static void moveTowardsObject(GxSprite& source, const GxSprite& dest, double speed = 60, std::int32_t maxTime = 0);
    /// Aims at target; a weak target goes back to its pool.
    static void moveTowardsPoint(GxSprite& source, GxPoint* target, double speed = 60, std::int32_t maxTime = 0);
    static void moveTowardsMouse(GxSprite& source, double speed = 60, std::int32_t maxTime = 0);
    static void moveTowardsTouch(GxSprite& source, const GxTouch& touch, double speed = 60, std::int32_t maxTime = 0);
    /// Zeroes the velocity and accelerates toward dest, the speed limit split over the axes.
    static void accelerateTowardsObject(GxSprite& source, const GxSprite& dest, double acceleration, double maxSpeed);
    static void accelerateTowardsPoint(GxSprite& source, GxPoint* target, double acceleration, double maxSpeed);
    static void accelerateTowardsMouse(GxSprite& source, double acceleration, double maxSpeed);
    static void accelerateTowardsTouch(GxSprite& source, const GxTouch& touch, double acceleration, double maxSpeed);
    /// Accelerates in the direction (radians); the limit per axis is the direction's share of maxSpeed.
    static void accelerateFromAngle(GxSprite& source, double radians, double acceleration, double maxSpeed,
                                    bool resetVelocity = true);
};
