/*
 * Forks the test process, runs a body in the child with its standard error sent to a file, and
 * polls from the parent until the child ends or is killed. The file is read only once that wait is
 * over, so it also holds what the exit handlers wrote. The verdict comes back as text, empty on
 * success.
 */
#include "support/ChildProcess.h"

#include "support/ReadFile.h"
#include "support/TempFolder.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace support
{
ChildEnding runInChild(const std::function<int()>& body, std::chrono::seconds timeout)
{
    const TempFolder folder("child-");
    const std::string errPath = folder.file("stderr.txt");
    // What the parent holds unwritten must not be written again by the child.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err < 0 || ::dup2(err, STDERR_FILENO) < 0)
            ::_exit(100);
        std::exit(body());
    }
    // A failed fork returns these defaults, which faultOfEnding reports as a child that did not
    // end.
    ChildEnding ending;
    if (pid < 0)
        return ending;
    ending.ended = waitForChild(pid, timeout, ending.status);
    ending.err = readFile(errPath);
    return ending;
}

bool waitForChild(pid_t pid, std::chrono::seconds timeout, int& status)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // With WNOHANG waitpid gives 0 while the child runs, so the loop can check the deadline
    // between polls.
    while (::waitpid(pid, &status, WNOHANG) != pid)
    {
        if (std::chrono::steady_clock::now() >= deadline)
        {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

std::string faultOfEnding(const ChildEnding& ending, int status)
{
    if (!ending.ended)
        return "it did not end\n" + ending.err;
    // WEXITSTATUS means something only after a normal exit, so signals are sorted out first.
    if (!WIFEXITED(ending.status))
        return "ended by signal " + std::to_string(WTERMSIG(ending.status)) + "\n" + ending.err;
    if (WEXITSTATUS(ending.status) != status)
        return "ended with status " + std::to_string(WEXITSTATUS(ending.status)) + "\n" + ending.err;
    if (ending.err.find("Sanitizer") != std::string::npos)
        return "a sanitizer spoke\n" + ending.err;
    return "";
}
} // namespace support
