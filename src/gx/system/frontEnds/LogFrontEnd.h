// The debugger's log front end. The log window is never built, so entries are dropped; what works is the
// switch that sends trace output here instead of to the standard output.
#pragma once
#include "core/Dynamic.h"
#include "core/Trace.h"

#include <memory>
#include <string_view>

class LogStyle;

class LogFrontEnd
{
public:
    /// Saves the trace function in force as the one to restore.
    LogFrontEnd() : _standardTraceFunction(core::traceFunction()) {}

    void add(const core::Dynamic& /*data*/) {}
    void warn(const core::Dynamic& /*data*/) {}
    void error(const core::Dynamic& /*data*/) {}
    void notice(const core::Dynamic& /*data*/) {}
    void advanced(const core::Dynamic& /*data*/, const std::shared_ptr<LogStyle>& /*style*/ = nullptr,
                  bool /*fireOnce*/ = false)
    {
    }
    void clear() {}

    [[nodiscard]] bool get_redirectTraces() const { return redirectTraces; }
    /// True sends trace output to processTraceData (where it is dropped); false restores the saved function.
    bool set_redirectTraces(bool redirect);

    /// "redirectTraces" by name; null for another name.
    [[nodiscard]] core::Dynamic getProperty(std::string_view name) const
    {
        return name == "redirectTraces" ? core::Dynamic(redirectTraces) : core::Dynamic();
    }
    /// Writes "redirectTraces" through its setter; false for another name or a value that is not a Bool.
    bool setProperty(std::string_view name, const core::Dynamic& value)
    {
        if (name != "redirectTraces" || !value.isBool())
            return false;
        set_redirectTraces(value.asBool());
        return true;
    }

    /// The trace function while traces are redirected: the entry is collected for the log, which has no
    /// window here, so nothing is printed.
    static void processTraceData(std::string_view file, int line, std::string_view message);

    /// Read freely; write through set_redirectTraces.
    bool redirectTraces = false;

private:
    core::TraceFunction _standardTraceFunction;
};
