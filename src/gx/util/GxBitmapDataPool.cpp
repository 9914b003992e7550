/*
 * Keeps spare bitmaps in a doubly linked list ordered by how recently they were put in. Borrowing
 * searches from the head and takes the matching node out, while returning adds at the head and
 * evicts at the tail. The list and its counter are shared static state with no locking, so the end
 * pointers, the neighbour links and the count have to change together.
 */
#include "gx/util/GxBitmapDataPool.h"

#include "kit/BitmapData.h"

std::shared_ptr<kit::BitmapData> GxBitmapDataPool::get(std::int32_t width, std::int32_t height, bool transparent,
                                                       std::optional<std::uint32_t> fillColor, bool exactSize)
{
    for (Node* node = _head; node != nullptr; node = node->next)
    {
        const kit::BitmapData& b = *node->bmd;
        if (b.get_transparent() != transparent || b.get_width() < width || b.get_height() < height)
            continue;
        if (exactSize && (b.get_width() != width || b.get_height() != height))
            continue;
        // The bitmap is moved out first, because unlink deletes the node that holds it.
        std::shared_ptr<kit::BitmapData> bitmap = std::move(node->bmd);
        unlink(node);
        // Without a fill colour a reused bitmap keeps its old pixels.
        if (fillColor)
        {
            _rect = {0, 0, static_cast<double>(width), static_cast<double>(height)};
            bitmap->fillRect(_rect, *fillColor);
        }
        return bitmap;
    }
    return std::make_shared<kit::BitmapData>(width, height, transparent, fillColor.value_or(0xFFFFFFFF));
}

void GxBitmapDataPool::put(const std::shared_ptr<kit::BitmapData>& bitmap)
{
    if (!bitmap)
        return;
    // A bitmap listed twice could be lent to two borrowers at once.
    for (Node* node = _head; node != nullptr; node = node->next)
        if (node->bmd == bitmap)
            return;
    if (_maxLength <= 0)
    {
        // No room at all: the bitmap is dropped as the oldest would be.
        bitmap->dispose();
        return;
    }
    if (_length >= _maxLength)
        dropTail();
    Node* node = new Node{bitmap, nullptr, _head};
    if (_head != nullptr)
        _head->prev = node;
    _head = node;
    if (_tail == nullptr)
        _tail = node;
    ++_length;
}

void GxBitmapDataPool::clear()
{
    Node* node = _head;
    while (node != nullptr)
    {
        Node* next = node->next;
        node->bmd->dispose();
        delete node;
        node = next;
    }
    _head = nullptr;
    _tail = nullptr;
    _length = 0;
}

std::int32_t GxBitmapDataPool::set_maxLength(std::int32_t value)
{
    // The check for a tail ends the loop when a negative maximum has emptied the list.
    if (value != _maxLength)
        while (_length > value && _tail != nullptr)
            dropTail();
    _maxLength = value;
    return value;
}

void GxBitmapDataPool::unlink(Node* node)
{
    if (node->prev != nullptr)
        node->prev->next = node->next;
    else
        _head = node->next;
    if (node->next != nullptr)
        node->next->prev = node->prev;
    else
        _tail = node->prev;
    --_length;
    delete node;
}

void GxBitmapDataPool::dropTail()
{
    if (_tail == nullptr)
        return;
    // Disposal comes before unlink, which frees the node.
    _tail->bmd->dispose();
    unlink(_tail);
}
