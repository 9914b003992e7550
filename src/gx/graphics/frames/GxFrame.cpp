/*
 * Describes one image inside a larger graphic, possibly trimmed and stored turned, and paints it
 * or cuts smaller frames from it. The frame rectangle is in the graphic's pixels, while sourceSize
 * and offset describe the untrimmed, upright image. cacheFrameMatrix turns these into two stored
 * matrices from which drawing starts, so it must run again after the rectangle, angle or offset
 * changes. The cutting methods share prepareTarget and finishClip. Painting and cutting work in
 * the scratch members matrix, rect, point1 and point2, so a frame cannot be painted from two
 * threads at once.
 */
#include "gx/graphics/frames/GxFrame.h"

#include "gx/graphics/GxGraphic.h"
#include "gx/math/GxPoint.h"
#include "gx/math/GxRect.h"
#include "gx/util/GxDestroyUtil.h"
#include "gx/util/GxStringUtil.h"
#include "gx/util/LabelValuePair.h"

#include "kit/BitmapData.h"

#include "core/Number.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace
{
// The overlap of two rectangles given by values; all zero when they do not overlap.
kit::Rectangle overlap(double ax, double ay, double aw, double ah, const GxRect& b)
{
    // For a 10 x 10 area at (0, 0) and b at (6, -2) sized 8 x 5, the result is x 6, y 0, width 4,
    // height 3. Rectangles that merely touch count as not overlapping.
    const double left = std::max(ax, b.x);
    const double right = std::min(ax + aw, b.x + b.width);
    const double top = std::max(ay, b.y);
    const double bottom = std::min(ay + ah, b.y + b.height);
    if (!(left < right) || !(top < bottom))
        return {};
    return {left, top, right - left, bottom - top};
}

// The number inside a name, read from prefixLength to (length - postfixLength); 0 without one.
std::int32_t numberInName(const std::optional<std::string>& name, std::int32_t prefixLength, std::int32_t postfixLength)
{
    const std::string text = name.value_or("");
    const auto length = static_cast<std::int64_t>(text.size());
    // For "run12.png" with prefix 3 and postfix 4 this reads positions 3 to 5, which is "12".
    // Clamping keeps lengths beyond the name inside it, and the swap below handles a prefix and
    // postfix that cross.
    std::int64_t start = std::clamp<std::int64_t>(prefixLength, 0, length);
    std::int64_t end = std::clamp<std::int64_t>(length - static_cast<std::int64_t>(postfixLength), 0, length);
    if (end < start)
        std::swap(start, end);
    return core::parseIntPrefix(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
}
} // namespace

// sourceSize and offset come from the pool and belong to the frame until releaseParts. No
// rectangle is set yet; that is left to set_frame.
GxFrame::GxFrame(const std::shared_ptr<GxGraphic>& parentGraphic, GxFrameRotation frameAngle, bool frameFlipX,
                 bool frameFlipY)
    : parent(parentGraphic), angle(frameAngle), flipX(frameFlipX), flipY(frameFlipY), sourceSize(GxPoint::get(0, 0)),
      offset(GxPoint::get(0, 0))
{
}

// Builds an untrimmed frame: the source size equals the rectangle and the offset stays 0. The
// matrices come last because they are built from the rectangle.
GxFrame::GxFrame(const std::shared_ptr<GxGraphic>& parentGraphic, double x, double y, double width, double height)
    : GxFrame(parentGraphic)
{
    set_frame(GxRect::get(x, y, width, height));
    sourceSize->set(width, height);
    cacheFrameMatrix();
}

GxFrame::~GxFrame()
{
    // After destroy the pooled parts have already gone back; the flag keeps them from being
    // returned a second time.
    if (!_destroyed)
        releaseParts();
}

// Takes ownership of value. The former rectangle goes back to its pool unless it is the same
// object, which would otherwise be released while in use. The cached matrices are not refreshed
// here, so callers follow up with cacheFrameMatrix. Null drops the rectangle and leaves uv as it
// was.
GxRect* GxFrame::set_frame(GxRect* value)
{
    if (frame != nullptr && frame != value)
        frame->put();
    frame = value;
    if (value != nullptr)
    {
        if (uv == nullptr)
            uv = GxRect::get();
        updateUV();
    }
    return value;
}

void GxFrame::updateUV()
{
    if (frame == nullptr || uv == nullptr)
        return;
    const std::shared_ptr<GxGraphic> graphic = parent.lock();
    const double width = graphic ? static_cast<double>(graphic->width) : 0;
    const double height = graphic ? static_cast<double>(graphic->height) : 0;
    // An image without pixels has no texture space; its coordinates stay 0 instead of becoming NaN.
    const auto divide = [](double value, double by) { return by > 0 ? value / by : 0.0; };
    // uv holds the left, top, right and bottom edges as fractions, so its width and height fields
    // are really edges. A 32 x 64 frame at (32, 0) in a 128 x 64 image gives 0.25, 0, 0.5, 1.
    uv->set(divide(frame->x, width), divide(frame->y, height), divide(frame->x + frame->width, width),
            divide(frame->y + frame->height, height));
}

kit::Rectangle GxFrame::frameRect() const
{
    if (frame == nullptr)
        return {};
    return {frame->x, frame->y, frame->width, frame->height};
}

// Discards what mat held and maps graphic pixels to the upright image. With blit the frame's
// corner moves to the origin first. A quarter turn swings the area to negative coordinates and the
// translation after it brings it back: a stored 50 x 30 frame at 90 degrees lands on x -30 to 0,
// then 0 to 30. The trim offset comes last because it is measured in the upright image.
GxMatrix& GxFrame::prepareBlitMatrix(GxMatrix& mat, bool blit)
{
    const kit::Rectangle fr = frameRect();
    mat.identity();
    if (blit)
        mat.translate(-fr.x, -fr.y);
    if (angle == GxFrameRotation::ROTATION_90)
    {
        mat.rotateByPositive90();
        mat.translate(fr.height, 0);
    }
    else if (angle == GxFrameRotation::ROTATION_MINUS_90)
    {
        mat.rotateByNegative90();
        mat.translate(0, fr.width);
    }
    mat.translate(offset != nullptr ? offset->x : 0, offset != nullptr ? offset->y : 0);
    return mat;
}

void GxFrame::cacheFrameMatrix()
{
    // Both calls work in the same scratch matrix, so the first result has to be copied out before
    // the second call resets it.
    blitMatrix = prepareBlitMatrix(matrix, true);
    // Always kept, whatever the render method: this build only renders by tiles.
    tileMatrix = prepareBlitMatrix(matrix, false);
}

GxMatrix& GxFrame::fillBlitMatrix(GxMatrix& mat) const
{
    static_cast<kit::Matrix&>(mat) = blitMatrix;
    return mat;
}

// Adds a turn and mirrors to a matrix that already places the image in its source area. Each step
// is followed by a translation back to positive coordinates: mirrored at width 40, x from 0 to 40
// becomes -40 to 0 and then 0 to 40 again.
GxMatrix& GxFrame::rotateAndFlip(GxMatrix& mat, GxFrameRotation rotation, bool mirrorX, bool mirrorY) const
{
    const double sourceX = sourceSize != nullptr ? sourceSize->x : 0;
    const double sourceY = sourceSize != nullptr ? sourceSize->y : 0;
    double w = core::toInt32(sourceX);
    double h = core::toInt32(sourceY);
    if (rotation == GxFrameRotation::ROTATION_MINUS_90)
    {
        mat.rotateByNegative90();
        mat.translate(0, sourceX);
    }
    else if (rotation == GxFrameRotation::ROTATION_90)
    {
        mat.rotateByPositive90();
        mat.translate(sourceY, 0);
    }
    // Mirroring comes after the turn, so it needs the turned size: a 40 x 20 source counts as 20 x
    // 40 from here on.
    if (rotation != GxFrameRotation::ROTATION_0)
        std::swap(w, h);
    if (mirrorX)
    {
        mat.scale(-1, 1);
        mat.translate(w, 0);
    }
    if (mirrorY)
    {
        mat.scale(1, -1);
        mat.translate(0, h);
    }
    return mat;
}

// mirrorX and mirrorY are mirrors to apply now, not the wanted final state; paintRotatedAndFlipped
// compares with flipX and flipY before calling.
GxMatrix& GxFrame::prepareTransformedBlitMatrix(GxMatrix& mat, GxFrameRotation rotation, bool mirrorX,
                                                bool mirrorY) const
{
    fillBlitMatrix(mat);
    return rotateAndFlip(mat, rotation, mirrorX, mirrorY);
}

GxMatrix& GxFrame::prepareMatrix(GxMatrix& mat, GxFrameRotation rotation, bool wantFlipX, bool wantFlipY) const
{
    static_cast<kit::Matrix&>(mat) = tileMatrix;
    // A mirror is needed just where the wanted state differs from the frame's own: with flipX and
    // wantFlipX both true, nothing is mirrored.
    if (rotation == GxFrameRotation::ROTATION_0 && wantFlipX == flipX && wantFlipY == flipY)
        return mat;
    return rotateAndFlip(mat, rotation, wantFlipX != flipX, wantFlipY != flipY);
}

// A given target is reused: it gets this frame's parent and angle and loses its rectangle, while
// offset, source size, type and name keep their old values until the caller sets them.
std::shared_ptr<GxFrame> GxFrame::prepareTarget(std::shared_ptr<GxFrame> target) const
{
    if (!target)
        return std::make_shared<GxFrame>(parent.lock(), angle);
    target->parent = parent;
    target->angle = angle;
    target->set_frame(nullptr);
    return target;
}

std::shared_ptr<GxFrame> GxFrame::copyTo(std::shared_ptr<GxFrame> clone) const
{
    // Copying onto itself must stop here, because prepareTarget would drop this frame's own
    // rectangle.
    if (clone.get() == this)
        return clone;
    const kit::Rectangle fr = frameRect();
    std::shared_ptr<GxFrame> target = prepareTarget(std::move(clone));
    target->offset->set(offset->x, offset->y);
    target->flipX = flipX;
    target->flipY = flipY;
    target->sourceSize->set(sourceSize->x, sourceSize->y);
    // The copy needs a rectangle of its own, since both frames will return theirs to the pool.
    target->set_frame(GxRect::get(fr.x, fr.y, fr.width, fr.height));
    target->type = type;
    target->name = name;
    target->cacheFrameMatrix();
    return target;
}

// Two opposite corners are enough because the matrices used here only turn by quarters, mirror and
// move. Either corner may end up on the left or at the top, hence min and max: (30, 0) and (0, 50)
// give a 30 x 50 area at (0, 0). The result is the scratch rect, which later calls overwrite.
kit::Rectangle& GxFrame::getDrawFrameRect(const GxMatrix& mat)
{
    const kit::Rectangle fr = frameRect();
    const double x1 = mat.transformX(fr.x, fr.y);
    const double y1 = mat.transformY(fr.x, fr.y);
    const double x2 = mat.transformX(fr.x + fr.width, fr.y + fr.height);
    const double y2 = mat.transformY(fr.x + fr.width, fr.y + fr.height);
    rect.x = std::min(x1, x2);
    rect.y = std::min(y1, y2);
    rect.width = std::max(x1, x2) - rect.x;
    rect.height = std::max(y1, y2) - rect.y;
    return rect;
}

std::shared_ptr<kit::BitmapData> GxFrame::checkInputBitmap(std::shared_ptr<kit::BitmapData> bmd,
                                                           const kit::Point& point, GxFrameRotation rotation,
                                                           bool mergeAlpha, bool disposeIfNotEqual)
{
    int w = core::toInt32(sourceSize->x);
    int h = core::toInt32(sourceSize->y);
    if (rotation != GxFrameRotation::ROTATION_0)
        std::swap(w, h);
    // bmd can come back null from this; the last branch below then makes one of the needed size.
    if (disposeIfNotEqual && bmd)
        bmd = GxDestroyUtil::disposeIfNotEqual(bmd, w, h);
    // Without mergeAlpha the old pixels are cleared, but just in the source-sized area at point;
    // the rest of a larger bitmap stays.
    if (bmd && !mergeAlpha)
    {
        rect = {point.x, point.y, static_cast<double>(w), static_cast<double>(h)};
        bmd->fillRect(rect, 0);
    }
    else if (!bmd)
    {
        bmd = std::make_shared<kit::BitmapData>(w, h, true, 0);
    }
    return bmd;
}

std::shared_ptr<kit::BitmapData> GxFrame::paint(std::shared_ptr<kit::BitmapData> bmd, const kit::Point* point,
                                                bool mergeAlpha, bool disposeIfNotEqual)
{
    if (point == nullptr)
    {
        point1 = {0, 0};
        point = &point1;
    }
    // Copied because point may refer to a scratch member, and point2 is overwritten below.
    const kit::Point at = *point;
    bmd = checkInputBitmap(std::move(bmd), at, GxFrameRotation::ROTATION_0, mergeAlpha, disposeIfNotEqual);
    // An empty frame has no pixels to add, yet the caller still gets a prepared bitmap of the
    // source size.
    if (type == GxFrameKind::EMPTY)
        return bmd;
    const std::shared_ptr<GxGraphic> graphic = parent.lock();
    if (!graphic || !graphic->bitmap)
        return bmd;
    // An upright frame can be copied pixel for pixel. A turned one is drawn through the matrix,
    // which places the whole graphic, so rect limits the drawing to this frame's part and keeps
    // its neighbours out.
    if (angle == GxFrameRotation::ROTATION_0)
    {
        point2 = {offset->x + at.x, offset->y + at.y};
        rect = frameRect();
        bmd->copyPixels(*graphic->bitmap, rect, point2, nullptr, nullptr, mergeAlpha);
    }
    else
    {
        fillBlitMatrix(matrix);
        matrix.translate(at.x, at.y);
        getDrawFrameRect(matrix);
        bmd->draw(*graphic->bitmap, &matrix, nullptr, kit::BlendMode::NORMAL, &rect, false);
    }
    return bmd;
}

std::shared_ptr<kit::BitmapData> GxFrame::paintRotatedAndFlipped(std::shared_ptr<kit::BitmapData> bmd,
                                                                 const kit::Point* point, GxFrameRotation rotation,
                                                                 bool wantFlipX, bool wantFlipY, bool mergeAlpha,
                                                                 bool disposeIfNotEqual)
{
    if (rotation == GxFrameRotation::ROTATION_0 && type == GxFrameKind::EMPTY)
        return paint(std::move(bmd), point, mergeAlpha, disposeIfNotEqual);
    if (point == nullptr)
    {
        point2 = {0, 0};
        point = &point2;
    }
    const kit::Point at = *point;
    // The rotation is passed on because it changes the size needed: a 40 x 20 source turned by a
    // quarter takes up 20 x 40.
    bmd = checkInputBitmap(std::move(bmd), at, rotation, mergeAlpha, disposeIfNotEqual);
    if (type == GxFrameKind::EMPTY)
        return bmd;
    const std::shared_ptr<GxGraphic> graphic = parent.lock();
    if (!graphic || !graphic->bitmap)
        return bmd;
    prepareTransformedBlitMatrix(matrix, rotation, wantFlipX != flipX, wantFlipY != flipY);
    matrix.translate(at.x, at.y);
    getDrawFrameRect(matrix);
    bmd->draw(*graphic->bitmap, &matrix, nullptr, kit::BlendMode::NORMAL, &rect, false);
    return bmd;
}

// Completes a cut for clipTo and subFrameTo. r is measured in the upright image from the corner of
// the trimmed pixels, and its ownership passes to target. target must not be this frame, whose
// rectangle is read here after prepareTarget has dropped the target's.
void GxFrame::finishClip(GxFrame& target, GxRect* r, double offsetX, double offsetY)
{
    const kit::Rectangle fr = frameRect();
    if (r->width == 0 || r->height == 0)
    {
        target.type = GxFrameKind::EMPTY;
        r->set(0, 0, 0, 0);
        target.set_frame(r);
        target.offset->set(0, 0);
        target.cacheFrameMatrix();
        return;
    }
    target.type = GxFrameKind::NORMAL;
    target.offset->set(offsetX, offsetY);
    // Back into parent space: the inverse of the frame's own quarter turn.
    matrix.identity();
    // For a stored 50 x 30 frame at 90 degrees, shown as 30 x 50, an r of 10 x 20 at (0, 0) has
    // the corners (0, 30) and (20, 20) after this, which makes a 20 x 10 rectangle at (0, 20).
    if (angle == GxFrameRotation::ROTATION_90)
    {
        matrix.rotateByNegative90();
        matrix.translate(0, fr.height);
    }
    else if (angle == GxFrameRotation::ROTATION_MINUS_90)
    {
        matrix.rotateByPositive90();
        matrix.translate(fr.width, 0);
    }
    if (angle != GxFrameRotation::ROTATION_0)
    {
        const double x1 = matrix.transformX(r->x, r->y);
        const double y1 = matrix.transformY(r->x, r->y);
        const double x2 = matrix.transformX(r->x + r->width, r->y + r->height);
        const double y2 = matrix.transformY(r->x + r->width, r->y + r->height);
        r->set(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1));
    }
    // The position in the graphic must be final before set_frame, which computes uv from it.
    r->x += fr.x;
    r->y += fr.y;
    target.set_frame(r);
    target.cacheFrameMatrix();
}

