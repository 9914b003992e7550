/*
 * Draws a picture object through cameras: loaders turn an image into a frame collection and hand
 * it to set_frames, which counts a use of the graphic, selects a frame and resets sizes, origin
 * and clip. The shared frame stays untouched, while the sprite works on its own copy, _frame.
 * Changes to frame, colour or flips set the dirty mark, and updateFramePixels repaints framePixels
 * and clears it. Blit mode paints on a dirty draw; tile mode paints only when pixels are asked
 * for. _point, _matrix and the _flash members are scratch shared by drawing, stamping and pixel
 * tests, so one operation must finish with them before another starts.
 */
#include "gx/GxSprite.h"

#include "gx/GxCamera.h"
#include "gx/GxG.h"
#include "gx/animation/GxAnimationController.h"
#include "gx/graphics/GxGraphic.h"
#include "gx/graphics/frames/GxFrame.h"
#include "gx/graphics/frames/GxFramesCollection.h"
#include "gx/graphics/frames/GxImageFrame.h"
#include "gx/graphics/frames/GxTileFrames.h"
#include "gx/math/GxPoint.h"
#include "gx/math/GxRect.h"
#include "gx/system/frontEnds/BitmapFrontEnd.h"
#include "gx/util/GxBitmapDataUtil.h"
#include "gx/util/GxColorTransformUtil.h"
#include "gx/util/GxDestroyUtil.h"
#include "gx/util/GxStringUtil.h"
#include "gx/util/LabelValuePair.h"

#include "core/Error.h"
#include "core/Number.h"

#include "kit/BitmapData.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
constexpr double SQRT_2 = 1.41421356237;
} // namespace

// The helpers must be set up before loadGraphic, because set_frames writes through origin and
// _halfSize. With a null image the sprite stays without a frame until checkEmptyFrame loads the
// default picture.
GxSprite::GxSprite(double spriteX, double spriteY, const GxImageSource& simpleGraphic) : GxObject(spriteX, spriteY)
{
    initSpriteVars();
    set_useFramePixels(GxG::renderBlit);
    if (!simpleGraphic.isNull())
        loadGraphic(simpleGraphic);
}

// After destroy() graphic is already null, so the use count goes down once whichever way the
// sprite ends.
GxSprite::~GxSprite()
{
    origin = GxDestroyUtil::put(origin);
    offset = GxDestroyUtil::put(offset);
    scale = GxDestroyUtil::put(scale);
    _halfSize = GxDestroyUtil::put(_halfSize);
    // A sprite dropped without destroy() still gives back its use of the graphic.
    if (graphic)
        graphic->set_useCount(graphic->get_useCount() - 1);
    graphic = nullptr;
}

void GxSprite::initVars()
{
    GxObject::initVars();
    initSpriteVars();
}

void GxSprite::initSpriteVars()
{
    animation = std::make_shared<GxAnimationController>(this);
    _flashPoint = kit::Point{};
    _flashRect = kit::Rectangle{};
    _flashRect2 = kit::Rectangle{};
    _flashPointZero = kit::Point{};
    // Whatever the four members point at is handed back before they are redirected to the points
    // held inside the sprite.
    for (GxPoint* point : {offset, origin, scale, _halfSize})
        GxDestroyUtil::put(point);
    offset = _heldOffset.set(0, 0);
    origin = _heldOrigin.set(0, 0);
    scale = _heldScale.set(1, 1);
    _halfSize = _heldHalfSize.set(0, 0);
    _matrix.identity();
    colorTransform = kit::ColorTransform{};
}

// Once the points are released, only the null paths of the setters may run: a real frame would
// make resetFrameSize write through _halfSize.
void GxSprite::destroy()
{
    if (_destroyed)
        return;
    GxObject::destroy();
    if (animation)
        animation->destroy();
    animation = nullptr;
    offset = GxDestroyUtil::put(offset);
    origin = GxDestroyUtil::put(origin);
    scale = GxDestroyUtil::put(scale);
    _halfSize = GxDestroyUtil::put(_halfSize);
    framePixels = GxDestroyUtil::dispose(framePixels);
    _matrix.identity();
    set_blend(std::nullopt);
    // With animation already null, this skips the animation steps and drops frame, _frame and the
    // use of the graphic in one go.
    set_frames(nullptr);
    set_graphic(nullptr);
    _frame = GxDestroyUtil::destroy(_frame);
    _frameGraphic = GxDestroyUtil::destroy(_frameGraphic);
    shader = nullptr;
}

void GxSprite::update(double elapsed)
{
    if (_destroyed)
        return;
    GxObject::update(elapsed);
    updateAnimation(elapsed);
}

void GxSprite::updateAnimation(double elapsed)
{
    if (animation)
        animation->update(elapsed);
}

// ---------------------------------------------------------------- drawing

void GxSprite::checkEmptyFrame()
{
    // Going through loadGraphic gives the default picture a size, origin and graphic like any
    // other. If that load fails _frame is still null, so callers have to test it again.
    if (!_frame)
        loadGraphic(std::string(DEFAULT_GRAPHIC));
}

