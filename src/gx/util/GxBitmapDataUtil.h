// Static pixel operations on kit bitmaps: weighted merging, comparing, colour replacement, tile layouts with
// spacing and repeated edge pixels, and strips of rotated copies. Never instantiated.
#pragma once
#include "gx/math/GxMatrix.h"

#include "kit/Point.h"
#include "kit/Rectangle.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace kit
{
class BitmapData;
}
class GxPoint;
class GxRect;

class GxBitmapDataUtil
{
public:
    GxBitmapDataUtil() = delete;

    /// 0 for equal bitmaps, -3 for different widths, -4 for different heights, else the difference bitmap.
    using CompareResult = std::variant<std::int32_t, std::shared_ptr<kit::BitmapData>>;

    /// Mixes sourceRect of source into destination at destPoint, each channel weighted by its multiplier
    /// (256 keeps the source, 0 the destination). sourceRect and destPoint are clipped in place.
    static void merge(const kit::BitmapData& source, kit::Rectangle& sourceRect, kit::BitmapData& destination,
                      kit::Point& destPoint, std::int32_t redMultiplier, std::int32_t greenMultiplier,
                      std::int32_t blueMultiplier, std::int32_t alphaMultiplier);
    /// (source * multiplier + destination * (256 - multiplier)) / 256, truncated.
    [[nodiscard]] static std::int32_t mergeColorComponent(std::int32_t source, std::int32_t destination,
                                                          std::int32_t multiplier);
    [[nodiscard]] static CompareResult compare(const kit::BitmapData& bitmap1, const kit::BitmapData& bitmap2);
    /// value1 - value2, plus 256 when negative.
    [[nodiscard]] static std::int32_t getDiff(std::int32_t value1, std::int32_t value2);
    /// width * height * 4 bytes (computed in 32 bits).
    [[nodiscard]] static double getMemorySize(const kit::BitmapData& bitmap);
    /// Sets every pixel equal to color (all 32 bits) inside rect (the whole bitmap when null) to newColor.
    /// With fetchPositions, the replaced positions as pooled points (the caller puts them back); otherwise
    /// null when nothing was replaced and an empty list when something was.
    static std::optional<std::vector<GxPoint*>> replaceColor(kit::BitmapData& bitmap, std::uint32_t color,
                                                             std::uint32_t newColor, bool fetchPositions = false,
                                                             const GxRect* rect = nullptr);
    /// A new bitmap of region's frames (the whole region as one frame without frameSize) set apart by spacing
    /// and surrounded by border pixels copied from each frame's edges.
    [[nodiscard]] static std::shared_ptr<kit::BitmapData> addSpacesAndBorders(const kit::BitmapData& bitmap,
                                                                              const GxPoint* frameSize = nullptr,
                                                                              const GxPoint* spacing = nullptr,
                                                                              const GxPoint* border = nullptr,
                                                                              const GxRect* region = nullptr);
    /// Fills the border pixels of every cell from its frame's edge rows and columns; returns bitmap.
    static kit::BitmapData& copyBorderPixels(kit::BitmapData& bitmap, std::int32_t frameWidth, std::int32_t frameHeight,
                                             std::int32_t spaceX, std::int32_t spaceY, std::int32_t borderX,
                                             std::int32_t borderY, std::int32_t horizontalCount,
                                             std::int32_t verticalCount);
    /// A grid of copies of brush turned by 360 / frames degrees each (at least one copy).
    [[nodiscard]] static std::shared_ptr<kit::BitmapData> generateRotations(const kit::BitmapData& brush,
                                                                            std::int32_t frames = 16,
                                                                            bool antiAliasing = false,
                                                                            bool autoBuffer = false);

    /// The scratch transform of generateRotations.
    static inline GxMatrix matrix = GxMatrix();
};
