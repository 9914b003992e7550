/*
 * Stores the constructor's arguments; a null picture is accepted, and contentBitmap then returns
 * null.
 */
#include "kit/Bitmap.h"

#include "kit/BitmapData.h"

namespace kit
{
Bitmap::Bitmap(std::shared_ptr<BitmapData> bitmapData, PixelSnapping pixelSnapping, bool smoothing)
    : _bitmapData(std::move(bitmapData)), _pixelSnapping(pixelSnapping), _smoothing(smoothing)
{
}
} // namespace kit
