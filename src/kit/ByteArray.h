// A block of bytes with a read position: file contents, embedded resources. Reading past the end never
// reads outside the block.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace kit
{
class ByteArray
{
public:
    ByteArray() = default;
    virtual ~ByteArray() = default;
    ByteArray(const ByteArray&) = delete;
    ByteArray& operator=(const ByteArray&) = delete;

    /// The whole file (a relative path from the working directory), read as FileReader reads one: nullptr when
    /// there is no file; throws core::Error "path: cannot read the file: reason" when it is no regular file, holds
    /// more than maxBytes or cannot be read.
    [[nodiscard]] static std::shared_ptr<ByteArray> readFile(const std::string& path, std::size_t maxBytes);
    /// A copy of the bytes.
    [[nodiscard]] static std::shared_ptr<ByteArray> fromBytes(std::span<const std::uint8_t> bytes);

    [[nodiscard]] std::size_t get_length() const { return _bytes.size(); }
    [[nodiscard]] std::span<const std::uint8_t> bytes() const { return _bytes; }
    /// The next length bytes from position as text (fewer at the end); position moves past them.
    [[nodiscard]] std::string readUTFBytes(std::size_t length);
    /// The whole block as text, whatever the position.
    [[nodiscard]] std::string toString() const;

    /// Where readUTFBytes reads next; may lie beyond the end.
    std::size_t position = 0;

protected:
    /// Replaces the contents; the position goes back to 0.
    void assign(std::span<const std::uint8_t> bytes);

private:
    std::vector<std::uint8_t> _bytes;
};
} // namespace kit
