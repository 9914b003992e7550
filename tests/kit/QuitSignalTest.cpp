// The quit signals in a child process: a main loop that looks at them ends as it chooses; a main thread busy
// elsewhere (a long start-up, a frame that takes seconds) is ended once the grace is over, with the code set.
#include "kit/QuitSignal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

using kit::QuitSignal;

TEST(QuitSignal, ALoopEndsByItselfAndABusyProcessEndsOnceTheGraceIsOver)
{
    const struct
    {
        const char* label;
        bool looks; // the child's loop looks at the signal
        int exitCode;
        int expectedStatus;
    } CASES[] = {
        {"a loop that looks ends as it chooses", true, 1, 7},
        {"busy after a fault was found", false, 1, 1},
        {"busy with nothing at fault", false, 0, 0},
    };
    for (const auto& c : CASES)
    {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
        {
            QuitSignal::install();
            QuitSignal::setExitCode(c.exitCode);
            const char byte = 1;
            static_cast<void>(::write(ready[1], &byte, 1));
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (std::chrono::steady_clock::now() < until)
            {
                if (c.looks && QuitSignal::isRaised())
                    ::_exit(7);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            ::_exit(99);
        }
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1) << c.label;
        ::close(ready[0]);
        ::kill(pid, SIGTERM);
        const auto sent = std::chrono::steady_clock::now();
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count();
        ASSERT_TRUE(WIFEXITED(status)) << c.label << ": ended by the signal";
        EXPECT_EQ(WEXITSTATUS(status), c.expectedStatus) << c.label;
        if (c.looks)
        {
            EXPECT_LT(ms, QuitSignal::QUIT_GRACE_MS) << c.label;
        }
        else
        {
            EXPECT_GE(ms, QuitSignal::QUIT_GRACE_MS * 0.9) << c.label << ": the loop gets its grace";
            EXPECT_LT(ms, QuitSignal::QUIT_GRACE_MS + 3000) << c.label;
        }
    }
}
