// A start and an end value with an on/off flag for its owner. Nothing checks that start <= end.
#pragma once
#include "gx/util/GxStringUtil.h"
#include "gx/util/LabelValuePair.h"

#include "core/Dynamic.h"

#include <string>
#include <type_traits>

template <typename T> class GxRange
{
public:
    /// A range from start to start.
    explicit GxRange(T startValue) { set(std::move(startValue)); }
    /// A range from start to end (to start when end is a null dynamic value).
    GxRange(T startValue, T endValue) { set(std::move(startValue), std::move(endValue)); }

    /// start and end both become startValue; active stays; returns this range.
    GxRange& set(T startValue)
    {
        start = std::move(startValue);
        end = start;
        return *this;
    }
    /// New start and end; active stays; returns this range.
    GxRange& set(T startValue, T endValue)
    {
        if constexpr (std::is_same_v<T, core::Dynamic>)
            if (endValue.isNull())
                return set(std::move(startValue));
        start = std::move(startValue);
        end = std::move(endValue);
        return *this;
    }

    /// Same start and end by value; active is not compared.
    [[nodiscard]] bool equals(const GxRange& other) const { return start == other.start && end == other.end; }

    /// "(start: 2 | end: 7)".
    [[nodiscard]] std::string toString() const
    {
        return GxStringUtil::getDebugString(
            {LabelValuePair::weak("start", core::Dynamic(start)), LabelValuePair::weak("end", core::Dynamic(end))});
    }

    T start{};
    T end{};
    bool active = true;
};
