#include "kit/FileReader.h"

#include "core/Error.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kit
{
namespace
{
std::string tooLarge(std::size_t maxBytes)
{
    if (maxBytes % (std::size_t{1} << 20) == 0)
        return "larger than " + std::to_string(maxBytes >> 20) + " MiB";
    return "larger than " + std::to_string(maxBytes) + " bytes";
}

// What the status says of a file that exists; Read when it is one to read.
FileReader::Outcome judge(const struct stat& info, std::size_t maxBytes, std::string& reason)
{
    if (S_ISDIR(info.st_mode))
    {
        reason = "a folder, not a file";
        return FileReader::Outcome::Folder;
    }
    if (!S_ISREG(info.st_mode))
    {
        const char* kind = S_ISFIFO(info.st_mode)   ? "a FIFO"
                           : S_ISCHR(info.st_mode)  ? "a character device"
                           : S_ISBLK(info.st_mode)  ? "a block device"
                           : S_ISSOCK(info.st_mode) ? "a socket"
                                                    : "a special file";
        reason = std::string(kind) + ", not a regular file";
        return FileReader::Outcome::NotRegular;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
    {
        reason = tooLarge(maxBytes);
        return FileReader::Outcome::TooLarge;
    }
    return FileReader::Outcome::Read;
}

// A file that could not be opened: missing, or refused by the system.
FileReader::Result notOpened(int error)
{
    FileReader::Result result;
    result.outcome = error == ENOENT || error == ENOTDIR ? FileReader::Outcome::Missing : FileReader::Outcome::Failed;
    result.reason = error == ENOENT ? "no such file" : std::strerror(error);
    result.error = error;
    return result;
}

void readFailed(FileReader::Result& result, int error)
{
    result.outcome = FileReader::Outcome::Failed;
    result.reason = std::strerror(error);
    result.error = error;
    result.bytes = {};
}

core::Error refused(const std::string& path, std::string_view what, const FileReader::Result& result)
{
    return core::Error(path + ": cannot read the " + std::string(what) + ": " + result.reason);
}

// Reads to the end, at most maxBytes and one byte more; false with errno set when a read fails.
bool readUpTo(int fd, std::vector<std::uint8_t>& bytes, std::size_t expected, std::size_t maxBytes)
{
    // Sized from the status in one go (a picture is read each time a screen loads it), a byte over to see the end.
    bytes.resize(std::min(expected, maxBytes) + 1);
    std::size_t have = 0;
    for (;;)
    {
        if (have == bytes.size())
        {
            // The file grew after its size was looked at.
            if (have > maxBytes)
                break;
            bytes.resize(std::min(maxBytes + 1, std::max(have * 2, have + 65536)));
        }
        const ssize_t got = ::read(fd, bytes.data() + have, bytes.size() - have);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        have += static_cast<std::size_t>(got);
    }
    bytes.resize(have);
    return true;
}
} // namespace

FileReader::Result FileReader::read(const std::string& path, std::size_t maxBytes)
{
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return notOpened(errno);
    Result result;
    if (::fstat(fd, &result.info) != 0)
        readFailed(result, errno);
    else
    {
        result.outcome = judge(result.info, maxBytes, result.reason);
        if (result.outcome == Outcome::Read &&
            !readUpTo(fd, result.bytes, static_cast<std::size_t>(result.info.st_size), maxBytes))
            readFailed(result, errno);
    }
    ::close(fd);
    if (result.outcome == Outcome::Read && result.bytes.size() > maxBytes)
    {
        result.bytes = {};
        result.outcome = Outcome::TooLarge;
        result.reason = tooLarge(maxBytes);
    }
    return result;
}

std::vector<std::uint8_t> FileReader::readAll(const std::string& path, std::size_t maxBytes, std::string_view what)
{
    Result result = read(path, maxBytes);
    if (result.outcome != Outcome::Read)
        throw refused(path, what, result);
    return std::move(result.bytes);
}

std::optional<std::vector<std::uint8_t>> FileReader::readIfPresent(const std::string& path, std::size_t maxBytes,
                                                                   std::string_view what)
{
    Result result = read(path, maxBytes);
    if (result.outcome == Outcome::Missing)
        return std::nullopt;
    if (result.outcome != Outcome::Read)
        throw refused(path, what, result);
    return std::move(result.bytes);
}

std::optional<std::string> FileReader::refusal(const std::string& path, std::size_t maxBytes)
{
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) != 0)
    {
        const Result missing = notOpened(errno);
        if (missing.outcome == Outcome::Missing)
            return std::nullopt;
        return missing.reason;
    }
    std::string reason;
    if (judge(info, maxBytes, reason) == Outcome::Read)
        return std::nullopt;
    return reason;
}
} // namespace kit
