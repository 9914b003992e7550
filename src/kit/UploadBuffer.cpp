#include "kit/UploadBuffer.h"

#include "kit/HugePages.h"

#include <new>

namespace kit
{
UploadBuffer::~UploadBuffer()
{
    HugePages::release(_bytes);
}

void UploadBuffer::release()
{
    HugePages::release(_bytes);
    _bytes = nullptr;
    _capacity = 0;
}

std::uint8_t* UploadBuffer::reserve(std::size_t bytes)
{
    if (bytes <= _capacity && _bytes != nullptr)
        return _bytes;
    // What it held is not needed: a fresh block, not a copy.
    auto* grown = static_cast<std::uint8_t*>(HugePages::allocate(bytes));
    if (grown == nullptr)
        throw std::bad_alloc();
    HugePages::release(_bytes);
    _bytes = grown;
    _capacity = bytes;
    return _bytes;
}
} // namespace kit
