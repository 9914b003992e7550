#include "kit/QuitSignal.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include <fcntl.h>
#include <semaphore.h>
#include <unistd.h>

namespace kit
{
namespace
{
volatile std::sig_atomic_t raised = 0;
std::atomic<int> exitCode{0};
sem_t arrived; // posted by the handler (sem_post is safe there); never destroyed

void onQuitSignal(int)
{
    raised = 1;
    sem_post(&arrived);
}

// Flushes what the stream holds without ever waiting: the main thread may hold its lock for ever, stuck writing
// to a pipe nobody reads, and a flush of ours to such a pipe would wait as long. The descriptor is made
// non-blocking only for the flush, since a terminal or pipe is often shared with other processes.
void flushWithoutWaiting(std::FILE* stream)
{
    if (::ftrylockfile(stream) != 0)
        return;
    const int fd = ::fileno(stream);
    const int flags = fd >= 0 ? ::fcntl(fd, F_GETFL) : -1;
    if (flags >= 0 && ((flags & O_NONBLOCK) != 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0))
    {
        std::fflush(stream);
        ::fcntl(fd, F_SETFL, flags);
    }
    ::funlockfile(stream);
}

// Waits for the first signal, then gives the loop its grace before ending the process itself.
void endAfterGrace()
{
    while (sem_wait(&arrived) != 0 && errno == EINTR)
    {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(QuitSignal::QUIT_GRACE_MS));
    // The game writes to no other stream.
    flushWithoutWaiting(stdout);
    flushWithoutWaiting(stderr);
    ::_exit(exitCode.load());
}
} // namespace

void QuitSignal::install()
{
    static const bool installed = []
    {
        sem_init(&arrived, 0, 0);
        std::thread(endAfterGrace).detach();
        struct sigaction action = {};
        action.sa_handler = onQuitSignal;
        sigemptyset(&action.sa_mask);
        // A read or write the signal lands in goes on, rather than failing as if the file were at fault.
        action.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &action, nullptr);
        sigaction(SIGINT, &action, nullptr);
        return true;
    }();
    static_cast<void>(installed);
}

bool QuitSignal::isRaised()
{
    return raised != 0;
}

void QuitSignal::setExitCode(int code)
{
    exitCode.store(code);
}
} // namespace kit
