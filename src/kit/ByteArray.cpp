#include "kit/ByteArray.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace kit
{
std::shared_ptr<ByteArray> ByteArray::readFile(const std::string& path)
{
    std::unique_ptr<std::FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        return nullptr;
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[16384];
    for (;;)
    {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (got < sizeof chunk)
            break;
    }
    // A folder opens but does not read; it is no file.
    if (std::ferror(file.get()))
        return nullptr;
    auto array = std::make_shared<ByteArray>();
    array->_bytes = std::move(bytes);
    return array;
}

std::string ByteArray::whyUnreadable(const std::string& path)
{
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) != 0)
        return errno == ENOENT ? "no such file" : std::strerror(errno);
    if (S_ISDIR(info.st_mode))
        return "a folder, not a file";
    if (!S_ISREG(info.st_mode))
        return "not a regular file";
    if (::access(path.c_str(), R_OK) != 0)
        return std::strerror(errno);
    return "it cannot be read";
}

std::shared_ptr<ByteArray> ByteArray::fromBytes(std::span<const std::uint8_t> bytes)
{
    auto array = std::make_shared<ByteArray>();
    array->assign(bytes);
    return array;
}

std::string ByteArray::readUTFBytes(std::size_t length)
{
    if (position >= _bytes.size())
        return {};
    const std::size_t count = std::min(length, _bytes.size() - position);
    std::string text(reinterpret_cast<const char*>(_bytes.data() + position), count);
    position += count;
    return text;
}

std::string ByteArray::toString() const
{
    return std::string(reinterpret_cast<const char*>(_bytes.data()), _bytes.size());
}

void ByteArray::assign(std::span<const std::uint8_t> bytes)
{
    _bytes.assign(bytes.begin(), bytes.end());
    position = 0;
}
} // namespace kit
