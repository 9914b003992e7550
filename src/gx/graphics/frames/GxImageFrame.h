// The collection of one frame: a whole image, one rectangle of it, or an empty frame of a size. Every creator
// first returns an equal collection the graphic already has.
#pragma once
#include "gx/graphics/GxImageSource.h"
#include "gx/graphics/frames/GxFramesCollection.h"

#include <memory>

class GxImageFrame : public GxFramesCollection
{
public:
    /// Use GxFramesCollection::create<GxImageFrame>(parent, border).
    explicit GxImageFrame(const std::shared_ptr<GxGraphic>& parent, GxPoint* border = nullptr);

    /// fromGraphic of the cached graphic of source (never unique).
    [[nodiscard]] static std::shared_ptr<GxImageFrame> fromImage(const GxImageSource& source);
    /// One frame of region (the whole image when null); a zero width or height reaches to the image's edge and
    /// the region is clamped to the image. region is used up either way (kept or given back). nullptr for a
    /// null graphic.
    [[nodiscard]] static std::shared_ptr<GxImageFrame> fromGraphic(const std::shared_ptr<GxGraphic>& graphic,
                                                                   GxRect* region = nullptr);
    /// fromGraphic of the cached graphic of source; nullptr when it does not resolve.
    [[nodiscard]] static std::shared_ptr<GxImageFrame> fromRectangle(const GxImageSource& source,
                                                                     GxRect* region = nullptr);
    /// One EMPTY frame of frameRect's size (frameRect is only read); nullptr for a null argument.
    [[nodiscard]] static std::shared_ptr<GxImageFrame> fromEmptyFrame(const std::shared_ptr<GxGraphic>& graphic,
                                                                      const GxRect* frameRect);
    /// One plain frame of source's rectangle on source's graphic (no name, turn, flips or trimming).
    [[nodiscard]] static std::shared_ptr<GxImageFrame> fromFrame(const GxFrame& source);
    /// One frame of the image inside a copy surrounded by border pixels copied from its edges; nullptr when
    /// source does not resolve. border and region are only read.
    [[nodiscard]] static std::shared_ptr<GxImageFrame>
    fromBitmapAddSpacesAndBorders(const GxImageSource& source, const GxPoint& border, const GxRect* region = nullptr);
    /// The same for the pixels of a frame.
    [[nodiscard]] static std::shared_ptr<GxImageFrame> fromFrameAddSpacesAndBorders(GxFrame& frame,
                                                                                    const GxPoint& border);
    /// The graphic's first IMAGE collection whose frame is not EMPTY, has frameRect and the border ((0, 0) when
    /// null); nullptr when none. Weak arguments go back to their pool.
    [[nodiscard]] static std::shared_ptr<GxImageFrame> findFrame(const std::shared_ptr<GxGraphic>& graphic,
                                                                 GxRect* frameRect, GxPoint* frameBorder = nullptr);
    /// The graphic's first IMAGE collection whose EMPTY frame has exactly frameRect's size.
    [[nodiscard]] static std::shared_ptr<GxImageFrame> findEmptyFrame(const std::shared_ptr<GxGraphic>& graphic,
                                                                      const GxRect& frameRect);

    /// The one frame, or nullptr while there is none.
    [[nodiscard]] std::shared_ptr<GxFrame> get_frame() const { return frames.empty() ? nullptr : frames.front(); }
    /// Whether the frame's rectangle equals rect and the border equals border (within 1e-7).
    [[nodiscard]] bool equals(const GxRect& rect, const GxPoint& border) const;
    /// A collection whose frame leaves out border more on every side; this one is unchanged. border is only
    /// read (a weak one goes back to its pool).
    std::shared_ptr<GxFramesCollection> addBorder(GxPoint* border) override;
};
