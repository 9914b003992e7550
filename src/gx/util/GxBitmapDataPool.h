// A few spare scratch bitmaps to borrow instead of allocating one for every short use. The pool owns the
// bitmaps it holds and disposes every one it drops; a borrowed bitmap is the borrower's until put back.
#pragma once
#include "kit/Rectangle.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace kit
{
class BitmapData;
}

class GxBitmapDataPool
{
public:
    GxBitmapDataPool() = delete;

    /// The most recently pooled bitmap at least (exactSize: exactly) width x height with that transparency,
    /// taken out of the pool and, with a fill colour, filled over (0, 0, width, height) only; else a new bitmap
    /// filled with the colour (opaque white without one).
    [[nodiscard]] static std::shared_ptr<kit::BitmapData> get(std::int32_t width, std::int32_t height,
                                                              bool transparent = true,
                                                              std::optional<std::uint32_t> fillColor = std::nullopt,
                                                              bool exactSize = false);
    /// Pools the bitmap as the most recent, disposing the oldest when the pool is full. A null bitmap or one
    /// already pooled is ignored; with room for none the bitmap is disposed.
    static void put(const std::shared_ptr<kit::BitmapData>& bitmap);
    /// Disposes every pooled bitmap.
    static void clear();
    [[nodiscard]] static std::int32_t get_maxLength() { return _maxLength; }
    /// Disposes the oldest bitmaps beyond the new maximum; returns it.
    static std::int32_t set_maxLength(std::int32_t value);
    [[nodiscard]] static std::int32_t get_length() { return _length; }

private:
    struct Node
    {
        std::shared_ptr<kit::BitmapData> bmd;
        Node* prev = nullptr;
        Node* next = nullptr;
    };

    static void unlink(Node* node);
    static void dropTail();

    static inline std::int32_t _maxLength = 8;
    static inline std::int32_t _length = 0;
    static inline Node* _head = nullptr; // most recently pooled
    static inline Node* _tail = nullptr; // least recently pooled
    static inline kit::Rectangle _rect;
};