// Keeps the full source size and cuts just the visible pixels. With offset x 5, a 20 wide area and
// a clip from x 10 to 40, the clip shifts to 5 to 35, the overlap is 5 to 20, and the target's
// offset is 5 + 5 = 10. clipRect is changed meanwhile and shifted back before returning.
std::shared_ptr<GxFrame> GxFrame::clipTo(GxRect& clipRect, std::shared_ptr<GxFrame> clippedFrame)
{
    const kit::Rectangle fr = frameRect();
    std::shared_ptr<GxFrame> target = prepareTarget(std::move(clippedFrame));
    target->sourceSize->set(sourceSize->x, sourceSize->y);
    target->name = name;
    if (type == GxFrameKind::EMPTY)
    {
        // A rectangle of no size makes the target empty as well.
        finishClip(*target, GxRect::get(0, 0, 0, 0), 0, 0);
        return target;
    }
    const bool turned = angle != GxFrameRotation::ROTATION_0;
    // The rectangle is stored turned, so width and height trade places to give the upright area.
    const double areaWidth = turned ? fr.height : fr.width;
    const double areaHeight = turned ? fr.width : fr.height;
    clipRect.x -= offset->x;
    clipRect.y -= offset->y;
    const kit::Rectangle o = overlap(0, 0, areaWidth, areaHeight, clipRect);
    GxRect* r = GxRect::get(o.x, o.y, o.width, o.height);
    finishClip(*target, r, o.x + offset->x, o.y + offset->y);
    clipRect.x += offset->x;
    clipRect.y += offset->y;
    return target;
}

