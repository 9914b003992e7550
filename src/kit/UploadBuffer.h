// Scratch bytes for texture uploads: grows to the largest upload seen and is never zero-filled, since every
// upload writes all the bytes it sends. A large one lies on huge pages.
#pragma once
#include <cstddef>
#include <cstdint>

namespace kit
{
class UploadBuffer
{
public:
    UploadBuffer() = default;
    ~UploadBuffer();
    UploadBuffer(const UploadBuffer&) = delete;
    UploadBuffer& operator=(const UploadBuffer&) = delete;

    /// Room for bytes, holding whatever it held; valid until the next call. Throws std::bad_alloc.
    std::uint8_t* reserve(std::size_t bytes);
    [[nodiscard]] const std::uint8_t* data() const { return _bytes; }
    [[nodiscard]] std::size_t capacity() const { return _capacity; }
    /// Gives the bytes back; the next reserve takes fresh ones.
    void release();

private:
    std::uint8_t* _bytes = nullptr;
    std::size_t _capacity = 0;
};
} // namespace kit
