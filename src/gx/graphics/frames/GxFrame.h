// One drawable region of a cached image: its stored pixels, texture coordinates, and how they sit in the
// image they stand for (trimmed margins, a quarter turn, mirroring), with the two matrices drawing needs.
// Collections own their frames; a sprite keeps its own copy of the frame it shows.
#pragma once
#include "gx/graphics/frames/GxFrameKind.h"
#include "gx/graphics/frames/GxFrameRotation.h"
#include "gx/math/GxMatrix.h"
#include "gx/util/IGxDestroyable.h"

#include "kit/Point.h"
#include "kit/Rectangle.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit
{
class BitmapData;
}
class GxGraphic;
class GxPoint;
class GxRect;

class GxFrame : public IGxDestroyable
{
public:
    /// A frame of parent with no rectangle yet; it needs its frame (and sizes) and cacheFrameMatrix() before
    /// it is drawn. sourceSize and offset are (0, 0).
    explicit GxFrame(const std::shared_ptr<GxGraphic>& parent, GxFrameRotation angle = GxFrameRotation::ROTATION_0,
                     bool flipX = false, bool flipY = false);
    /// A plain upright frame of the region (x, y, width, height) with source size = region size, ready to draw.
    GxFrame(const std::shared_ptr<GxGraphic>& parent, double x, double y, double width, double height);
    /// Gives the pooled parts back when destroy() was not called.
    ~GxFrame() override;
    GxFrame(const GxFrame&) = delete;
    GxFrame& operator=(const GxFrame&) = delete;

    /// The parent graphic, or nullptr once it is gone.
    [[nodiscard]] std::shared_ptr<GxGraphic> get_parent() const { return parent.lock(); }
    /// Stores value itself (the frame owns it and returns it to the pool later; a different old rectangle
    /// goes back now); a non-null value recomputes uv. Returns value.
    GxRect* set_frame(GxRect* value);
    /// Recomputes uv from frame and the parent's current size (after the parent's bitmap changed size).
    void updateUV();

    /// Recomputes blitMatrix and tileMatrix from frame, angle and offset.
    void cacheFrameMatrix();
    /// Writes the blit matrix (blit true) or the tile matrix (blit false) into mat.
    GxMatrix& prepareBlitMatrix(GxMatrix& mat, bool blit = true);
    /// Copies blitMatrix into mat.
    GxMatrix& fillBlitMatrix(GxMatrix& mat) const;
    /// Appends a quarter turn of the whole source area and mirrorings to mat.
    GxMatrix& rotateAndFlip(GxMatrix& mat, GxFrameRotation rotation = GxFrameRotation::ROTATION_0, bool flipX = false,
                            bool flipY = false) const;
    /// fillBlitMatrix, then rotateAndFlip.
    GxMatrix& prepareTransformedBlitMatrix(GxMatrix& mat, GxFrameRotation rotation = GxFrameRotation::ROTATION_0,
                                           bool flipX = false, bool flipY = false) const;
    /// The drawing matrix: tileMatrix, turned, and mirrored where a requested flip differs from the frame's own.
    GxMatrix& prepareMatrix(GxMatrix& mat, GxFrameRotation rotation = GxFrameRotation::ROTATION_0, bool flipX = false,
                            bool flipY = false) const;
    /// A full copy into clone (kept as the same object) or into a new frame; returns it.
    std::shared_ptr<GxFrame> copyTo(std::shared_ptr<GxFrame> clone = nullptr) const;