void GxSprite::draw()
{
    if (_destroyed)
        return;
    checkEmptyFrame();
    // Without a frame (the default picture could not be had either) there is nothing to draw.
    if (alpha == 0 || !_frame || _frame->type == GxFrameKind::EMPTY)
        return;
    // The exits above leave dirty set, so a sprite changed while fully transparent is not painted
    // until it can show again. Painting comes before the camera loop, so it runs once for all
    // cameras, even if none of them sees the sprite.
    if (dirty)
        calcFrame(useFramePixels);
    // Read in place: nothing a sprite's drawing calls changes its camera list.
    const GxCameraList* cameraList = _cameras ? _cameras.get() : GxCamera::defaultCameras.get();
    if (cameraList == nullptr)
        return;
    for (std::size_t i = 0; i < cameraList->size(); ++i)
    {
        GxCamera* camera = (*cameraList)[i].get();
        if (camera == nullptr || !camera->visible || !camera->exists || !isOnScreen(camera))
            continue;
        // Both draw paths read their position from _point, and drawComplex also changes it, so it
        // is computed afresh for each camera.
        getScreenPosition(_point, camera)->subtractPoint(offset);
        if (isSimpleRender(camera))
            drawSimple(*camera);
        else
            drawComplex(*camera);
    }
}

// A prefetch is only a hint: it changes no result and does not fault on a null animation.
void GxSprite::prefetch() const
{
    // The points are inside the sprite, which the group asks for whole; only the parts on the heap are left.
    __builtin_prefetch(animation.get());
    // The sprite's own frame copy: its kind and flips, then its matrices.
    const char* frameBytes = reinterpret_cast<const char*>(_frame.get());
    for (std::size_t at = 0; at < sizeof(GxFrame); at += 64)
        __builtin_prefetch(frameBytes + at);
}

// Moves the origin to zero, scales and rotates around it, then moves it to its place on screen; in
// another order the sprite would swing around its corner. With an unrotated frame, origin (8, 8),
// scale 2 and _point (100, 50), the top left corner goes to (-8, -8), then (-16, -16), and lands
// at (92, 42), while the origin lands at (108, 58).
void GxSprite::drawComplex(GxCamera& camera)
{
    _frame->prepareMatrix(_matrix, GxFrameRotation::ROTATION_0, checkFlipX(), checkFlipY());
    _matrix.translate(-origin->x, -origin->y);
    _matrix.scale(scale->x, scale->y);
    // With baked rotations the frame already shows the turned picture, so rotating the matrix as
    // well would turn it twice.
    if (bakedRotationAngle <= 0)
    {
        updateTrig();
        if (angle != 0)
            _matrix.rotateWithTrig(_cosAngle, _sinAngle);
    }
    _point->addPoint(origin);
    _matrix.translate(_point->x, _point->y);
    // Only the translation is floored; scale and rotation keep their exact values.
    if (isPixelPerfectRender(&camera))
    {
        _matrix.tx = std::floor(_matrix.tx);
        _matrix.ty = std::floor(_matrix.ty);
    }
    camera.drawPixels(_frame.get(), framePixels.get(), _matrix, &colorTransform, blend, antialiasing, shader.get());
}

// Copies pixels without a matrix, so it relies on isSimpleRender having ruled out rotation, scale
// and blending. The source area is _flashRect, which resetSize keeps at the full frame.
void GxSprite::drawSimple(GxCamera& camera)
{
    if (isPixelPerfectRender(&camera))
        _point->floor();
    _flashPoint.x = _point->x;
    _flashPoint.y = _point->y;
    camera.copyPixels(_frame.get(), framePixels.get(), &_flashRect, _flashPoint, &colorTransform, blend, antialiasing,
                      shader.get());
}

// Tile mode sends every sprite through drawComplex, even one that is neither turned nor scaled.
bool GxSprite::isSimpleRender(GxCamera* camera) const
{
    if (GxG::renderTile)
        return false;
    return isSimpleRenderBlit(camera);
}

// A straight copy can't turn, scale, blend or land between pixels, so each of these rules it out.
// Without a camera, as in stamp, the sprite's own pixelPerfectRender decides, and an unset value
// counts as false.
bool GxSprite::isSimpleRenderBlit(GxCamera* camera) const
{
    bool result = (angle == 0 || bakedRotationAngle > 0) && scale->x == 1 && scale->y == 1 && !blend;
    result = result && (camera != nullptr ? isPixelPerfectRender(camera) : pixelPerfectRender.value_or(false));
    return result;
}

// An upright, unscaled sprite is tested by its rectangle, and touching the camera's edge counts as
// visible. Otherwise a circle around the origin stands in for the turned shape. It may keep a
// sprite that is just outside: a 32 by 16 frame with a centred origin gets radius 16 * 1.414 =
// 22.6, though its corners are only 17.9 away.
bool GxSprite::isOnScreen(GxCamera* camera)
{
    if (_destroyed)
        return false;
    if (camera == nullptr)
        camera = GxG::camera.get();
    if (camera == nullptr)
        return false;
    const double scrollX = camera->scroll ? camera->scroll->x : 0;
    const double scrollY = camera->scroll ? camera->scroll->y : 0;
    const double minX = x - offset->x - scrollX * scrollFactor->x;
    const double minY = y - offset->y - scrollY * scrollFactor->y;
    if ((angle == 0 || bakedRotationAngle > 0) && scale->x == 1 && scale->y == 1)
        return !(minX > camera->width || minX + frameWidth < 0 || minY > camera->height || minY + frameHeight < 0);

    double radiusX = _halfSize->x;
    double radiusY = _halfSize->y;
    // With the origin off centre, the reach is the distance to the farther edge: a frame 32 wide
    // with origin x 0 needs 32, not the half size of 16.
    if (origin->x != radiusX)
        radiusX = std::max(std::abs(origin->x), std::abs(frameWidth - origin->x));
    if (origin->y != radiusY)
        radiusY = std::max(std::abs(origin->y), std::abs(frameHeight - origin->y));
    const double radius = std::max(radiusX * std::abs(scale->x), radiusY * std::abs(scale->y)) * SQRT_2;
    // Scaling and rotation leave the origin in place, so it is the centre of the circle.
    const double centerX = minX + origin->x;
    const double centerY = minY + origin->y;
    return !(centerX + radius < 0 || centerX - radius > camera->width || centerY + radius < 0 ||
             centerY - radius > camera->height);
}

