/*
 * Fills a byte block from a file or a copy, and hands it out as text, either in steps from a
 * moving position or whole.
 */
#include "kit/ByteArray.h"

#include "kit/FileReader.h"

#include <algorithm>
#include <optional>

namespace kit
{
std::shared_ptr<ByteArray> ByteArray::readFile(const std::string& path, std::size_t maxBytes)
{
    std::optional<std::vector<std::uint8_t>> bytes = FileReader::readIfPresent(path, maxBytes, "file");
    if (!bytes)
        return nullptr;
    auto array = std::make_shared<ByteArray>();
    array->_bytes = std::move(*bytes);
    return array;
}

std::shared_ptr<ByteArray> ByteArray::fromBytes(std::span<const std::uint8_t> bytes)
{
    auto array = std::make_shared<ByteArray>();
    array->assign(bytes);
    return array;
}

std::string ByteArray::readUTFBytes(std::size_t length)
{
    // Position is public and may lie past the end; leaving here keeps the unsigned subtraction
    // below from wrapping.
    if (position >= _bytes.size())
        return {};
    // With 10 bytes, position 8 and length 5, count is 2 and position ends at 10.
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
