/*
 * Works on bitmaps pixel by pixel or by rectangle copies, with colours packed into 32 bits and
 * alpha in the top byte. Merging and comparing split pixels into channels, compute on signed
 * integers and pack the result again. Laying out frames takes two stages: the frames are copied
 * into a larger transparent bitmap, then their edge pixels are repeated outwards, so both stages
 * must use the same cell arithmetic. Rotated copies are drawn through one shared static matrix, so
 * two such calls must not overlap.
 */
#include "gx/util/GxBitmapDataUtil.h"

#include "gx/math/GxPoint.h"
#include "gx/math/GxRect.h"

#include "kit/BitmapData.h"

#include "core/Number.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
// Shifts of 24, 16, 8 and 0 select alpha, red, green and blue; 0xFF804020 with shift 16 gives
// 0x80.
std::int32_t channel(std::uint32_t argb, int shift)
{
    return static_cast<std::int32_t>((argb >> shift) & 0xFFu);
}

// Clamping keeps a channel that has left 0 to 255 from spilling into its neighbours' bits. Merging
// can produce such values when a multiplier lies outside 0 to 256: 200 over 100 with multiplier
// 512 gives 300, which is stored as 255.
std::uint32_t pack(std::int32_t a, std::int32_t r, std::int32_t g, std::int32_t b)
{
    const auto c = [](std::int32_t v) { return static_cast<std::uint32_t>(std::clamp(v, 0, 255)); };
    return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

// Holds a bitmap's lock for one pixel loop.
class LockGuard
{
public:
    // The destructor releases the lock, so it ends on every way out of the scope. Only a reference
    // is kept, so the bitmap must outlive the guard.
    explicit LockGuard(kit::BitmapData& bitmap) : _bitmap(bitmap) { _bitmap.lock(); }
    ~LockGuard() { _bitmap.unlock(); }
    // A copied guard would unlock the same bitmap a second time.
    LockGuard(const LockGuard&) = delete;
    LockGuard& operator=(const LockGuard&) = delete;

private:
    kit::BitmapData& _bitmap;
};
} // namespace

std::int32_t GxBitmapDataUtil::mergeColorComponent(std::int32_t source, std::int32_t destination,
                                                   std::int32_t multiplier)
{
    // The products are formed in 64 bits so that large multipliers cannot overflow before the
    // division. Source 200, destination 100 and multiplier 64 give 12800 + 19200 = 32000, and so
    // 125.
    const std::int64_t mixed =
        static_cast<std::int64_t>(source) * multiplier + static_cast<std::int64_t>(destination) * (256 - multiplier);
    return static_cast<std::int32_t>(mixed / 256);
}

void GxBitmapDataUtil::merge(const kit::BitmapData& source, kit::Rectangle& r, kit::BitmapData& destination,
                             kit::Point& p, std::int32_t redMultiplier, std::int32_t greenMultiplier,
                             std::int32_t blueMultiplier, std::int32_t alphaMultiplier)
{
    const double sw = source.get_width(), sh = source.get_height();
    const double dw = destination.get_width(), dh = destination.get_height();
    // Leaves early, with both arguments untouched, when the point lies past the destination's
    // right or bottom edge or the rectangle misses the source entirely.
    if (p.x >= dw || p.y >= dh || r.x >= sw || r.y >= sh || r.x + r.width <= 0 || r.y + r.height <= 0)
        return;
    // Every cut at the left or top moves the rectangle and the point together, so that each source
    // pixel keeps its destination. With r.x = -3, width 10 and p.x = 0, the result is r.x = 0,
    // width 7 and p.x = 3. A shift made for one bitmap can break a limit of the other, hence the
    // loop.
    while (r.x + r.width > sw || r.y + r.height > sh || r.x < 0 || r.y < 0 || p.x < 0 || p.y < 0)
    {
        if (r.x + r.width > sw)
            r.width = sw - r.x;
        if (r.y + r.height > sh)
            r.height = sh - r.y;
        if (r.x < 0)
        {
            p.x += -r.x;
            r.width += r.x;
            r.x = 0;
        }
        if (r.y < 0)
        {
            p.y += -r.y;
            r.height += r.y;
            r.y = 0;
        }
        if (p.x >= dw || p.y >= dh)
            return;
        if (p.x < 0)
        {
            r.x += -p.x;
            r.width += p.x;
            p.x = 0;
        }
        if (p.y < 0)
        {
            r.y += -p.y;
            r.height += p.y;
            p.y = 0;
        }
    }
    // The cuts can leave a zero or negative size; the negated comparison also catches NaN.
    if (!(r.width > 0) || !(r.height > 0))
        return;
    // Rounding happens after clipping and is written back too, so the caller sees whole numbers in
    // both arguments.
    r = {core::roundHalfUp(r.x), core::roundHalfUp(r.y), core::roundHalfUp(r.width), core::roundHalfUp(r.height)};
    p = {core::roundHalfUp(p.x), core::roundHalfUp(p.y)};
    const int x0 = core::toInt32(r.x), y0 = core::toInt32(r.y);
    const int w = core::toInt32(r.width), h = core::toInt32(r.height);
    const int px = core::toInt32(p.x), py = core::toInt32(p.y);
    LockGuard lock(destination);
    for (int i = 0; i < w; ++i)
    {
        for (int j = 0; j < h; ++j)
        {
            const int dx = px + i, dy = py + j;
            // The clipping above never trims the size to the destination's right and bottom edges,
            // so overhanging pixels are skipped here.
            if (dx < 0 || dy < 0 || dx >= destination.get_width() || dy >= destination.get_height())
                continue;
            const std::uint32_t s = source.getPixel32(x0 + i, y0 + j);
            const std::uint32_t d = destination.getPixel32(dx, dy);
            destination.setPixel32(dx, dy,
                                   pack(mergeColorComponent(channel(s, 24), channel(d, 24), alphaMultiplier),
                                        mergeColorComponent(channel(s, 16), channel(d, 16), redMultiplier),
                                        mergeColorComponent(channel(s, 8), channel(d, 8), greenMultiplier),
                                        mergeColorComponent(channel(s, 0), channel(d, 0), blueMultiplier)));
        }
    }
}

