// Process-wide services.
#pragma once

namespace kit
{
class System
{
public:
    /// Ends the program with code. With a stage open, its loop is asked to end after the current frame and the
    /// call returns: Lib::create then shuts the program and the kit down in order and returns code, so nothing
    /// is destroyed while a frame, the game or the engine still uses it. With no stage, the process ends now.
    static void exit(int code);
};
} // namespace kit