    /// The bounds of frame mapped by mat, in the scratch rect (valid until the next painting call).
    kit::Rectangle& getDrawFrameRect(const GxMatrix& mat);
    /// The destination bitmap of a painting: bmd cleared at point (unless mergeAlpha) or a new transparent one
    /// of the painted size; with disposeIfNotEqual a bitmap of another size is disposed and replaced.
    std::shared_ptr<kit::BitmapData> checkInputBitmap(std::shared_ptr<kit::BitmapData> bmd, const kit::Point& point,
                                                      GxFrameRotation rotation = GxFrameRotation::ROTATION_0,
                                                      bool mergeAlpha = false, bool disposeIfNotEqual = false);
    /// Paints the frame upright and untrimmed at point (default (0, 0)); returns the destination.
    std::shared_ptr<kit::BitmapData> paint(std::shared_ptr<kit::BitmapData> bmd = nullptr,
                                           const kit::Point* point = nullptr, bool mergeAlpha = false,
                                           bool disposeIfNotEqual = false);
    /// Paints with an extra quarter turn and mirrorings; returns the destination.
    std::shared_ptr<kit::BitmapData> paintRotatedAndFlipped(std::shared_ptr<kit::BitmapData> bmd = nullptr,
                                                            const kit::Point* point = nullptr,
                                                            GxFrameRotation rotation = GxFrameRotation::ROTATION_0,
                                                            bool flipX = false, bool flipY = false,
                                                            bool mergeAlpha = false, bool disposeIfNotEqual = false);
    /// The part of this frame inside rect (source space), keeping the source size. rect is the caller's and is
    /// unchanged on return. The result always has a rectangle ((0, 0, 0, 0) when EMPTY).
    std::shared_ptr<GxFrame> clipTo(GxRect& rect, std::shared_ptr<GxFrame> clippedFrame = nullptr);
    /// The part of this frame inside rect, with rect as the new source area. rect is unchanged on return.
    std::shared_ptr<GxFrame> subFrameTo(GxRect& rect, std::shared_ptr<GxFrame> frame = nullptr);
    /// The source area shrunk by border on every side; keeps the name.
    std::shared_ptr<GxFrame> setBorderTo(const GxPoint& border, std::shared_ptr<GxFrame> frame = nullptr);

    /// Returns the pooled parts and drops name and parent; the frame is unusable afterwards.
    void destroy() override;
    /// "(name: ...)".
    [[nodiscard]] std::string toString() const;

    /// Stable in-place sort by the integer between prefixLength and postfixLength of the names.
    static void sort(std::vector<std::shared_ptr<GxFrame>>& frames, std::int32_t prefixLength,
                     std::int32_t postfixLength);
    /// Negative, 0 or positive as frame1's number is below, equal to or above frame2's (the difference,
    /// clamped to 32 bits).
    [[nodiscard]] static std::int32_t sortByName(const GxFrame& frame1, const GxFrame& frame2,
                                                 std::int32_t prefixLength, std::int32_t postfixLength);

    kit::Point point1;
    kit::Point point2;
    kit::Rectangle rect;
    GxMatrix matrix;
    std::optional<std::string> name;
    /// The stored pixels in parent space; owned (pooled). Write through set_frame.
    GxRect* frame = nullptr;
    /// Left, top, right and bottom texture coordinates of frame; null until a frame is set.
    GxRect* uv = nullptr;
    /// Not owned: the graphics cache owns the graphic.
    std::weak_ptr<GxGraphic> parent;
    GxFrameRotation angle = GxFrameRotation::ROTATION_0;
    bool flipX = false;
    bool flipY = false;
    /// Width and height of the upright, untrimmed source area; owned (pooled).
    GxPoint* sourceSize = nullptr;
    /// Top-left corner of the upright pixels in the source area; owned (pooled).
    GxPoint* offset = nullptr;
    GxFrameKind type = GxFrameKind::NORMAL;
    /// Frame space to source space.
    kit::Matrix tileMatrix{0, 0, 0, 0, 0, 0};
    /// Parent space to source space.
    kit::Matrix blitMatrix{0, 0, 0, 0, 0, 0};

private:
    /// Makes target ready to be refilled as the filling members expect, or a new frame.
    std::shared_ptr<GxFrame> prepareTarget(std::shared_ptr<GxFrame> target) const;
    /// The frame rectangle, (0, 0, 0, 0) while unset.
    [[nodiscard]] kit::Rectangle frameRect() const;
    /// Shared tail of clipTo and subFrameTo: r (pooled, owned by the target afterwards) becomes the target's
    /// rectangle in parent space; an r of no size leaves the target EMPTY.
    void finishClip(GxFrame& target, GxRect* r, double offsetX, double offsetY);
    void releaseParts();

    bool _destroyed = false;
};
