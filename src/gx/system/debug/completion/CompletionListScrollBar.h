// The thin bar at the completion list's right edge: its handle shows which part of the matches is in view.
#pragma once
#include "kit/Sprite.h"

#include <cstdint>
#include <memory>

namespace kit
{
class Bitmap;
}

class CompletionListScrollBar : public kit::Sprite
{
public:
    static constexpr std::uint32_t BG_COLOR = 0xFF444444;
    static constexpr std::uint32_t HANDLE_COLOR = 0xFF222222;

    /// A bar at (x, y): a width x height track and a one-pixel-high handle as wide as the bar.
    CompletionListScrollBar(int x, int y, int width, int height);

    /// Sizes and places the handle for rows rows of count items, the first shown being lower. Without items
    /// there is nothing to show, and the handle is hidden.
    void updateHandle(std::int32_t lower, std::int32_t count, std::int32_t rows);

    /// Its height on screen is its scaleY.
    std::shared_ptr<kit::Bitmap> handle;

private:
    std::shared_ptr<kit::Bitmap> _track;
};