double GxSprite::set_angle(double value)
{
    // Compared before the base call, which stores the new angle. Writing angle without this setter
    // would leave drawComplex using the old sine and cosine.
    const bool changed = angle != value;
    const double result = GxObject::set_angle(value);
    if (changed)
    {
        _angleChanged = true;
        // With baked rotations the visible turn comes from the chosen frame, so the animation runs
        // at once, with no time passing, instead of waiting for the next update.
        if (animation)
            animation->update(0);
    }
    return result;
}

void GxSprite::updateTrig()
{
    // The sine and cosine are kept until the angle changes, so drawing to several cameras computes
    // them once. While rotations are baked nobody calls this, and the mark waits.
    if (!_angleChanged)
        return;
    const double radians = (std::numbers::pi / 180) * angle;
    _sinAngle = std::sin(radians);
    _cosAngle = std::cos(radians);
    _angleChanged = false;
}

// ---------------------------------------------------------------- colour

std::uint32_t GxSprite::set_color(std::uint32_t value)
{
    // Setting the same colour again leaves dirty alone and so avoids a repaint.
    if (color == value)
        return value;
    color = value;
    updateColorTransform();
    return color;
}

double GxSprite::set_alpha(double value)
{
    if (alpha == value)
        return value;
    // The equality test sees the value before clamping, so writing 1.5 to an opaque sprite stores
    // 1 again but still marks it dirty.
    alpha = std::clamp(value, 0.0, 1.0);
    updateColorTransform();
    return alpha;
}

// Splits the colour into multipliers from 0 to 1: 0xFF8000 gives 1, 128 / 255 = 0.502 and 0. The
// plain case must write ones too, because the cameras are handed colorTransform whether or not
// useColorTransform is set.
void GxSprite::updateColorTransform()
{
    useColorTransform = alpha != 1 || color != 0xffffff;
    if (useColorTransform)
        GxColorTransformUtil::setMultipliers(colorTransform, static_cast<double>((color >> 16) & 0xFF) / 255.0,
                                             static_cast<double>((color >> 8) & 0xFF) / 255.0,
                                             static_cast<double>(color & 0xFF) / 255.0, alpha);
    else
        GxColorTransformUtil::setMultipliers(colorTransform, 1, 1, 1, 1);
    // updateFramePixels paints the tint into framePixels, so pixels made with the old one are
    // stale.
    dirty = true;
}

void GxSprite::setColorTransform(double redMultiplier, double greenMultiplier, double blueMultiplier,
                                 double alphaMultiplier, std::int32_t redOffset, std::int32_t greenOffset,
                                 std::int32_t blueOffset, std::int32_t alphaOffset)
{
    auto channel = [](double multiplier) {
        // Turns a multiplier into a colour byte: 0.5 * 255 = 127.5 rounds up to 128, and results
        // outside 0 to 255 are cut to the nearest end.
        return static_cast<std::uint32_t>(std::clamp(core::roundHalfUp(multiplier * 255), 0.0, 255.0));
    };
    // Colour and alpha go first, because their setters rewrite the multipliers from rounded bytes;
    // the exact values are then written over them. A later change through set_color or set_alpha
    // replaces these multipliers again.
    set_color(channel(redMultiplier) * 65536 + channel(greenMultiplier) * 256 + channel(blueMultiplier));
    set_alpha(alphaMultiplier);
    GxColorTransformUtil::setMultipliers(colorTransform, redMultiplier, greenMultiplier, blueMultiplier,
                                         alphaMultiplier);
    GxColorTransformUtil::setOffsets(colorTransform, redOffset, greenOffset, blueOffset, alphaOffset);
    // Offsets need the transform even when the colour is white and alpha is 1, a case
    // updateColorTransform does not look at.
    useColorTransform = alpha != 1 || color != 0xffffff || GxColorTransformUtil::hasRGBOffsets(colorTransform);
    dirty = true;
}

// Blend and antialiasing are passed to the camera at draw time and not painted into framePixels,
// so neither setter marks the sprite dirty. A blend does rule out drawSimple.
std::optional<kit::BlendMode> GxSprite::set_blend(std::optional<kit::BlendMode> value)
{
    blend = value;
    return value;
}

bool GxSprite::set_antialiasing(bool value)
{
    antialiasing = value;
    return value;
}

// ---------------------------------------------------------------- frames and graphic

std::shared_ptr<GxGraphic> GxSprite::set_graphic(std::shared_ptr<GxGraphic> value)
{
    // Up before down, so setting the same graphic again changes nothing.
    if (value && value != graphic)
        value->set_useCount(value->get_useCount() + 1);
    if (graphic && graphic != value)
    {
        // The local reference keeps the old graphic alive for the whole call, whatever the lower
        // count sets off.
        const std::shared_ptr<GxGraphic> old = graphic;
        old->set_useCount(old->get_useCount() - 1);
    }
    graphic = value;
    return value;
}

