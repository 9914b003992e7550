#include "gx/system/frontEnds/LogFrontEnd.h"

bool LogFrontEnd::set_redirectTraces(bool redirect)
{
    core::setTraceFunction(redirect ? &LogFrontEnd::processTraceData : _standardTraceFunction);
    redirectTraces = redirect;
    return redirect;
}

void LogFrontEnd::processTraceData(std::string_view /*file*/, int /*line*/, std::string_view /*message*/)
{
    // The log window that would show the entry is never built: a redirected trace goes nowhere.
}