GxBitmapDataUtil::CompareResult GxBitmapDataUtil::compare(const kit::BitmapData& bitmap1,
                                                          const kit::BitmapData& bitmap2)
{
    // The same object needs no pixel reads. Width is tested before height, so bitmaps that differ
    // in both report -3.
    if (&bitmap1 == &bitmap2)
        return std::int32_t{0};
    if (bitmap1.get_width() != bitmap2.get_width())
        return std::int32_t{-3};
    if (bitmap1.get_height() != bitmap2.get_height())
        return std::int32_t{-4};
    // Starts fully transparent, so equal pixels remain 0 in the result.
    auto differences = std::make_shared<kit::BitmapData>(bitmap1.get_width(), bitmap1.get_height(), true, 0);
    bool differs = false;
    for (int i = 0; i < bitmap1.get_width(); ++i)
    {
        for (int j = 0; j < bitmap1.get_height(); ++j)
        {
            const std::uint32_t a = bitmap1.getPixel32(i, j);
            const std::uint32_t b = bitmap2.getPixel32(i, j);
            if (a == b)
                continue;
            differs = true;
            // A colour difference takes precedence: the pixel becomes opaque with the three
            // channel differences, and any alpha difference is not recorded. When alpha alone
            // differs, the pixel is white and carries that difference as its alpha.
            if ((a & 0xFFFFFFu) != (b & 0xFFFFFFu))
                differences->setPixel32(i, j,
                                        pack(255, getDiff(channel(a, 16), channel(b, 16)),
                                             getDiff(channel(a, 8), channel(b, 8)),
                                             getDiff(channel(a, 0), channel(b, 0))));
            else
                differences->setPixel32(i, j, pack(getDiff(channel(a, 24), channel(b, 24)), 255, 255, 255));
        }
    }
    if (!differs)
        return std::int32_t{0};
    return differences;
}

std::int32_t GxBitmapDataUtil::getDiff(std::int32_t value1, std::int32_t value2)
{
    // The result wraps modulo 256 and so depends on the argument order: 20 and 10 give 10, while
    // 10 and 20 give 246. For channel values it stays within 0 to 255.
    const std::int32_t diff = value1 - value2;
    return diff < 0 ? diff + 256 : diff;
}

double GxBitmapDataUtil::getMemorySize(const kit::BitmapData& bitmap)
{
    // 32-bit arithmetic, wrapping as the size is specified to.
    const auto bytes =
        static_cast<std::uint32_t>(bitmap.get_width()) * static_cast<std::uint32_t>(bitmap.get_height()) * 4u;
    // Going through a signed type makes sizes from 2^31 bytes up negative; 32768 x 16384 pixels
    // yield -2147483648.
    return static_cast<double>(static_cast<std::int32_t>(bytes));
}

