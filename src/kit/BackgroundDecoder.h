// Pictures decoded ahead of need on one worker thread of low priority: a screen about to show a picture asks
// early, and the main thread takes the pixels when it needs them, waiting only for a decode already under way.
// The worker never touches a bitmap: it fills a job, which whoever holds it reads or drops.
#pragma once
#include "kit/ImageDecoder.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kit
{
class BackgroundDecoder
{
public:
    BackgroundDecoder() = delete;

    /// What a job gives: the file's bytes, the pixels and their size, or the reason it failed.
    struct Decoded
    {
        /// A file's job: the file as it was looked at just before it was read (or found missing).
        ImageDecoder::FileStamp stamp;
        std::shared_ptr<const std::vector<std::uint8_t>> bytes;
        std::vector<std::uint32_t> pixels;
        int width = 0, height = 0;
        std::string error; // "sourceName: reason", empty when decoded
    };
    struct Job;

    /// Asks the worker to read the file at path and decode it.
    [[nodiscard]] static std::shared_ptr<Job> decodeFile(const std::string& path);
    /// Asks the worker to decode bytes; sourceName names them in a failure.
    [[nodiscard]] static std::shared_ptr<Job> decodeBytes(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                                          const std::string& sourceName);
    /// Whether the job's result is there to take without waiting.
    [[nodiscard]] static bool finished(const Job& job);
    /// The job's result, once: a job the worker has not started is decoded here instead (never twice), one
    /// under way is waited for.
    [[nodiscard]] static Decoded take(Job& job);
    /// Drops the job: not started, it never is; under way, its result is thrown away.
    static void cancel(Job& job);
    /// Waits until the worker has nothing queued or under way (tests).
    static void drain();
    /// The nice value the worker runs at: below the main thread and the GL raster threads, which make the frames.
    static constexpr int NICE = 10;
};
} // namespace kit
