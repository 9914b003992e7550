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

/// Prints the message and a stack trace on standard error and ends the process with status 1.
[[noreturn]] void failFatally(const char* message);

/// Runs body; an escaping exception ends the process with failFatally.
template <typename Body>
void runGuarded(Body&& body)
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