// Unlike clipTo, this makes subRect the new source area, so the target's offset is measured from
// subRect's corner. With offset x 5 and a subRect from x 0 to 10, the overlap is 0 to 5 and the
// new offset 0 - 0 + 5 = 5. The name is not set here, which is why setBorderTo copies it.
std::shared_ptr<GxFrame> GxFrame::subFrameTo(GxRect& subRect, std::shared_ptr<GxFrame> subFrame)
{
    const kit::Rectangle fr = frameRect();
    std::shared_ptr<GxFrame> target = prepareTarget(std::move(subFrame));
    target->sourceSize->set(subRect.width, subRect.height);
    if (type == GxFrameKind::EMPTY)
    {
        // A rectangle of no size makes the target empty as well.
        finishClip(*target, GxRect::get(0, 0, 0, 0), 0, 0);
        return target;
    }
    const bool turned = angle != GxFrameRotation::ROTATION_0;
    const double areaWidth = turned ? fr.height : fr.width;
    const double areaHeight = turned ? fr.width : fr.height;
    // A negative offset does not shift subRect, but it still enters the target's offset below.
    const double ox = std::max(offset->x, 0.0);
    const double oy = std::max(offset->y, 0.0);
    subRect.x -= ox;
    subRect.y -= oy;
    const kit::Rectangle o = overlap(0, 0, areaWidth, areaHeight, subRect);
    subRect.x += ox;
    subRect.y += oy;
    GxRect* r = GxRect::get(o.x, o.y, o.width, o.height);
    finishClip(*target, r, o.x - subRect.x + offset->x, o.y - subRect.y + offset->y);
    return target;
}

