/*
 * Builds a finished gesture from a press point and a release point and works out its length,
 * direction and duration on request. Nothing is cached: each getter computes from the two stored
 * points or tick counts.
 */
#include "gx/input/GxSwipe.h"

#include "gx/GxG.h"
#include "gx/GxGame.h"
#include "gx/util/GxStringUtil.h"
#include "gx/util/LabelValuePair.h"

#include <cmath>

// A null point counts as (0, 0). The end coordinates are copied in the initializer list, so they
// are taken before the body gives endPoint back to the pool.
GxSwipe::GxSwipe(std::int32_t id, const GxPoint* startPoint, GxPoint* endPoint, double startTimeInTicks)
    : ID(id), _startTimeInTicks(startTimeInTicks), _endTimeInTicks(GxG::game ? GxG::game->ticks : 0),
      _start(startPoint ? startPoint->x : 0, startPoint ? startPoint->y : 0),
      _end(endPoint ? endPoint->x : 0, endPoint ? endPoint->y : 0)
{
    if (endPoint != nullptr)
        endPoint->put();
}

double GxSwipe::get_distance() const
{
    const double dx = startPosition->x - endPosition->x;
    const double dy = startPosition->y - endPosition->y;
    return std::sqrt(dx * dx + dy * dy);
}

double GxSwipe::get_angle() const
{
    return startPosition->angleBetween(endPosition);
}

double GxSwipe::get_duration() const
{
    // Ticks 500 to 2000 give 1.5.
    return (_endTimeInTicks - _startTimeInTicks) / 1000.0;
}

std::string GxSwipe::toString() const
{
    return GxStringUtil::getDebugString(
        {LabelValuePair::weak("ID", static_cast<int>(ID)), LabelValuePair::weak("start", startPosition->toString()),
         LabelValuePair::weak("end", endPosition->toString()), LabelValuePair::weak("distance", get_distance()),
         LabelValuePair::weak("angle", get_angle()), LabelValuePair::weak("duration", get_duration())});
}