// Replaces everything that depends on the picture. The baked angle and the clip are reset and the
// hitbox returns to the frame size, so callers that want other values, such as loadRotatedGraphic
// and loadGraphicFromSprite, must set them afterwards.
std::shared_ptr<GxFramesCollection> GxSprite::set_frames(std::shared_ptr<GxFramesCollection> value)
{
    if (animation)
        animation->destroyAnimations();
    if (value)
    {
        // The graphic comes before resetHelpers, which reads its width and height for _flashRect2.
        set_graphic(value->get_parent());
        frames = value;
        set_frame(value->getByIndex(0));
        numFrames = value->get_numFrames();
        resetHelpers();
        bakedRotationAngle = 0;
        // A collection without frames has no index to wrap: the sprite is left without a frame.
        if (animation && numFrames > 0)
            animation->set_frameIndex(0);
        graphicLoaded();
    }
    else
    {
        // Cleared before set_frame, which would otherwise answer a null frame by falling back to
        // the first one of the old collection.
        frames = nullptr;
        set_frame(nullptr);
        set_graphic(nullptr);
    }
    set_clipRect(nullptr);
    return value;
}

// Keeps the shared frame in frame and a private copy in _frame, which may be clipped or redirected
// to painted pixels without touching the collection. A null value selects the collection's first
// frame if there is one; otherwise the sprite ends up with no frame at all.
std::shared_ptr<GxFrame> GxSprite::set_frame(std::shared_ptr<GxFrame> value)
{
    frame = value;
    if (frame)
        resetFrameSize();
    else
    {
        if (frames && numFrames >= 1)
            frame = frames->getByIndex(0);
        if (!frame)
        {
            // The copy may belong to a graphic the cache has since released: it must not be drawn.
            _frame = GxDestroyUtil::destroy(_frame);
            _frameGraphic = GxDestroyUtil::destroy(_frameGraphic);
            return nullptr;
        }
    }
    dirty = true;
    // In tile mode a live _frameGraphic tells updateFramePixels that nothing needs painting, so it
    // has to go when the frame is set.
    if (GxG::renderTile)
        _frameGraphic = GxDestroyUtil::destroy(_frameGraphic);
    _frame = clipRect != nullptr ? frame->clipTo(*clipRect, _frame) : frame->copyTo(_frame);
    return frame;
}

// Rounds the caller's rectangle in place, so 10.5 becomes 11 there too, and keeps the pointer, not
// a copy. The rectangle must therefore outlive its use here, and later edits to it show only when
// the frame is next set.
GxRect* GxSprite::set_clipRect(GxRect* rect)
{
    if (rect != nullptr)
    {
        rect->set(core::roundHalfUp(rect->x), core::roundHalfUp(rect->y), core::roundHalfUp(rect->width),
                  core::roundHalfUp(rect->height));
        clipRect = rect;
    }
    else
        clipRect = nullptr;
    // _frame is cut when the frame is set, so adding or removing a clip has to rebuild it from the
    // collection.
    if (frames)
        set_frame(frames->getByIndex(animation ? animation->frameIndex : 0));
    return rect;
}

// Setting the frame to itself rebuilds _frame, with the clip applied, and marks the sprite dirty.
void GxSprite::resetFrame()
{
    set_frame(frame);
}

// _flashRect is both the source area of drawSimple and the area tinted by updateFramePixels. Code
// that borrows it for something else has to call this afterwards.
void GxSprite::resetSize()
{
    _flashRect.x = 0;
    _flashRect.y = 0;
    _flashRect.width = frameWidth;
    _flashRect.height = frameHeight;
}

void GxSprite::resetFrameSize()
{
    if (frame && frame->sourceSize)
    {
        frameWidth = core::toInt32(frame->sourceSize->x);
        frameHeight = core::toInt32(frame->sourceSize->y);
    }
    _halfSize->set(0.5 * frameWidth, 0.5 * frameHeight);
    resetSize();
}

// Uses the frame size without the scale; updateHitbox is the variant that takes scale into
// account.
void GxSprite::resetSizeFromFrame()
{
    set_width(frameWidth);
    set_height(frameHeight);
}

// The frame size comes first, since the hitbox and the origin are both worked out from it.
void GxSprite::resetHelpers()
{
    resetFrameSize();
    resetSizeFromFrame();
    _flashRect2.x = 0;
    _flashRect2.y = 0;
    if (graphic)
    {
        _flashRect2.width = graphic->width;
        _flashRect2.height = graphic->height;
    }
    centerOrigin();
}

// A size of zero or less means that side follows the other and keeps the proportions: for a 40 by
// 20 frame, (80, 0) gives scale (2, 2) and an 80 by 40 picture. The hitbox is left as it was until
// updateHitbox is called.
void GxSprite::setGraphicSize(std::int32_t newWidth, std::int32_t newHeight)
{
    if (newWidth <= 0 && newHeight <= 0)
        return;
    const double newScaleX = static_cast<double>(newWidth) / frameWidth;
    const double newScaleY = static_cast<double>(newHeight) / frameHeight;
    scale->set(newScaleX, newScaleY);
    if (newWidth <= 0)
        scale->set_x(newScaleY);
    else if (newHeight <= 0)
        scale->set_y(newScaleX);
}

