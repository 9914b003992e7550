// One row of the completion list: a label over a background that is highlighted while the row is selected.
#pragma once
#include "kit/Sprite.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kit
{
class Bitmap;
class BitmapData;
class TextField;
} // namespace kit

class CompletionListEntry : public kit::Sprite
{
public:
    static constexpr std::int32_t WIDTH = 150;
    static constexpr std::int32_t HEIGHT = 20;
    static constexpr std::uint32_t COLOR_NORMAL = 0xFF5F5F5F;
    static constexpr std::uint32_t COLOR_HIGHLIGHT = 0xFF6D6D6D;
    static constexpr std::int32_t GUTTER = 4;

    /// Shared by every row; made by the first row and kept for the rest of the run.
    static inline std::shared_ptr<kit::BitmapData> normalBitmapData;
    static inline std::shared_ptr<kit::BitmapData> highlightBitmapData;

    CompletionListEntry();

    /// Makes the two shared backgrounds where they are still missing.
    void initBitmapDatas();
    /// Shows the text; a text wider than the row is cut at its width, and the label keeps that width.
    void setItem(const std::string& item);
    bool set_selected(bool value);
    [[nodiscard]] bool get_selected() const { return selected; }

    /// Read freely; write through set_selected.
    bool selected = false;
    std::shared_ptr<kit::Bitmap> background;
    std::shared_ptr<kit::TextField> label;
};
