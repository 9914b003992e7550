// Moves an object along straight segments through a list of points, each segment taking the share of the
// duration that its length has of the whole. The path's points are pooled points that the tween owns.
#pragma once
#include "gx/tweens/motion/Motion.h"

#include <cstdint>
#include <vector>

class GxPoint;

class LinearPath : public Motion
{
public:
    explicit LinearPath(GxTweenOptions options = {}, const std::shared_ptr<GxTweenManager>& tweenManager = nullptr);

    /// Appends a point at (x, y) and adds the way to it to the length. Returns the tween.
    LinearPath& addPoint(double x = 0, double y = 0);
    /// The point at index modulo the number of points (the remainder keeps the sign of index, so a negative
    /// index that is not a multiple of the count gives nullptr); throws core::Error on a path without points.
    [[nodiscard]] GxPoint* getPoint(std::int32_t index = 0) const;
    /// Measures the path, then durationOrSpeed is seconds, or pixels per second when useDuration is false.
    /// Starts the motion; returns it. Throws core::Error, changing nothing, for fewer than 2 points.
    LinearPath& setMotion(double durationOrSpeed, bool useDuration = true);
    /// Starts at the first segment, or at the last one while backward.
    LinearPath& start() override;
    /// Works out at which progress the motion reaches each point; throws as setMotion does.
    void updatePath();
    /// The clock and the placement, then the position on the current segment, where the object is placed.
    void update(double elapsed) override;
    /// Puts the points back into the point pool.
    void destroy() override;

    /// The sum of the straight distances between consecutive points.
    double distance = 0;
    /// In order; owned by the tween, from the point pool.
    std::vector<GxPoint*> points;

private:
    [[nodiscard]] double fractionAt(std::int32_t index) const;
    [[nodiscard]] GxPoint* pointAt(std::int32_t index) const;

    std::vector<double> _pointD{0}; // path length from the first point to each point
    std::vector<double> _pointT{0}; // that length over the whole: the progress at which each point is reached
    std::int32_t _index = 0;        // where the current segment begins, in the direction of travel
    GxPoint* _last = nullptr;
    GxPoint* _prevPoint = nullptr;
    GxPoint* _nextPoint = nullptr;
};