// Fits the hitbox to the scaled picture. A 20 by 20 frame at scale 2 gets width 40 and offset -10:
// it is drawn from x + 10, and growing around its centre at x + 20 makes it span x to x + 40. This
// holds only with a centred origin, hence the last call. Mirrored, negative scales still give
// positive sizes.
void GxSprite::updateHitbox()
{
    set_width(std::abs(scale->x) * frameWidth);
    set_height(std::abs(scale->y) * frameHeight);
    offset->set(-0.5 * (get_width() - frameWidth), -0.5 * (get_height() - frameHeight));
    centerOrigin();
}

// Centres the frame on a hitbox of another size: a frame 32 wide with a hitbox of 16 gets offset 8
// and is drawn from x - 8. With adjustPosition x grows by the same 8, so the picture is drawn from
// the old x and the hitbox moves instead.
void GxSprite::centerOffsets(bool adjustPosition)
{
    offset->set_x((frameWidth - get_width()) * 0.5);
    offset->set_y((frameHeight - get_height()) * 0.5);
    if (adjustPosition)
    {
        set_x(x + offset->x);
        set_y(y + offset->y);
    }
}

void GxSprite::centerOrigin()
{
    origin->set(frameWidth * 0.5, frameHeight * 0.5);
}

// Takes half the unscaled frame from the position and ignores offset and scale. A given point is
// filled and returned; null uses one from GxPoint::get.
GxPoint* GxSprite::getGraphicMidpoint(GxPoint* point) const
{
    if (point == nullptr)
        point = GxPoint::get();
    return point->set(x + frameWidth * 0.5, y + frameHeight * 0.5);
}

// Does nothing here. set_frames calls it before clearing the clip, so a clip set at that moment
// would be lost; loadGraphicFromSprite calls it once more after copying the animations.
void GxSprite::graphicLoaded() {}

// ---------------------------------------------------------------- facing and flips

void GxSprite::setFacingFlip(std::int32_t direction, bool flipHorizontal, bool flipVertical)
{
    // Only recorded here; the flips change at the next set_facing, even if the sprite already
    // faces this way.
    _facingFlip[direction] = FacingFlip{flipHorizontal, flipVertical};
}

std::int32_t GxSprite::set_facing(std::int32_t direction)
{
    // A direction with no entry keeps the flips of the previous one.
    if (const auto it = _facingFlip.find(direction); it != _facingFlip.end())
    {
        set_flipX(it->second.x);
        set_flipY(it->second.y);
    }
    facing = direction;
    return direction;
}

bool GxSprite::set_flipX(bool value)
{
    if (flipX != value)
        dirty = true;
    flipX = value;
    return value;
}

bool GxSprite::set_flipY(bool value)
{
    if (flipY != value)
        dirty = true;
    flipY = value;
    return value;
}

// Sprite, frame and animation can each ask for a flip, and two requests cancel out: a flipped
// sprite showing a flipped frame is drawn unflipped, unless its animation flips as well.
// checkFlipY follows the same rule.
bool GxSprite::checkFlipX() const
{
    bool doFlip = flipX != (_frame && _frame->flipX);
    if (animation)
        if (const GxAnimation* current = animation->currentOrNull(); current != nullptr && current->flipX)
            doFlip = !doFlip;
    return doFlip;
}

bool GxSprite::checkFlipY() const
{
    bool doFlip = flipY != (_frame && _frame->flipY);
    if (animation)
        if (const GxAnimation* current = animation->currentOrNull(); current != nullptr && current->flipY)
            doFlip = !doFlip;
    return doFlip;
}

// ---------------------------------------------------------------- pixels

std::shared_ptr<kit::BitmapData> GxSprite::updateFramePixels()
{
    if (!_frame || !dirty)
        return framePixels;
    // The painted graphic still belongs to the current frame, because set_frame would have dropped
    // it, so only the mark is cleared.
    if (GxG::renderTile && _frameGraphic)
    {
        dirty = false;
        return framePixels;
    }
    const bool doFlipX = checkFlipX();
    const bool doFlipY = checkFlipY();
    if (!doFlipX && !doFlipY && _frame->type == GxFrameKind::NORMAL && _frame->angle == GxFrameRotation::ROTATION_0)
        framePixels = _frame->paint(framePixels, &_flashPointZero, false, true);
    else
        framePixels = _frame->paintRotatedAndFlipped(framePixels, &_flashPointZero, GxFrameRotation::ROTATION_0,
                                                     doFlipX, doFlipY, false, true);
    // The tint, including alpha, becomes part of the pixels here, and pixelsOverlapPoint counts on
    // that.
    if (useColorTransform && framePixels)
        framePixels->colorTransform(_flashRect, colorTransform);
    // Tile drawing reads from a graphic, so the painted bitmap is wrapped in one of its own and
    // _frame is pointed at its whole image. From then on _frame no longer mirrors frame, until
    // set_frame copies it again.
    if (GxG::renderTile && useFramePixels && framePixels)
    {
        GxDestroyUtil::destroy(_frameGraphic);
        _frameGraphic = GxGraphic::fromBitmapData(framePixels, false, std::nullopt, false);
        if (const std::shared_ptr<GxImageFrame> image = _frameGraphic->get_imageFrame())
            if (const std::shared_ptr<GxFrame> whole = image->get_frame())
                _frame = whole->copyTo(_frame);
    }
    dirty = false;
    return framePixels;
}

// Tile mode draws from the graphic and needs no painted pixels unless runOnCpp asks for them.
// Returning early leaves dirty set, so a later request for pixels still paints.
void GxSprite::calcFrame(bool runOnCpp)
{
    checkEmptyFrame();
    if (GxG::renderTile && !runOnCpp)
        return;
    updateFramePixels();
}