std::optional<std::vector<GxPoint*>> GxBitmapDataUtil::replaceColor(kit::BitmapData& bitmap, std::uint32_t color,
                                                                    std::uint32_t newColor, bool fetchPositions,
                                                                    const GxRect* rect)
{
    std::vector<GxPoint*> positions;
    int left = 0, top = 0, right = bitmap.get_width(), bottom = bitmap.get_height();
    if (rect != nullptr)
    {
        // The left and top limits are raised to 0 without moving the right and bottom ones, which
        // come from the unclipped position. A rect at x = -3 with width 10 therefore covers
        // columns 0 to 6. A rect outside the bitmap leaves an empty range, and the loops do
        // nothing.
        left = std::max(left, core::toInt32(rect->x));
        top = std::max(top, core::toInt32(rect->y));
        right = std::min(right, core::toInt32(rect->x) + core::toInt32(rect->width));
        bottom = std::min(bottom, core::toInt32(rect->y) + core::toInt32(rect->height));
    }
    bool replaced = false;
    {
        // The inner scope ends the lock before the result is returned.
        LockGuard lock(bitmap);
        for (int y = top; y < bottom; ++y)
        {
            for (int x = left; x < right; ++x)
            {
                if (bitmap.getPixel32(x, y) != color)
                    continue;
                // A match counts as replaced even when both colours are the same.
                bitmap.setPixel32(x, y, newColor);
                replaced = true;
                if (fetchPositions)
                    positions.push_back(GxPoint::get(x, y));
            }
        }
    }
    // When positions were asked for, a list comes back even if nothing matched, so a missing value
    // can only mean that they were not requested and no pixel changed.
    if (fetchPositions || replaced)
        return positions;
    return std::nullopt;
}

std::shared_ptr<kit::BitmapData> GxBitmapDataUtil::addSpacesAndBorders(const kit::BitmapData& bitmap,
                                                                       const GxPoint* frameSize, const GxPoint* spacing,
                                                                       const GxPoint* border, const GxRect* region)
{
    const kit::Rectangle area = region != nullptr ? kit::Rectangle{region->x, region->y, region->width, region->height}
                                                  : kit::Rectangle{0, 0, static_cast<double>(bitmap.get_width()),
                                                                   static_cast<double>(bitmap.get_height())};
    std::int32_t frameWidth = frameSize != nullptr ? core::toInt32(frameSize->x) : core::toInt32(area.width);
    std::int32_t frameHeight = frameSize != nullptr ? core::toInt32(frameSize->y) : core::toInt32(area.height);
    // A frame without size would divide by zero below: the region then counts as one frame.
    if (frameWidth <= 0)
        frameWidth = std::max(1, core::toInt32(area.width));
    if (frameHeight <= 0)
        frameHeight = std::max(1, core::toInt32(area.height));
    const std::int32_t sx = spacing != nullptr ? core::toInt32(spacing->x) : 0;
    const std::int32_t sy = spacing != nullptr ? core::toInt32(spacing->y) : 0;
    const std::int32_t bx = border != nullptr ? core::toInt32(border->x) : 0;
    const std::int32_t by = border != nullptr ? core::toInt32(border->y) : 0;
    // Only whole frames are counted; a remainder at the right or bottom of the region is not
    // copied.
    const std::int32_t across = core::toInt32(area.width / frameWidth);
    const std::int32_t down = core::toInt32(area.height / frameHeight);
    // Spacing lies between frames only, while each frame has a border on both sides. A region 64
    // wide with frames of 32, spacing 2 and border 1 has 2 frames across and needs 64 + 2 + 4 = 70
    // columns.
    const std::int32_t width = core::toInt32(area.width + sx * (across - 1.0) + 2.0 * bx * across);
    const std::int32_t height = core::toInt32(area.height + sy * (down - 1.0) + 2.0 * by * down);
    auto result = std::make_shared<kit::BitmapData>(width, height, true, 0);
    {
        LockGuard lock(*result);
        for (std::int32_t i = 0; i < across; ++i)
        {
            for (std::int32_t j = 0; j < down; ++j)
            {
                const kit::Rectangle from{area.x + i * frameWidth, area.y + j * frameHeight,
                                          static_cast<double>(frameWidth), static_cast<double>(frameHeight)};
                // One cell step is the frame, one spacing and two borders. With the numbers above,
                // the frames start at columns 1 and 1 + 36 = 37, and the second one's right border
                // is column 69, the last.
                const kit::Point to{static_cast<double>(bx + i * (frameWidth + sx + 2 * bx)),
                                    static_cast<double>(by + j * (frameHeight + sy + 2 * by))};
                result->copyPixels(bitmap, from, to);
            }
        }
    }
    // The borders are filled from the result itself, so the frames must already be in place.
    copyBorderPixels(*result, frameWidth, frameHeight, sx, sy, bx, by, across, down);
    return result;
}

