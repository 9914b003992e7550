// Trace output: "file:line: message" on standard output.
#pragma once
#include <string_view>

namespace core
{
/// Writes "<file name>:<line>: <message>\n" to standard output; the file is reduced to its base name.
void trace(std::string_view file, int line, std::string_view message);
} // namespace core

#define CORE_TRACE(message) ::core::trace(__FILE__, __LINE__, (message))