// In tile mode an ordinary draw may never have made framePixels, so dirty is forced on to have
// them produced; stamp depends on this for its brush.
void GxSprite::drawFrame(bool force)
{
    if (GxG::renderTile || force || dirty)
    {
        dirty = true;
        calcFrame(GxG::renderTile);
    }
}

bool GxSprite::set_useFramePixels(bool value)
{
    // Blit mode can't draw without painted pixels, so the request is ignored and the answer is
    // true.
    if (!GxG::renderTile)
    {
        useFramePixels = true;
        return true;
    }
    if (value != useFramePixels)
    {
        useFramePixels = value;
        // Restores _frame from the source frame, which is what undoes the painted version when the
        // option is switched off. When switching on, the flag is already stored, as
        // updateFramePixels reads it.
        set_frame(frame);
        if (value)
            updateFramePixels();
    }
    return value;
}

std::shared_ptr<kit::BitmapData> GxSprite::get_pixels() const
{
    return graphic ? graphic->bitmap : nullptr;
}

std::shared_ptr<kit::BitmapData> GxSprite::set_pixels(std::shared_ptr<kit::BitmapData> pixelsValue)
{
    if (!pixelsValue)
        return pixelsValue;
    // A bitmap the cache already knows reuses its graphic instead of being added again under a
    // second key.
    const std::optional<std::string> key = GxG::bitmap->findKeyForBitmap(pixelsValue.get());
    if (!key)
        set_graphic(GxG::bitmap->add(pixelsValue, false, GxG::bitmap->getUniqueKey()));
    else
        set_graphic(GxG::bitmap->get(*key));
    if (graphic)
        set_frames(graphic->get_imageFrame());
    return pixelsValue;
}

// Draws the brush into the bitmap of this sprite's graphic, not into framePixels, so others using
// the same graphic change too. The current frame's corner is added to the position: with the frame
// at x 32 in its sheet, stampX 5 writes at 37. Throws if either side has no pixels.
void GxSprite::stamp(GxSprite& brush, std::int32_t stampX, std::int32_t stampY)
{
    brush.drawFrame();
    if (!graphic || !brush.graphic || !graphic->bitmap || !brush.framePixels)
        throw core::Error("Cannot stamp to or from a GxSprite with no graphics.");
    const kit::BitmapData& source = *brush.framePixels;
    const double frameX = frame && frame->frame ? frame->frame->x : 0;
    const double frameY = frame && frame->frame ? frame->frame->y : 0;
    if (isSimpleRenderBlit())
    {
        _flashPoint.x = stampX + frameX;
        _flashPoint.y = stampY + frameY;
        _flashRect2.width = source.get_width();
        _flashRect2.height = source.get_height();
        graphic->bitmap->copyPixels(source, _flashRect2, _flashPoint, nullptr, nullptr, true);
        // _flashRect2 was borrowed for the brush's size and goes back to covering the whole
        // graphic.
        _flashRect2.width = graphic->bitmap->get_width();
        _flashRect2.height = graphic->bitmap->get_height();
    }
    else
    {
        // Same order as in drawComplex, so the brush scales and turns around its own origin.
        _matrix.identity();
        _matrix.translate(-brush.origin->x, -brush.origin->y);
        _matrix.scale(brush.scale->x, brush.scale->y);
        if (brush.angle != 0)
            _matrix.rotate(brush.angle * std::numbers::pi / 180);
        _matrix.translate(stampX + frameX + brush.origin->x, stampY + frameY + brush.origin->y);
        graphic->bitmap->draw(source, &_matrix, nullptr, brush.blend.value_or(kit::BlendMode::NORMAL), nullptr,
                              brush.antialiasing);
    }
    // In blit mode this sprite is drawn from framePixels, which were painted before the stamp.
    if (GxG::renderBlit)
    {
        dirty = true;
        calcFrame();
    }
}

// Edits the graphic's bitmap in place, so like stamp it reaches others that use the graphic.
// Without a bitmap the result is empty.
std::optional<std::vector<GxPoint*>> GxSprite::replaceColor(std::uint32_t oldColor, std::uint32_t newColor,
                                                            bool fetchPositions)
{
    if (!graphic || !graphic->bitmap)
        return std::nullopt;
    std::optional<std::vector<GxPoint*>> positions =
        GxBitmapDataUtil::replaceColor(*graphic->bitmap, oldColor, newColor, fetchPositions);
    if (positions)
        dirty = true;
    return positions;
}

