// One press-and-release gesture of a mouse button or a touch: where and when it started and ended. The
// swipe keeps its own copies of both points, so one held on to never changes and it holds nothing of the pool.
#pragma once
#include "gx/math/GxPoint.h"

#include <cstdint>
#include <string>

class GxSwipe
{
public:
    /// Copies startPoint (the press position, screen space on the default camera) and endPoint, a point lent
    /// by the pool, which goes back to it at once. The end time is the game's ticks now.
    GxSwipe(std::int32_t id, const GxPoint* startPoint, GxPoint* endPoint, double startTimeInTicks);
    GxSwipe(const GxSwipe&) = delete;
    GxSwipe& operator=(const GxSwipe&) = delete;

    /// Straight-line distance from start to end.
    [[nodiscard]] double get_distance() const;
    /// Direction from start to end in degrees: 0 up, 90 right, 180 down, -90 left.
    [[nodiscard]] double get_angle() const;
    /// Seconds from press to release.
    [[nodiscard]] double get_duration() const;
    /// "(ID: -1 | start: (x: 0 | y: 0) | end: ... | distance: 5 | angle: 90 | duration: 1.5)".
    [[nodiscard]] std::string toString() const;

    /// The input that made it: a mouse button id (-1 left, -2 middle, -3 right) or a touch point id.
    std::int32_t ID = 0;
    /// The swipe's own points; read only.
    GxPoint* startPosition = &_start;
    GxPoint* endPosition = &_end;
    /// Game ticks of the press, -1 when the input was never seen pressed.
    double _startTimeInTicks = -1;
    double _endTimeInTicks = 0;

private:
    GxPoint _start;
    GxPoint _end;
};