// Cuts away the border on all four sides: a 32 x 32 source with border (2, 2) gives a 28 x 28 area
// at (2, 2). The rectangle is just a working value and goes back to the pool after the cut.
std::shared_ptr<GxFrame> GxFrame::setBorderTo(const GxPoint& border, std::shared_ptr<GxFrame> bordered)
{
    GxRect* inner = GxRect::get(border.x, border.y, sourceSize->x - 2 * border.x, sourceSize->y - 2 * border.y);
    std::shared_ptr<GxFrame> result = subFrameTo(*inner, std::move(bordered));
    result->name = name;
    inner->put();
    return result;
}

void GxFrame::releaseParts()
{
    name.reset();
    parent.reset();
    sourceSize = GxDestroyUtil::put(sourceSize);
    offset = GxDestroyUtil::put(offset);
    set_frame(nullptr);
    uv = GxDestroyUtil::put(uv);
}

// May be called more than once. Afterwards the frame must not be painted, copied or cut, because
// its source size and offset have gone back to their pools.
void GxFrame::destroy()
{
    if (_destroyed)
        return;
    releaseParts();
    _destroyed = true;
}

std::string GxFrame::toString() const
{
    return GxStringUtil::getDebugString({LabelValuePair::weak("name", name ? core::Dynamic(*name) : core::Dynamic())});
}

// Frames with equal numbers keep their order, because the sort is stable. The list must not
// contain null pointers, since the comparison dereferences them.
void GxFrame::sort(std::vector<std::shared_ptr<GxFrame>>& frames, std::int32_t prefixLength, std::int32_t postfixLength)
{
    std::stable_sort(frames.begin(), frames.end(),
                     [prefixLength, postfixLength](const std::shared_ptr<GxFrame>& a, const std::shared_ptr<GxFrame>& b)
                     { return sortByName(*a, *b, prefixLength, postfixLength) < 0; });
}

std::int32_t GxFrame::sortByName(const GxFrame& frame1, const GxFrame& frame2, std::int32_t prefixLength,
                                 std::int32_t postfixLength)
{
    // In 64 bits, so far-apart numbers (hex names) cannot wrap the sign.
    const std::int64_t difference = static_cast<std::int64_t>(numberInName(frame1.name, prefixLength, postfixLength)) -
                                    numberInName(frame2.name, prefixLength, postfixLength);
    // Clamping keeps the sign that sort looks at: 2147483647 against -1 differs by 2147483648,
    // which becomes 2147483647 instead of turning negative.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(difference, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}