bool GxSprite::pixelsOverlapPoint(GxPoint* point, std::int32_t mask, GxCamera* camera)
{
    if (point == nullptr)
        return false;
    if (camera == nullptr)
        camera = GxG::camera.get();
    getScreenPosition(_point, camera)->subtractPoint(offset);
    const double scrollX = camera && camera->scroll ? camera->scroll->x : 0;
    const double scrollY = camera && camera->scroll ? camera->scroll->y : 0;
    // Brings the point into the frame's own pixels: with scroll 20, scroll factor 1 and no offset,
    // a sprite at x 100 is at 80 on screen, and a point at 105 gives 105 - 20 - 80 = 5. Scale and
    // rotation play no part.
    _flashPoint.x = point->x - scrollX - _point->x;
    _flashPoint.y = point->y - scrollY - _point->y;
    // Released once its values are read and before the bounds test, so a miss gives it back as
    // well.
    point->putWeak();
    if (_flashPoint.x < 0 || _flashPoint.x > frameWidth || _flashPoint.y < 0 || _flashPoint.y > frameHeight)
        return false;
    const std::shared_ptr<kit::BitmapData> pixelsNow = updateFramePixels();
    if (!pixelsNow)
        return false;
    // Reads outside the bitmap give 0. The painted pixels already carry the sprite's alpha (its colour
    // transform), so the alpha byte is compared as it is rather than multiplied by alpha a second time.
    const std::uint32_t argb = pixelsNow->getPixel32(core::toInt32(_flashPoint.x), core::toInt32(_flashPoint.y));
    // A mask of 255 asks for full opacity, so a half transparent sprite fails it, while 0 accepts
    // even clear pixels within the frame.
    return static_cast<double>(argb >> 24) >= static_cast<double>(mask);
}

// ---------------------------------------------------------------- loading

GxSprite& GxSprite::loadGraphic(const GxImageSource& graphicSource, bool animated, std::int32_t frameWidthValue,
                                std::int32_t frameHeightValue, bool unique, const std::optional<std::string>& key)
{
    const std::shared_ptr<GxGraphic> loaded = GxG::bitmap ? GxG::bitmap->add(graphicSource, unique, key) : nullptr;
    // A failed load leaves the current picture in place.
    if (!loaded)
        return *this;
    // A size of 0 is worked out from the image. Animated sheets are taken as square cells as tall
    // as the sheet, so 96 by 32 gives 32 by 32 cells. The limit handles tall sheets: 16 by 64
    // gives width 16, then height 16.
    if (frameWidthValue == 0)
    {
        frameWidthValue = animated ? loaded->height : loaded->width;
        frameWidthValue = std::min(frameWidthValue, loaded->width);
    }
    if (frameHeightValue == 0)
    {
        frameHeightValue = animated ? frameWidthValue : loaded->height;
        frameHeightValue = std::min(frameHeightValue, loaded->height);
    }
    if (animated)
        set_frames(GxTileFrames::fromGraphic(loaded, GxPoint::get(frameWidthValue, frameHeightValue)));
    else
        set_frames(loaded->get_imageFrame());
    return *this;
}

GxSprite& GxSprite::makeGraphic(std::int32_t graphicWidth, std::int32_t graphicHeight, std::uint32_t graphicColor,
                                bool unique, std::optional<std::string> key)
{
    const std::shared_ptr<GxGraphic> made =
        GxG::bitmap ? GxG::bitmap->create(graphicWidth, graphicHeight, graphicColor, unique, std::move(key)) : nullptr;
    if (made)
        set_frames(made->get_imageFrame());
    return *this;
}

// Draws the turned copies once into a strip of square cells, so that turning the sprite means
// choosing a cell. A frameIndex of 0 or more first cuts one square out of the source; a negative
// one uses the whole image.
GxSprite& GxSprite::loadRotatedGraphic(const GxImageSource& graphicSource, std::int32_t rotations, std::int32_t frameIndex,
                                       bool antiAliasing, bool autoBuffer, const std::optional<std::string>& key)
{
    const std::shared_ptr<GxGraphic> brushGraphic = GxG::bitmap ? GxG::bitmap->add(graphicSource, false, key) : nullptr;
    if (!brushGraphic || !brushGraphic->bitmap)
        return *this;
    // At least one copy, so the angle step never divides by zero.
    if (rotations < 1)
        rotations = 1;
    std::shared_ptr<kit::BitmapData> brush = brushGraphic->bitmap;
    // The key names what the strip was made from, so a matching one is reused: key "ship", frame
    // 2, 16 rotations and no buffer give "ship:2:16:false".
    std::string rotationKey = brushGraphic->key.value_or("null");
    if (frameIndex >= 0)
    {
        const std::int32_t size = brush->get_height();
        const std::int32_t count = size > 0 ? brush->get_width() / size : 0;
        // An image narrower than it is tall holds no square: the whole image is used.
        if (count > 0)
        {
            // Indexes past the end wrap around: a 96 by 32 image holds 3 squares, so index 4 means
            // square 1.
            if (frameIndex >= count)
                frameIndex = frameIndex % count;
            rotationKey += ':';
            rotationKey += std::to_string(frameIndex);
            auto square = std::make_shared<kit::BitmapData>(size, size, true, 0);
            _flashRect.x = frameIndex * size;
            _flashRect.y = 0;
            _flashRect.width = size;
            _flashRect.height = size;
            square->copyPixels(*brush, _flashRect, _flashPointZero);
            brush = square;
            // The cut borrowed _flashRect, so its frame size is put back.
            resetSize();
        }
    }
    rotationKey += ':';
    rotationKey += std::to_string(rotations);
    rotationKey += autoBuffer ? ":true" : ":false";
    std::shared_ptr<GxGraphic> strip = GxG::bitmap->get(rotationKey);
    if (!strip)
        strip = GxGraphic::fromBitmapData(GxBitmapDataUtil::generateRotations(*brush, rotations, antiAliasing,
                                                                              autoBuffer),
                                          false, rotationKey);
    // A cell is as wide as the longer side, so a 24 by 32 brush gets 32. The buffer raises that to
    // 48, which leaves room for turned corners, as a square's diagonal is about 1.42 times its
    // side.
    std::int32_t cell = std::max(brush->get_width(), brush->get_height());
    if (autoBuffer)
        cell = core::toInt32(cell * 1.5);
    set_frames(GxTileFrames::fromGraphic(strip, GxPoint::get(cell, cell)));
    // set_frames made the hitbox as large as the padded cell. It shrinks back to the brush, and
    // for a 32 pixel brush in a 48 pixel cell the offset becomes 8.
    if (autoBuffer)
    {
        set_width(brush->get_width());
        set_height(brush->get_height());
        centerOffsets();
    }
    // Has to follow set_frames, which resets it to 0. With 16 rotations each step is 22.5 degrees.
    bakedRotationAngle = 360.0 / rotations;
    if (animation)
        animation->createPrerotated();
    return *this;
}

