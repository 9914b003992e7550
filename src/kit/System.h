// Process-wide services.
#pragma once

namespace kit
{
class System
{
public:
    /// Closes the stage and ends the process with code.
    [[noreturn]] static void exit(int code);
};
} // namespace kit
