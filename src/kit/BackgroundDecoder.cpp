#include "kit/BackgroundDecoder.h"

#include "kit/HugePages.h"
#include "kit/ImageDecoder.h"

#include "core/Error.h"

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <new>
#include <thread>
#include <utility>

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace kit
{
struct BackgroundDecoder::Job
{
    enum class State
    {
        Queued,
        Running,
        Done,
        Taken,
        Dropped,
    };
    // Set before the job is queued, read only after.
    std::string path; // read on the worker when bytes is null
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    std::string sourceName;
    // Under the worker's lock.
    State state = State::Queued;
    Decoded result;
};

namespace
{
BackgroundDecoder::Decoded run(const BackgroundDecoder::Job& job)
{
    BackgroundDecoder::Decoded out;
    try
    {
        std::shared_ptr<const std::vector<std::uint8_t>> bytes = job.bytes;
        if (!bytes)
        {
            // Looked at before it is read: a change made while it is read then shows as a change.
            out.stamp = ImageDecoder::stampOf(job.path);
            bytes = std::make_shared<const std::vector<std::uint8_t>>(ImageDecoder::readFile(job.path));
        }
        out.pixels = ImageDecoder::decodeArgb(*bytes, job.sourceName, out.width, out.height);
        out.bytes = std::move(bytes);
    }
    catch (const core::Error& e)
    {
        out.error = e.what();
    }
    catch (const std::bad_alloc&)
    {
        out.error = job.sourceName + ": not enough memory to decode the image";
    }
    return out;
}

// Below the threads that make the frames: decoding ahead may take longer, a frame may not.
void lowerPriority()
{
#ifdef __linux__
    // Both only lower a thread's standing, which needs no privilege; either may be refused, harmlessly.
    (void)pthread_setname_np(pthread_self(), "kit-decoder");
    sched_param param{};
    (void)pthread_setschedparam(pthread_self(), SCHED_BATCH, &param);
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), BackgroundDecoder::NICE);
#endif
}

struct Worker
{
    std::mutex lock;
    std::condition_variable wake;    // a job queued, or the end
    std::condition_variable settled; // a job finished
    std::deque<std::shared_ptr<BackgroundDecoder::Job>> queue;
    bool busy = false;
    bool stopping = false;
    std::thread thread;

    Worker()
    {
        // The decoder's pool of kept blocks is made first, so it is destroyed after this worker has stopped.
        (void)HugePages::spareBytes();
        thread = std::thread([this] { loop(); });
    }

    // At exit: a decode under way is finished, the queue dropped. Jobs still held are taken (decoded by the
    // caller) or dropped as before.
    void stop()
    {
        {
            const std::lock_guard<std::mutex> held(lock);
            stopping = true;
            queue.clear();
        }
        wake.notify_all();
        if (thread.joinable())
            thread.join();
    }

    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void loop()
    {
        lowerPriority();
        std::unique_lock<std::mutex> held(lock);
        for (;;)
        {
            wake.wait(held, [this] { return stopping || !queue.empty(); });
            if (stopping)
                return;
            std::shared_ptr<BackgroundDecoder::Job> job = std::move(queue.front());
            queue.pop_front();
            // Taken by the main thread before it started, or dropped.
            if (job->state != BackgroundDecoder::Job::State::Queued)
            {
                settled.notify_all();
                continue;
            }
            job->state = BackgroundDecoder::Job::State::Running;
            busy = true;
            held.unlock();
            BackgroundDecoder::Decoded decoded = run(*job);
            held.lock();
            busy = false;
            if (job->state == BackgroundDecoder::Job::State::Running)
            {
                job->result = std::move(decoded);
                job->state = BackgroundDecoder::Job::State::Done;
            }
            settled.notify_all();
            if (!decoded.pixels.empty())
            {
                // A dropped result is freed outside the lock.
                held.unlock();
                decoded = {};
                held.lock();
            }
        }
    }

    std::shared_ptr<BackgroundDecoder::Job> submit(std::shared_ptr<BackgroundDecoder::Job> job)
    {
        {
            const std::lock_guard<std::mutex> held(lock);
            // Once stopped, a job stays queued for its taker to decode.
            if (stopping)
                return job;
            queue.push_back(job);
        }
        wake.notify_one();
        return job;
    }
};

// Never destroyed: bitmaps held by other static objects may drop their jobs after it has stopped. Its thread
// stops at exit, before the objects made earlier (the kept blocks' pool among them) are destroyed.
Worker& worker()
{
    static Worker* const w = []
    {
        auto* made = new Worker();
        std::atexit([] { worker().stop(); });
        return made;
    }();
    return *w;
}
} // namespace

std::shared_ptr<BackgroundDecoder::Job> BackgroundDecoder::decodeFile(const std::string& path)
{
    auto job = std::make_shared<Job>();
    job->path = path;
    job->sourceName = path;
    return worker().submit(std::move(job));
}

std::shared_ptr<BackgroundDecoder::Job>
BackgroundDecoder::decodeBytes(std::shared_ptr<const std::vector<std::uint8_t>> bytes, const std::string& sourceName)
{
    auto job = std::make_shared<Job>();
    job->bytes = std::move(bytes);
    job->sourceName = sourceName;
    return worker().submit(std::move(job));
}

bool BackgroundDecoder::finished(const Job& job)
{
    Worker& w = worker();
    const std::lock_guard<std::mutex> held(w.lock);
    return job.state == Job::State::Done;
}

BackgroundDecoder::Decoded BackgroundDecoder::take(Job& job)
{
    Worker& w = worker();
    std::unique_lock<std::mutex> held(w.lock);
    if (job.state == Job::State::Queued)
    {
        // Not started: decoded here, and the worker skips it.
        job.state = Job::State::Taken;
        held.unlock();
        return run(job);
    }
    w.settled.wait(held, [&job] { return job.state != Job::State::Running; });
    Decoded out;
    if (job.state == Job::State::Done)
        out = std::move(job.result);
    else
        out.error = job.sourceName + ": the image was taken or dropped before";
    job.state = Job::State::Taken;
    return out;
}

void BackgroundDecoder::cancel(Job& job)
{
    Decoded dropped;
    {
        Worker& w = worker();
        const std::lock_guard<std::mutex> held(w.lock);
        if (job.state == Job::State::Done)
            dropped = std::move(job.result);
        job.state = Job::State::Dropped;
    }
}

void BackgroundDecoder::drain()
{
    Worker& w = worker();
    std::unique_lock<std::mutex> held(w.lock);
    w.settled.wait(held, [&w] { return w.stopping || (!w.busy && w.queue.empty()); });
}
} // namespace kit
