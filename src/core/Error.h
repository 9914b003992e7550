// The one exception type: an error raised as a message string.
#pragma once
#include <stdexcept>
#include <string>

namespace core
{
/// A thrown message; what() is the message exactly as raised.
class Error : public std::runtime_error
{
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

/// Prints "Error: <message>" and a stack trace on standard error.
void reportFatal(const char* message);
/// reportFatal, then ends the process with status 1.
[[noreturn]] void failFatally(const char* message);

/// Runs body; an escaping exception is reported as reportFatal reports it. False when one escaped.
template <typename Body> bool runReporting(Body&& body)
{
    try
    {
        body();
        return true;
    }
    catch (const std::exception& e)
    {
        reportFatal(e.what());
    }
    catch (...)
    {
        reportFatal("unknown exception");
    }
    return false;
}

/// Runs body; an escaping exception ends the process with failFatally.
template <typename Body> void runGuarded(Body&& body)
{
    try
    {
        body();
    }
    catch (const std::exception& e)
    {
        failFatally(e.what());
    }
    catch (...)
    {
        failFatally("unknown exception");
    }
}
} // namespace core