kit::BitmapData& GxBitmapDataUtil::copyBorderPixels(kit::BitmapData& bitmap, std::int32_t frameWidth,
                                                    std::int32_t frameHeight, std::int32_t spaceX, std::int32_t spaceY,
                                                    std::int32_t borderX, std::int32_t borderY,
                                                    std::int32_t horizontalCount, std::int32_t verticalCount)
{
    LockGuard lock(bitmap);
    const double fullWidth = bitmap.get_width();
    const double fullHeight = bitmap.get_height();
    // Repeats each frame's first and last column outwards, k columns away. For a frame of 32
    // starting at column 37 with border 1, column 37 goes to 36 and column 68 to 69. The start
    // column must match the one used when the frames were placed, or the wrong pixels are
    // repeated.
    for (std::int32_t i = 0; i < horizontalCount; ++i)
    {
        const std::int32_t c = borderX + i * (frameWidth + spaceX + 2 * borderX);
        for (std::int32_t k = 1; k <= borderX; ++k)
        {
            bitmap.copyPixels(bitmap, {static_cast<double>(c), 0, 1, fullHeight}, {static_cast<double>(c - k), 0});
            bitmap.copyPixels(bitmap, {static_cast<double>(c + frameWidth - 1), 0, 1, fullHeight},
                              {static_cast<double>(c + frameWidth - 1 + k), 0});
        }
    }
    // The rows are copied over the full width, including the side borders just filled, and this
    // gives the corners their pixels.
    for (std::int32_t j = 0; j < verticalCount; ++j)
    {
        const std::int32_t r = borderY + j * (frameHeight + spaceY + 2 * borderY);
        for (std::int32_t k = 1; k <= borderY; ++k)
        {
            bitmap.copyPixels(bitmap, {0, static_cast<double>(r), fullWidth, 1}, {0, static_cast<double>(r - k)});
            bitmap.copyPixels(bitmap, {0, static_cast<double>(r + frameHeight - 1), fullWidth, 1},
                              {0, static_cast<double>(r + frameHeight - 1 + k)});
        }
    }
    return bitmap;
}

std::shared_ptr<kit::BitmapData> GxBitmapDataUtil::generateRotations(const kit::BitmapData& brush, std::int32_t frames,
                                                                     bool antiAliasing, bool autoBuffer)
{
    // No copies would mean a zero-sized grid and a division by zero.
    frames = std::max(frames, 1);
    // Cells are square with the brush's longer side, so corners can be cut off when it turns. The
    // factor 1.5 leaves room for a square's diagonal, about 1.42 times its side: a 10 x 10 brush
    // gets cells of 15.
    std::int32_t size = std::max(brush.get_width(), brush.get_height());
    if (autoBuffer)
        size = core::toInt32(size * 1.5);
    // The grid is close to square, with the columns rounded up so that every copy has a cell: 16
    // copies make 4 x 4, while 10 make 3 rows of 4.
    const std::int32_t rows = std::max(1, core::toInt32(std::sqrt(static_cast<double>(frames))));
    const std::int32_t columns = (frames + rows - 1) / rows;
    auto result = std::make_shared<kit::BitmapData>(size * columns, size * rows, true, 0);
    double angle = 0;
    // The angle grows cell by cell, row after row. Cells beyond the requested number are drawn too
    // and continue past 360 degrees, so with 10 copies the last two repeat the first two.
    const double step = 360.0 / frames;
    for (std::int32_t r = 0; r < rows; ++r)
    {
        for (std::int32_t c = 0; c < columns; ++c)
        {
            // The shared matrix is reset for each cell, since these calls accumulate. The brush's
            // middle is moved to the origin before the rotation and to the cell's middle after it;
            // in another order the brush would swing around a corner.
            matrix.identity();
            matrix.translate(-core::toInt32(brush.get_width() * 0.5), -core::toInt32(brush.get_height() * 0.5));
            matrix.rotate(angle * std::numbers::pi / 180);
            matrix.translate(core::toInt32(size * 0.5) + c * size, core::toInt32(size * 0.5) + r * size);
            result->draw(brush, &matrix, nullptr, kit::BlendMode::NORMAL, nullptr, antiAliasing);
            angle += step;
        }
    }
    return result;
}
