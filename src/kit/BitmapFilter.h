// The base of display filters. The kit renders none: an object's filter list is kept but has no effect.
#pragma once

namespace kit
{
class BitmapFilter
{
public:
    virtual ~BitmapFilter() = default;
};
} // namespace kit
