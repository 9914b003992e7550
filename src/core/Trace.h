// Trace output: "file:line: message" on standard output.
#pragma once
#include <string_view>

namespace core
{
/// Hands the trace to the trace function in force (standardTrace unless replaced).
void trace(std::string_view file, int line, std::string_view message);

/// A receiver of trace output.
using TraceFunction = void (*)(std::string_view file, int line, std::string_view message);
/// Writes "<file name>:<line>: <message>\n" to standard output; the file is reduced to its base name.
void standardTrace(std::string_view file, int line, std::string_view message);
/// The function trace calls now.
[[nodiscard]] TraceFunction traceFunction();
/// Replaces it; null restores standardTrace.
void setTraceFunction(TraceFunction function);
} // namespace core

#define CORE_TRACE(message) ::core::trace(__FILE__, __LINE__, (message))
