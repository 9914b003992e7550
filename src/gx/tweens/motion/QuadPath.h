// Moves an object along a chain of quadratic curves: points at even indices lie on the path, those at odd
// indices are the control points between them. Each curve takes the share of the duration that its length has
// of the whole. The points are pooled points that the tween owns.
#pragma once
#include "gx/tweens/motion/Motion.h"

#include <cstdint>
#include <vector>

class GxPoint;

class QuadPath : public Motion
{
public:
    explicit QuadPath(GxTweenOptions options = {}, const std::shared_ptr<GxTweenManager>& tweenManager = nullptr);

    /// Appends a point at (x, y); the curves are measured again before the next motion. Returns the tween.
    QuadPath& addPoint(double x = 0, double y = 0);
    /// The point at index modulo the number of points (the remainder keeps the sign of index, so a negative
    /// index that is not a multiple of the count gives nullptr); throws core::Error on a path without points.
    [[nodiscard]] GxPoint* getPoint(std::int32_t index = 0) const;
    /// Measures the path, then durationOrSpeed is seconds, or pixels per second when useDuration is false.
    /// Starts the motion; returns it. Throws core::Error, changing nothing, unless there are an odd number of
    /// points, at least 3.
    QuadPath& setMotion(double durationOrSpeed, bool useDuration = true);
    /// Starts at the first curve, or at the last one while backward.
    QuadPath& start() override;
    /// Measures the curves when points were added since; throws as setMotion does.
    void updatePath();
    /// The clock and the placement, then the position on the current curve, where the object is placed.
    void update(double elapsed) override;
    /// Puts the points back into the point pool.
    void destroy() override;
    /// The length of the curve from start through control to finish.
    [[nodiscard]] static double getCurveLength(const GxPoint& start, const GxPoint& control, const GxPoint& finish);

private:
    [[nodiscard]] double fractionAt(std::int32_t index) const;
    [[nodiscard]] GxPoint* pointAt(std::int32_t index) const;

    std::vector<GxPoint*> _points;
    double _distance = 0;
    std::int32_t _index = 0; // the current curve
    std::int32_t _numSegs = 0;
    bool _updateCurve = true;    // points were added since the curves were measured
    std::vector<double> _curveT; // progress at which each curve begins, then 1
    std::vector<double> _curveD; // length of each curve
    GxPoint* _a = nullptr;       // the current curve's start, control and end, in the direction of travel
    GxPoint* _b = nullptr;
    GxPoint* _c = nullptr;
};