GxSprite& GxSprite::loadRotatedFrame(GxFrame& sourceFrame, std::int32_t rotations, bool antiAliasing, bool autoBuffer)
{
    const std::shared_ptr<GxGraphic> parent = sourceFrame.get_parent();
    std::string key = (parent && parent->key ? *parent->key : std::string("null")) + ":";
    // Without a name the frame's rectangle tells it apart from others cut from the same parent.
    if (sourceFrame.name)
        key += *sourceFrame.name;
    else if (sourceFrame.frame != nullptr)
        key += GxStringUtil::getDebugString(
            {LabelValuePair::weak("x", sourceFrame.frame->x), LabelValuePair::weak("y", sourceFrame.frame->y),
             LabelValuePair::weak("w", sourceFrame.frame->width), LabelValuePair::weak("h", sourceFrame.frame->height)});
    std::shared_ptr<GxGraphic> painted = GxG::bitmap->get(key);
    if (!painted)
        painted = GxGraphic::fromBitmapData(sourceFrame.paint(), false, key);
    // The painted frame is a graphic of its own, so -1 uses it whole instead of cutting a square
    // from it.
    return loadRotatedGraphic(painted, rotations, -1, antiAliasing, autoBuffer);
}

// The order matters: set_frames clears the animations, the baked angle and the clip, so all three
// are copied after it. The clip rectangle is shared with the source sprite, not duplicated.
GxSprite& GxSprite::loadGraphicFromSprite(GxSprite& sprite)
{
    set_frames(sprite.frames);
    bakedRotationAngle = sprite.bakedRotationAngle;
    if (bakedRotationAngle > 0)
    {
        set_width(sprite.get_width());
        set_height(sprite.get_height());
        centerOffsets();
    }
    antialiasing = sprite.antialiasing;
    if (animation && sprite.animation)
        animation->copyFrom(*sprite.animation);
    graphicLoaded();
    set_clipRect(sprite.clipRect);
    return *this;
}

// Carries over only what loadGraphicFromSprite copies; position, scale, angle and colour start at
// their defaults.
std::shared_ptr<GxSprite> GxSprite::clone()
{
    auto copy = std::make_shared<GxSprite>();
    copy->loadGraphicFromSprite(*this);
    return copy;
}

GxSprite& GxSprite::setFrames(std::shared_ptr<GxFramesCollection> newFrames, bool saveAnimations)
{
    if (!saveAnimations || !animation)
    {
        set_frames(std::move(newFrames));
        return *this;
    }
    // set_frames destroys the animations it finds, so they are moved out first and the playing
    // state is read beforehand. The animations are put back after the new frames are in place, and
    // the current one resumes at the same frame and in the same direction.
    auto animations = std::move(animation->_animations);
    const std::int32_t index = animation->frameIndex;
    const std::shared_ptr<GxAnimation> current = animation->get_curAnim();
    const std::optional<std::string> name = current ? std::optional<std::string>(current->name) : std::nullopt;
    const bool reversed = current && current->reversed;
    const std::int32_t curFrame = current ? current->curFrame : 0;
    // A moved-from container has no guaranteed content, so it is emptied explicitly.
    animation->_animations.clear();
    set_frames(newFrames);
    // set_frames chose the first frame; this returns to the earlier index. If the new collection
    // yields null for it, set_frame falls back to the first frame.
    set_frame(newFrames ? newFrames->getByIndex(index) : nullptr);
    animation->_animations = std::move(animations);
    if (name)
        animation->play(*name, false, reversed, curFrame);
    return *this;
}

// ---------------------------------------------------------------- properties by name

std::optional<double> GxSprite::getNumericProperty(std::string_view name)
{
    if (name == "alpha")
        return alpha;
    if (name == "color")
        return static_cast<double>(color);
    if (name == "facing")
        return facing;
    return GxObject::getNumericProperty(name);
}

// Goes through the setters, so writes by name clamp alpha, apply facing flips and mark the sprite
// dirty just as direct calls do. For other names the result is whatever GxObject answers.
bool GxSprite::setNumericProperty(std::string_view name, double value)
{
    // Written values are doubles; a colour takes the value's 32 bits, a facing its integer part.
    if (name == "alpha")
        set_alpha(value);
    else if (name == "color")
        set_color(static_cast<std::uint32_t>(core::toInt32(value)));
    else if (name == "facing")
        set_facing(core::toInt32(value));
    else
        return GxObject::setNumericProperty(name, value);
    return true;
}

const core::ClassInfo& GxSprite::CLASS_INFO()
{
    // Built on the first call and kept from then on. Asking the base for its info through a call
    // means it exists by then, whatever order the files are initialised in.
    static const core::ClassInfo info = core::makeClassInfo<GxSprite>("gx.GxSprite", &GxObject::CLASS_INFO());
    return info;
}
