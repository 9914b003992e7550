// The debugger's front end; in this build it holds only the precision of debug strings.
#pragma once
#include "gx/util/GxStringUtil.h"

#include <cstdint>

class DebuggerFrontEnd
{
public:
    /// Decimals to which debug strings round numbers (3 unless changed); kept by the string helpers.
    [[nodiscard]] std::int32_t get_precision() const { return GxStringUtil::debugPrecision; }
    std::int32_t set_precision(std::int32_t value)
    {
        GxStringUtil::debugPrecision = value;
        return value;
    }
};
