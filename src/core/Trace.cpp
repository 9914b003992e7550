/*
 * Routes trace output through one function pointer, which setTraceFunction keeps from becoming
 * null, so trace calls it without a test.
 */
#include "core/Trace.h"

#include <cstdio>

namespace core
{
namespace
{
TraceFunction currentTrace = &standardTrace;
} // namespace

void trace(std::string_view file, int line, std::string_view message)
{
    currentTrace(file, line, message);
}

TraceFunction traceFunction()
{
    return currentTrace;
}

void setTraceFunction(TraceFunction function)
{
    currentTrace = function ? function : &standardTrace;
}

void standardTrace(std::string_view file, int line, std::string_view message)
{
    const auto slash = file.find_last_of('/');
    if (slash != std::string_view::npos)
        file.remove_prefix(slash + 1);
    // A string_view need not end in a zero byte, so its length goes along as the precision.
    std::printf("%.*s:%d: %.*s\n", static_cast<int>(file.size()), file.data(), line, static_cast<int>(message.size()),
                message.data());
    std::fflush(stdout);
}
} // namespace core
