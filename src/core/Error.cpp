/*
 * Reports fatal errors on standard error with up to 64 stack frames and, for failFatally, then
 * exits through normal process cleanup.
 */
#include "core/Error.h"

#include <cstdio>
#include <cstdlib>
#include <execinfo.h>

namespace core
{
void reportFatal(const char* message)
{
    std::fprintf(stderr, "Error: %s\n", message);
    void* frames[64];
    const int count = backtrace(frames, 64);
    backtrace_symbols_fd(frames, count, 2);
    std::fflush(stderr);
}

void failFatally(const char* message)
{
    reportFatal(message);
    std::exit(1);
}
} // namespace core
