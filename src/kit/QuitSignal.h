// SIGTERM and SIGINT as a request to quit: the stage's loop ends at its next frame. Where the main thread is busy
// elsewhere (starting up, loading, a long frame, a write to a pipe nobody reads), the process still ends within
// QUIT_GRACE_MS of the signal, with the quit exit code. Installed first thing in main, it answers a signal from the
// first moment of start-up.
#pragma once

namespace kit
{
class QuitSignal
{
public:
    QuitSignal() = delete;

    /// How long the main loop has to end the process by itself after the signal.
    static constexpr int QUIT_GRACE_MS = 1000;

    /// Takes SIGTERM and SIGINT from now on, restarting the calls they interrupt; calls after the first do nothing.
    static void install();
    /// True once SIGTERM or SIGINT arrived after install().
    [[nodiscard]] static bool isRaised();
    /// The status the process ends with when the loop has not ended it in time: 0 until set.
    static void setExitCode(int code);
};
} // namespace kit
