// The message of the core::Error a call throws, for tests that compare what a failure says.
#pragma once
#include "core/Error.h"

#include <functional>
#include <string>

namespace support
{
/// What errorMessageOf gives for a call that throws nothing.
inline const std::string NOTHING_THROWN = "(nothing thrown)";

/// The what() of the core::Error body throws; NOTHING_THROWN when it returns. Any other exception passes.
inline std::string errorMessageOf(const std::function<void()>& body)
{
    try
    {
        body();
    }
    catch (const core::Error& e)
    {
        return e.what();
    }
    return NOTHING_THROWN;
}
} // namespace support
