// A body run in a forked child that ends as a program's main ends, through the exit handlers, so a test sees what
// they do: how the child ended and what it wrote on standard error.
#pragma once
#include <chrono>
#include <functional>
#include <string>

#include <sys/types.h>

namespace support
{
/// How the child ended and what it wrote on standard error.
struct ChildEnding
{
    bool ended = false; // by itself, before the deadline
    int status = -1;    // as waitpid gives it
    std::string err;
};

/// Runs body in a forked child, its standard error in a file of a temporary folder, and ends the child with
/// std::exit of body's code, as main returning would. One still running after timeout is killed.
ChildEnding runInChild(const std::function<int()>& body, std::chrono::seconds timeout);
/// Waits at most timeout for the child pid to end, its waitpid status into status; false when it still ran then
/// and was killed.
bool waitForChild(pid_t pid, std::chrono::seconds timeout, int& status);
/// Empty when the child ended by itself with status and wrote no sanitizer report; otherwise how it ended and
/// what it wrote.
[[nodiscard]] std::string faultOfEnding(const ChildEnding& ending, int status);
} // namespace support
