// The quit signals in a child process: a main loop that looks at them ends as it chooses; a main thread busy
// elsewhere (a long start-up, a frame that takes seconds, a write to a pipe nobody reads) is ended once the
// grace is over, with the code set, and the flags of its output, shared with other processes, are as they were.
#include "kit/QuitSignal.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

using kit::QuitSignal;

namespace
{
/// The child's waitpid status, or none when it still runs at the deadline (it is then killed).
std::optional<int> waitForEnd(pid_t pid, std::chrono::seconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) != pid)
    {
        if (std::chrono::steady_clock::now() >= deadline)
        {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return status;
}

/// Waits until the pipe holds as much as it can take, so that the writer's next write blocks.
bool waitUntilFull(int readEnd, std::chrono::seconds timeout)
{
    const int capacity = ::fcntl(readEnd, F_GETPIPE_SZ);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int held = 0;
    while (::ioctl(readEnd, FIONREAD, &held) == 0 && held < capacity)
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return held >= capacity;
}
} // namespace

TEST(QuitSignal, ALoopEndsByItselfAndABusyProcessEndsOnceTheGraceIsOver)
{
    enum class Child
    {
        Looks, // the loop looks at the signal
        Sleeps,
        Writes, // with stdio to a pipe the parent never reads: the main thread blocks holding stdout's lock
        Holds,  // idle, its pipe full and bytes for it in stdout's buffer: only a flush that cannot wait ends
    };
    const struct
    {
        const char* label;
        Child child;
        int exitCode;
        int expectedStatus;
    } CASES[] = {
        {"a loop that looks ends as it chooses", Child::Looks, 1, 7},
        {"busy after a fault was found", Child::Sleeps, 1, 1},
        {"busy with nothing at fault", Child::Sleeps, 0, 0},
        {"stuck writing to a full pipe", Child::Writes, 1, 1},
        {"idle with bytes held for a full pipe", Child::Holds, 1, 1},
    };
    for (const auto& c : CASES)
    {
        int ready[2], output[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(output), 0);
        std::fflush(nullptr); // nothing of ours is left in the child's buffers
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
        {
            ::dup2(output[1], STDOUT_FILENO);
            ::close(output[0]);
            ::close(output[1]);
            QuitSignal::install();
            QuitSignal::setExitCode(c.exitCode);
            if (c.child == Child::Holds)
            {
                // The pipe's capacity in one raw write fills it without waiting; the buffer keeps the rest.
                static std::array<char, 1 << 20> fill;
                const int capacity = ::fcntl(STDOUT_FILENO, F_GETPIPE_SZ);
                if (capacity <= 0 || static_cast<std::size_t>(capacity) > fill.size() ||
                    ::write(STDOUT_FILENO, fill.data(), static_cast<std::size_t>(capacity)) != capacity)
                    ::_exit(98);
                std::setvbuf(stdout, nullptr, _IOFBF, BUFSIZ);
                std::fputs("held", stdout);
            }
            const char byte = 1;
            static_cast<void>(::write(ready[1], &byte, 1));
            if (c.child == Child::Writes)
            {
                // Whole blocks, so the pipe fills to its capacity.
                static std::array<char, 4096> block;
                block.fill('x');
                std::setvbuf(stdout, nullptr, _IOFBF, block.size());
                for (;;)
                    std::fwrite(block.data(), 1, block.size(), stdout);
            }
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (std::chrono::steady_clock::now() < until)
            {
                if (c.child == Child::Looks && QuitSignal::isRaised())
                    ::_exit(7);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            ::_exit(99);
        }
        ::close(ready[1]);
        // The same open file description as the child's stdout: a flag left set there is seen here.
        const int sharedOutput = ::dup(output[1]);
        ASSERT_GE(sharedOutput, 0);
        const int flags = ::fcntl(sharedOutput, F_GETFL);
        ::close(output[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1) << c.label;
        ::close(ready[0]);
        if (c.child == Child::Writes || c.child == Child::Holds)
        {
            EXPECT_TRUE(waitUntilFull(output[0], std::chrono::seconds(30))) << c.label;
        }
        ::kill(pid, SIGTERM);
        const auto sent = std::chrono::steady_clock::now();
        const std::optional<int> status = waitForEnd(pid, std::chrono::seconds(30));
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count();
        ::close(output[0]);
        EXPECT_EQ(::fcntl(sharedOutput, F_GETFL), flags) << c.label << ": the output's flags were changed";
        ::close(sharedOutput);
        ASSERT_TRUE(status) << c.label << ": still running 30 s after the signal";
        ASSERT_TRUE(WIFEXITED(*status)) << c.label << ": ended by the signal";
        EXPECT_EQ(WEXITSTATUS(*status), c.expectedStatus) << c.label;
        // A loop that looks ends with its own status, which tells it ended before the grace: no clock needed.
        if (c.child != Child::Looks)
        {
            EXPECT_GE(ms, QuitSignal::QUIT_GRACE_MS * 0.9) << c.label << ": the loop gets its grace";
            EXPECT_LT(ms, QuitSignal::QUIT_GRACE_MS + 10000) << c.label;
        }
    }
}
