// A display object showing a BitmapData at its origin, nearest-neighbour unless smoothing is set.
#pragma once
#include "kit/DisplayObject.h"

#include <cstdint>
#include <memory>

namespace kit
{
class BitmapData;

enum class PixelSnapping : std::uint8_t
{
    // AUTO and ALWAYS have the same effect in this class: contentPixelSnapping only tells NEVER
    // from the rest.
    NEVER,
    AUTO,
    ALWAYS
};

class Bitmap : public DisplayObject
{
public:
    explicit Bitmap(std::shared_ptr<BitmapData> bitmapData = nullptr, PixelSnapping pixelSnapping = PixelSnapping::AUTO,
                    bool smoothing = false);

    [[nodiscard]] const std::shared_ptr<BitmapData>& get_bitmapData() const { return _bitmapData; }
    // Replacing the picture leaves smoothing and snapping as they were; null is allowed and makes
    // contentBitmap return null.
    void set_bitmapData(std::shared_ptr<BitmapData> value) { _bitmapData = std::move(value); }
    [[nodiscard]] bool get_smoothing() const { return _smoothing; }
    void set_smoothing(bool value) { _smoothing = value; }
    [[nodiscard]] PixelSnapping get_pixelSnapping() const { return _pixelSnapping; }
    void set_pixelSnapping(PixelSnapping value) { _pixelSnapping = value; }

    // The raw pointer is only borrowed: it holds as long as this object, or another owner, keeps
    // the same BitmapData.
    [[nodiscard]] BitmapData* contentBitmap() override { return _bitmapData.get(); }
    [[nodiscard]] bool contentSmoothing() const override { return _smoothing; }
    [[nodiscard]] bool contentPixelSnapping() const override { return _pixelSnapping != PixelSnapping::NEVER; }

private:
    // Shared, so several Bitmaps can show one BitmapData and an edit to it reaches them all.
    std::shared_ptr<BitmapData> _bitmapData;
    PixelSnapping _pixelSnapping = PixelSnapping::AUTO;
    bool _smoothing = false;
};
} // namespace kit
