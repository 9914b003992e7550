/*
 * Implements a camera that scrolls after a target within bounds, gathers quads and triangles into
 * batches, and lays flash, fade and shake over the picture. Three nested sprites carry the output:
 * flashSprite holds _scrollRect, which holds canvas. update moves the scroll and advances the
 * effects; the draw methods append to a linked stack that render walks in order, and
 * clearDrawStack hands the batches to storage lists for reuse. destroy nulls the sprites and gives
 * the pooled points back, which is why methods such as render and updateScroll test their pointers
 * first.
 */
#include "gx/GxCamera.h"

#include "gx/GxG.h"
#include "gx/GxObject.h"
#include "gx/GxSprite.h"
#include "gx/graphics/GxGraphic.h"
#include "gx/graphics/frames/GxFrame.h"
#include "gx/graphics/tile/GxDrawTilesItem.h"
#include "gx/graphics/tile/GxDrawTrianglesItem.h"
#include "gx/math/GxPoint.h"
#include "gx/math/GxRandom.h"
#include "gx/math/GxRect.h"
#include "gx/system/frontEnds/CameraFrontEnd.h"
#include "gx/system/scaleModes/BaseScaleMode.h"
#include "gx/util/GxColorTransformUtil.h"
#include "gx/util/GxDestroyUtil.h"

#include "kit/Graphics.h"
#include "kit/Sprite.h"

#include "core/Number.h"

#include <algorithm>

std::shared_ptr<GxCameraList> GxCamera::defaultCameras = std::make_shared<GxCameraList>();

namespace
{
// Stays 1 until a scale mode with a scale exists, so a camera built earlier is laid out unscaled.
double scaleFactorX()
{
    return GxG::scaleMode && GxG::scaleMode->scale ? GxG::scaleMode->scale->x : 1.0;
}

double scaleFactorY()
{
    return GxG::scaleMode && GxG::scaleMode->scale ? GxG::scaleMode->scale->y : 1.0;
}

bool hasRGBMultipliers(const kit::ColorTransform* t)
{
    return t != nullptr && GxColorTransformUtil::hasRGBMultipliers(*t);
}

bool hasRGBAOffsets(const kit::ColorTransform* t)
{
    return t != nullptr && GxColorTransformUtil::hasRGBAOffsets(*t);
}

// A quad at alpha 0 leaves every pixel as it was in every blend mode (its premultiplied colour is 0), unless
// offsets or a shader of its own can light it.
bool drawsNothing(const kit::ColorTransform* t, const void* shader)
{
    return t != nullptr && t->alphaMultiplier <= 0 && shader == nullptr && !hasRGBAOffsets(t);
}

// 60 / the update rate: the easing factor that means "no easing".
double maxFollowLerp()
{
    // Gives 1 at 60 updates a second and 0.5 at 120. A rate of 0 or less gives 1 and avoids the
    // division.
    return GxG::updateFramerate > 0 ? 60.0 / GxG::updateFramerate : 1.0;
}
} // namespace

GxCamera::GxCamera(std::int32_t cameraX, std::int32_t cameraY, std::int32_t cameraWidth, std::int32_t cameraHeight,
                   double cameraZoom)
    : targetOffset(GxPoint::get()), followLerp(maxFollowLerp()), scroll(GxPoint::get()),
      flashSprite(std::make_shared<kit::Sprite>()), followLead(GxPoint::get()), _flashOffset(GxPoint::get()),
      _scrollTarget(GxPoint::get()), _point(GxPoint::get()), _scrollRect(std::make_shared<kit::Sprite>()),
      _bounds(GxRect::get())
{
    // These setters already run the layout methods, but canvas does not exist yet and the zoom is
    // not set, so the layout is repeated at the end of the constructor.
    set_x(cameraX);
    set_y(cameraY);
    set_width(cameraWidth > 0 ? cameraWidth : GxG::width);
    set_height(cameraHeight > 0 ? cameraHeight : GxG::height);
    flashSprite->addChild(_scrollRect);
    // updateScrollRect only adjusts a rectangle that is already there and returns otherwise, so an
    // empty one is put in place first.
    _scrollRect->set_scrollRect(kit::Rectangle{});
    pixelPerfectRender = GxG::renderBlit;
    canvas = std::make_shared<kit::Sprite>();
    _scrollRect->addChild(canvas);
    set_color(0xFFFFFFFF);
    zoom = cameraZoom == 0 ? defaultZoom : cameraZoom;
    setScale(zoom, zoom);
    // setScale has just laid everything out with the earlier initialZoom, hence the four calls
    // below. This value fixes the size of the view on screen; later zooms scale the canvas inside
    // that view.
    initialZoom = zoom;
    updateScrollRect();
    updateFlashOffset();
    updateFlashSpritePosition();
    updateInternalSpritePositions();
    bgColor = GxG::cameras ? GxG::cameras->get_bgColor() : 0xFF000000;
}

GxCamera::~GxCamera()
{
    // A camera dropped without destroy() still gives its batches and points back.
    if (_headOfDrawStack != nullptr)
        clearDrawStack();
    releasePoints();
}

// Runs from destroy and again from the destructor. The members take put's result, so no pointer to
// a released object stays behind for the null tests elsewhere to miss.
void GxCamera::releasePoints()
{
    scroll = GxDestroyUtil::put(scroll);
    targetOffset = GxDestroyUtil::put(targetOffset);
    followLead = GxDestroyUtil::put(followLead);
    _flashOffset = GxDestroyUtil::put(_flashOffset);
    _scrollTarget = GxDestroyUtil::put(_scrollTarget);
    _point = GxDestroyUtil::put(_point);
    _lastTargetPosition = GxDestroyUtil::put(_lastTargetPosition);
    deadzone = GxDestroyUtil::put(deadzone);
    _bounds = GxDestroyUtil::put(_bounds);
}

void GxCamera::destroy()
{
    // A repeated destroy runs only the base part, since the sprites are already gone and the
    // points given back.
    if (_destroyed)
    {
        GxBasic::destroy();
        return;
    }
    _destroyed = true;
    if (flashSprite && _scrollRect && _scrollRect->get_parent() == flashSprite.get())
        flashSprite->removeChild(_scrollRect);
    if (_scrollRect && canvas && canvas->get_parent() == _scrollRect.get())
        _scrollRect->removeChild(canvas);
    if (canvas)
        while (canvas->get_numChildren() > 0)
            canvas->removeChildAt(0);
    canvas = nullptr;
    if (_headOfDrawStack != nullptr)
        clearDrawStack();
    // Every pooled point and rectangle goes back, so a reset at each state switch does not drain the pools.
    releasePoints();
    target.reset();
    flashSprite = nullptr;
    _scrollRect = nullptr;
    _fxFlashComplete = nullptr;
    _fxFadeComplete = nullptr;
    _fxShakeComplete = nullptr;
    GxBasic::destroy();
}

void GxCamera::update(double elapsed)
{
    if (_destroyed)
        return;
    if (!target.expired())
        updateFollow();
    // Comes after following, so that the bounds have the last word on this step's scroll.
    updateScroll();
    updateFlash(elapsed);
    updateFade(elapsed);
    // A flash or fade callback that ran just now may have destroyed this camera and cleared the
    // sprite.
    if (flashSprite)
    {
        // Both branches are lvalues, so no list is copied per frame.
        static const FilterList noFilters;
        flashSprite->set_filters(filtersEnabled && _filters ? *_filters : noFilters);
    }
    // Puts the sprite back at its resting place before updateShake adds a random offset. Without
    // this the offsets of successive steps would pile up, and the last one would remain after the
    // shake.
    updateFlashSpritePosition();
    updateShake(elapsed);
}

bool GxCamera::set_visible(bool value)
{
    if (flashSprite)
        flashSprite->set_visible(value);
    return GxBasic::set_visible(value);
}

// ---------------------------------------------------------------- placement

double GxCamera::set_x(double value)
{
    x = value;
    updateFlashSpritePosition();
    return value;
}

double GxCamera::set_y(double value)
{
    y = value;
    updateFlashSpritePosition();
    return value;
}

std::int32_t GxCamera::set_width(std::int32_t value)
{
    resizeSide(width, value);
    return value;
}

std::int32_t GxCamera::set_height(std::int32_t value)
{
    resizeSide(height, value);
    return value;
}

void GxCamera::resizeSide(std::int32_t& side, std::int32_t value)
{
    // Zero, negative and unchanged sizes are dropped without a layout or a cameraResized dispatch.
    // set_width and set_height still return the value they were given, so read the member to learn
    // the real size.
    if (value <= 0 || value == side)
        return;
    side = value;
    updateFlashOffset();
    updateScrollRect();
    updateInternalSpritePositions();
    if (GxG::cameras)
        GxG::cameras->cameraResized.dispatch(this);
}

double GxCamera::set_zoom(double value)
{
    // Zero selects defaultZoom. updateScroll divides by a ratio made from zoom, so a zoom of 0
    // must not get through.
    zoom = value == 0 ? defaultZoom : value;
    setScale(zoom, zoom);
    return zoom;
}

double GxCamera::set_alpha(double value)
{
    alpha = std::clamp(value, 0.0, 1.0);
    // A destroyed camera has no canvas left to write to.
    if (canvas)
        canvas->set_alpha(value);
    return value;
}

double GxCamera::set_angle(double value)
{
    angle = value;
    if (flashSprite)
        flashSprite->set_rotation(value);
    return value;
}

std::uint32_t GxCamera::set_color(std::uint32_t value)
{
    color = value;
    if (canvas)
    {
        // Starts from the present transform, so its alpha and offsets survive the new tint. Only
        // the low three bytes are used: 0xFF8000 gives the multipliers 1, about 0.502 and 0.
        kit::ColorTransform transform = canvas->get_transform().get_colorTransform();
        transform.redMultiplier = static_cast<double>((value >> 16) & 0xFF) / 255.0;
        transform.greenMultiplier = static_cast<double>((value >> 8) & 0xFF) / 255.0;
        transform.blueMultiplier = static_cast<double>(value & 0xFF) / 255.0;
        canvas->get_transform().set_colorTransform(transform);
    }
    return value;
}

bool GxCamera::set_antialiasing(bool value)
{
    antialiasing = value;
    return value;
}

void GxCamera::setSize(std::int32_t newWidth, std::int32_t newHeight)
{
    set_width(newWidth);
    set_height(newHeight);
}

void GxCamera::setPosition(double newX, double newY)
{
    set_x(newX);
    set_y(newY);
}

// Leaves zoom as it is; set_zoom changes both. updateScroll and updateShake go by zoom, so a scale
// set here alone does not affect them.
void GxCamera::setScale(double newScaleX, double newScaleY)
{
    scaleX = newScaleX;
    scaleY = newScaleY;
    totalScaleX = scaleX * scaleFactorX();
    totalScaleY = scaleY * scaleFactorY();
    updateFlashSpritePosition();
    updateScrollRect();
    updateInternalSpritePositions();
}

void GxCamera::onResize()
{
    if (_destroyed)
        return;
    // The offset depends on the scale mode's factors and must be renewed first, because setScale
    // then positions flashSprite with it.
    updateFlashOffset();
    setScale(scaleX, scaleY);
}

void GxCamera::updateFlashSpritePosition()
{
    if (!flashSprite || _flashOffset == nullptr)
        return;
    flashSprite->set_x(x * scaleFactorX() + _flashOffset->x);
    flashSprite->set_y(y * scaleFactorY() + _flashOffset->y);
}

// The offset moves flashSprite to the middle of the view and updateScrollRect shifts its child
// back by the same half, so set_angle turns the view about its centre. With width 640 and factors
// of 1 the offset is 320 and the child sits at -320, which leaves the left edge at x.
void GxCamera::updateFlashOffset()
{
    if (_flashOffset == nullptr)
        return;
    _flashOffset->set_x(width * 0.5 * scaleFactorX() * initialZoom);
    _flashOffset->set_y(height * 0.5 * scaleFactorY() * initialZoom);
}

void GxCamera::updateScrollRect()
{
    // Without a rectangle there is nothing to clip with, which is the case early in the
    // constructor and after destroy.
    if (!_scrollRect || !_scrollRect->get_scrollRect())
        return;
    kit::Rectangle rect = *_scrollRect->get_scrollRect();
    rect.x = 0;
    rect.y = 0;
    rect.width = width * initialZoom * scaleFactorX();
    rect.height = height * initialZoom * scaleFactorY();
    _scrollRect->set_scrollRect(rect);
    _scrollRect->set_x(-0.5 * rect.width);
    _scrollRect->set_y(-0.5 * rect.height);
}

void GxCamera::updateInternalSpritePositions()
{
    if (!canvas)
        return;
    // Shifts the canvas so that zooming keeps the middle of the view in place. With width 640,
    // initialZoom 1, scaleX 2 and a factor of 1 the shift is -320: canvas point 320 is drawn at
    // 320 * 2 - 320 = 320.
    canvas->set_x(-0.5 * width * (scaleX - initialZoom) * scaleFactorX());
    canvas->set_y(-0.5 * height * (scaleY - initialZoom) * scaleFactorY());
    canvas->set_scaleX(totalScaleX);
    canvas->set_scaleY(totalScaleY);
}

// ---------------------------------------------------------------- scroll bounds

void GxCamera::setScrollBounds(std::optional<double> minX, std::optional<double> maxX, std::optional<double> minY,
                               std::optional<double> maxY)
{
    // A side without a value is unbounded. The new bounds apply at once through updateScroll and
    // not only at the next update.
    minScrollX = minX;
    maxScrollX = maxX;
    minScrollY = minY;
    maxScrollY = maxY;
    updateScroll();
}

void GxCamera::setScrollBoundsRect(double boundsX, double boundsY, double boundsWidth, double boundsHeight,
                                   bool updateWorld)
{
    if (updateWorld && GxG::worldBounds != nullptr)
        GxG::worldBounds->set(boundsX, boundsY, boundsWidth, boundsHeight);
    setScrollBounds(boundsX, boundsX + boundsWidth, boundsY, boundsY + boundsHeight);
}

void GxCamera::updateScroll()
{
    if (scroll == nullptr)
        return;
    // Before the game exists there is no initial zoom; 1 keeps the bounds as given.
    const double ratio = zoom / (GxG::initialZoom != 0 ? GxG::initialZoom : 1.0);
    // Widens the bounds by the strip that zooming in hides on each side. With ratio 2 and size 640
    // only the middle 320 show, so a low bound of 0 lets the scroll go down to -160, where the
    // visible part starts at exactly 0. A high bound of 1000 becomes 1160 and stops the scroll at
    // 520, with the visible part ending at 520 + 160 + 320 = 1000.
    auto bound = [ratio](double value, std::optional<double> low, std::optional<double> high, double size) {
        if (low)
        {
            const double lower = *low + size * (ratio - 1) / (-2 * ratio);
            if (value < lower)
                value = lower;
        }
        // Tested second, so the high bound wins when the bounds lie closer together than the view
        // is wide.
        if (high)
        {
            const double upper = *high + size * (ratio - 1) / (2 * ratio);
            if (value > upper - size)
                value = upper - size;
        }
        return value;
    };
    scroll->set_x(bound(scroll->x, minScrollX, maxScrollX, width));
    scroll->set_y(bound(scroll->y, minScrollY, maxScrollY, height));
}

// Takes over the bounds, the target and, while that target lives, the dead zone. The scroll
// position is not copied, though the new bounds may move it; style, followLerp and followLead stay
// as they are.
GxCamera& GxCamera::copyFrom(GxCamera& camera)
{
    setScrollBounds(camera.minScrollX, camera.maxScrollX, camera.minScrollY, camera.maxScrollY);
    target = camera.target;
    if (!target.expired())
    {
        if (camera.deadzone == nullptr)
            deadzone = GxDestroyUtil::put(deadzone);
        else
        {
            if (deadzone == nullptr)
                deadzone = GxRect::get();
            // The numbers are copied into a rectangle of this camera's own. A shared one would be
            // given back to the pool twice, once by each camera.
            const GxRect& other = *camera.deadzone;
            deadzone->set(other.x, other.y, other.width, other.height);
        }
    }
    return *this;
}

void GxCamera::setFilters(std::optional<FilterList> filters)
{
    // Only stored here; the next update hands it to flashSprite. No list and a false
    // filtersEnabled both result in an empty one.
    _filters = std::move(filters);
}

// ---------------------------------------------------------------- following

double GxCamera::set_followLerp(double value)
{
    // The upper end stands for no easing, and updateFollow then goes to the wanted scroll in one
    // step.
    followLerp = std::clamp(value, 0.0, maxFollowLerp());
    return followLerp;
}

void GxCamera::follow(const std::shared_ptr<GxObject>& followTarget, std::optional<GxCameraFollowStyle> followStyle,
                      std::optional<double> lerp)
{
    const GxCameraFollowStyle chosen = followStyle.value_or(GxCameraFollowStyle::LOCKON);
    style = chosen;
    target = followTarget;
    set_followLerp(lerp.value_or(maxFollowLerp()));
    // Forgets where the previous target was. Otherwise the follow lead would take the distance
    // between the two targets for movement.
    _lastTargetPosition = GxDestroyUtil::put(_lastTargetPosition);
    // The old dead zone goes back to its pool rather than being dropped.
    deadzone = GxDestroyUtil::put(deadzone);
    const double w = width;
    const double h = height;
    switch (chosen)
    {
    case GxCameraFollowStyle::LOCKON: {
        const double tw = followTarget ? followTarget->get_width() : 0;
        const double th = followTarget ? followTarget->get_height() : 0;
        // The zone is as large as the target, so each move of the target moves the wanted scroll.
        // It sits a quarter of the target's height above the centre: a 32 by 32 target in a 640 by
        // 480 view gives x 304 and y -8 + 224 = 216. The size is taken now, and later changes to
        // the target's size do not alter the zone.
        deadzone = GxRect::get((w - tw) * 0.5, -0.25 * th + (h - th) * 0.5, tw, th);
        break;
    }
    case GxCameraFollowStyle::PLATFORMER: {
        // An eighth of the width and a third of the height, raised by a quarter of its own height:
        // 640 by 480 gives an 80 by 160 zone at 280, 120.
        const double zw = w / 8;
        const double zh = h / 3;
        deadzone = GxRect::get((w - zw) * 0.5, -0.25 * zh + (h - zh) * 0.5, zw, zh);
        break;
    }
    case GxCameraFollowStyle::TOPDOWN: {
        // A centred square with a quarter of the longer side: 640 by 480 gives 160 by 160 at 240,
        // 160. The tight style takes an eighth, 80 by 80 at 280, 200.
        const double side = std::max(w, h) / 4;
        deadzone = GxRect::get((w - side) * 0.5, (h - side) * 0.5, side, side);
        break;
    }
    case GxCameraFollowStyle::TOPDOWN_TIGHT: {
        const double side = std::max(w, h) / 8;
        deadzone = GxRect::get((w - side) * 0.5, (h - side) * 0.5, side, side);
        break;
    }
    case GxCameraFollowStyle::SCREEN_BY_SCREEN:
        // updateFollow pages by whole views for this style and does not read these numbers, but
        // the zone must exist, since a null one selects plain centring.
        deadzone = GxRect::get(0, 0, w, h);
        break;
    case GxCameraFollowStyle::NO_DEAD_ZONE:
        break;
    }
}

// Works out the wanted position in _scrollTarget first and then moves scroll to it, at once or
// eased. Keeping the two apart lets the dead zone and lead work on the goal while scroll lags
// behind it.
void GxCamera::updateFollow()
{
    const std::shared_ptr<GxObject> followed = target.lock();
    if (!followed || scroll == nullptr)
        return;
    // Without a dead zone the target's midpoint plus targetOffset is centred directly, with no
    // easing and no lead.
    if (deadzone == nullptr)
    {
        followed->getMidpoint(_point);
        _point->addPoint(targetOffset);
        focusOn(_point);
        return;
    }
    const double targetX = followed->x + targetOffset->x;
    const double targetY = followed->y + targetOffset->y;
    if (style == GxCameraFollowStyle::SCREEN_BY_SCREEN)
    {
        // Moves the goal by one whole view: with scroll at 0 and width 640, a target at x 640 adds
        // 640. Each axis moves by one view at most per call.
        if (targetX >= scroll->x + width)
            _scrollTarget->set_x(_scrollTarget->x + width);
        else if (targetX < scroll->x)
            _scrollTarget->set_x(_scrollTarget->x - width);
        if (targetY >= scroll->y + height)
            _scrollTarget->set_y(_scrollTarget->y + height);
        else if (targetY < scroll->y)
            _scrollTarget->set_y(_scrollTarget->y - height);
    }
    else
    {
        // Changes the goal only as far as needed to keep the target inside the zone. For a zone at
        // x 280 of width 80 and a target at x 500 of width 32, the goal may be at most 500 - 280 =
        // 220 and at least 532 - 360 = 172; anything between stays as it is. A target wider than
        // the zone ends up aligned with its right edge, since that test comes second.
        double edge = targetX - deadzone->x;
        if (_scrollTarget->x > edge)
            _scrollTarget->set_x(edge);
        edge = targetX + followed->get_width() - deadzone->x - deadzone->width;
        if (_scrollTarget->x < edge)
            _scrollTarget->set_x(edge);
        edge = targetY - deadzone->y;
        if (_scrollTarget->y > edge)
            _scrollTarget->set_y(edge);
        edge = targetY + followed->get_height() - deadzone->y - deadzone->height;
        if (_scrollTarget->y < edge)
            _scrollTarget->set_y(edge);
    }
    // Lead applies to sprites only: the goal runs ahead by the movement since the last call times
    // followLead, so a move of 3 with a lead of 2 adds 6. The first call after follow records the
    // position and adds nothing.
    if (dynamic_cast<GxSprite*>(followed.get()) != nullptr)
    {
        if (_lastTargetPosition == nullptr)
            _lastTargetPosition = GxPoint::get(followed->x, followed->y);
        _scrollTarget->set_x(_scrollTarget->x + (followed->x - _lastTargetPosition->x) * followLead->x);
        _scrollTarget->set_y(_scrollTarget->y + (followed->y - _lastTargetPosition->y) * followLead->y);
        _lastTargetPosition->set(followed->x, followed->y);
    }
    if (followLerp >= maxFollowLerp())
    {
        scroll->set_x(_scrollTarget->x);
        scroll->set_y(_scrollTarget->y);
    }
    else
    {
        // Covers a fixed share of the remaining distance: at 60 updates and a lerp of 0.1, a goal
        // 100 away brings scroll 10 closer. The limit in set_followLerp keeps the share from
        // exceeding 1, so scroll does not overshoot.
        scroll->set_x(GxG::updateFramerate * (followLerp * (_scrollTarget->x - scroll->x)) / 60 + scroll->x);
        scroll->set_y(GxG::updateFramerate * (followLerp * (_scrollTarget->y - scroll->y)) / 60 + scroll->y);
    }
}

void GxCamera::snapToTarget()
{
    updateFollow();
    scroll->set_x(_scrollTarget->x);
    scroll->set_y(_scrollTarget->y);
}

void GxCamera::focusOn(GxPoint* point)
{
    if (point == nullptr || scroll == nullptr)
        return;
    // Half the unzoomed size is enough, because the canvas zooms about the middle of the view.
    scroll->set(point->x - width * 0.5, point->y - height * 0.5);
    point->putWeak();
}

// ---------------------------------------------------------------- draw stack

void GxCamera::linkItem(GxDrawBaseItem* item)
{
    // next links the batches of both kinds in drawing order, while nextTyped links those of one
    // kind with the newest first. render follows the first, clearDrawStack the second.
    if (_headOfDrawStack == nullptr)
        _headOfDrawStack = item;
    if (_currentDrawItem != nullptr)
        _currentDrawItem->next = item;
    _currentDrawItem = item;
}

// Only the newest item of the stack may grow, because adding to an older batch would draw the quad
// beneath what came after it. When that item holds tiles it is also _headTiles. The batch at
// _restingEnd is closed, so that the marked part stays as it was.
bool GxCamera::extendsQuadBatch(bool colored, bool hasColorOffsets, std::int32_t blendInt, bool smooth,
                                const void* shader) const
{
    return _currentDrawItem != nullptr && _currentDrawItem != _restingEnd &&
           _currentDrawItem->type == GxDrawItemType::TILES && _headTiles->colored == colored &&
           _headTiles->hasColorOffsets == hasColorOffsets && _headTiles->blending == blendInt &&
           _headTiles->antialiasing == smooth && _headTiles->shader == shader;
}

// Two owner_before tests that are both false mean a common owner. The null test is needed as well,
// since empty pointers also compare as having the same owner.
GxDrawTilesItem* GxCamera::quadBatchFor(const GxFrame& frame, const kit::ColorTransform* transform,
                                        std::optional<kit::BlendMode> blend, bool smooth, const void* shader)
{
    const bool colored = hasRGBMultipliers(transform), offsets = hasRGBAOffsets(transform);
    // The newest batch holds its graphic, so sharing the frame's owner means the same graphic; checked
    // without locking the frame's weak reference, once per quad.
    if (extendsQuadBatch(colored, offsets, GxDrawBaseItem::blendToInt(blend), smooth, shader) &&
        _headTiles->graphics != nullptr && !_headTiles->graphics.owner_before(frame.parent) &&
        !frame.parent.owner_before(_headTiles->graphics))
        return _headTiles;
    return startQuadBatch(frame.get_parent(), colored, offsets, blend, smooth, shader);
}

GxDrawTilesItem* GxCamera::startQuadBatch(const std::shared_ptr<GxGraphic>& graphic, bool colored,
                                          bool hasColorOffsets, std::optional<kit::BlendMode> blend, bool smooth,
                                          const void* shader)
{
    const std::int32_t blendInt = GxDrawBaseItem::blendToInt(blend);
    // Repeats the test with the graphic itself, so a call that does not come through quadBatchFor
    // can still join the current batch.
    if (extendsQuadBatch(colored, hasColorOffsets, blendInt, smooth, shader) && _headTiles->graphics == graphic)
        return _headTiles;
    GxDrawTilesItem* item = nullptr;
    // Reuses a stored batch before allocating one. The storage list is linked through nextTyped
    // too, so its head must move on before the item is reset and joins the list in use.
    if (_storageTilesHead != nullptr)
    {
        item = _storageTilesHead;
        _storageTilesHead = item->nextTyped;
        item->reset();
    }
    else
        item = new GxDrawTilesItem();
    item->graphics = graphic;
    item->antialiasing = smooth;
    item->colored = colored;
    item->hasColorOffsets = hasColorOffsets;
    item->blending = blendInt;
    item->shader = shader;
    item->nextTyped = _headTiles;
    _headTiles = item;
    linkItem(item);
    return item;
}

GxDrawTrianglesItem* GxCamera::startTrianglesBatch(const std::shared_ptr<GxGraphic>& graphic, bool smoothing,
                                                   bool isColored, std::optional<kit::BlendMode> blend)
{
    const std::int32_t blendInt = GxDrawBaseItem::blendToInt(blend);
    // As with quads, only the newest item is a candidate, and the one that ends the resting part
    // is closed.
    if (_currentDrawItem != nullptr && _currentDrawItem != _restingEnd &&
        _currentDrawItem->type == GxDrawItemType::TRIANGLES && _headTriangles->graphics == graphic &&
        _headTriangles->antialiasing == smoothing && _headTriangles->colored == isColored &&
        _headTriangles->blending == blendInt)
        return _headTriangles;
    return getNewDrawTrianglesItem(graphic, smoothing, isColored, blend);
}

// Begins a new batch even when the current one would match; startTrianglesBatch is the way to
// share one.
GxDrawTrianglesItem* GxCamera::getNewDrawTrianglesItem(const std::shared_ptr<GxGraphic>& graphic, bool smoothing,
                                                       bool isColored, std::optional<kit::BlendMode> blend)
{
    GxDrawTrianglesItem* item = nullptr;
    if (_storageTrianglesHead != nullptr)
    {
        item = _storageTrianglesHead;
        _storageTrianglesHead = item->nextTyped;
        item->reset();
    }
    else
        item = new GxDrawTrianglesItem();
    item->graphics = graphic;
    item->antialiasing = smoothing;
    item->colored = isColored;
    item->blending = GxDrawBaseItem::blendToInt(blend);
    item->nextTyped = _headTriangles;
    _headTriangles = item;
    linkItem(item);
    return item;
}

void GxCamera::drawPixels(const GxFrame* frame, const kit::BitmapData*, const kit::Matrix& matrix,
                          const kit::ColorTransform* transform, std::optional<kit::BlendMode> blend, bool smoothing,
                          const void* shader)
{
    if (_destroyed || frame == nullptr || drawsNothing(transform, shader))
        return;
    // The bitmap argument is not used, as the batch takes its graphic from the frame.
    quadBatchFor(*frame, transform, blend, smoothing, shader)->addQuad(*frame, matrix, transform);
}

void GxCamera::copyPixels(const GxFrame* frame, const kit::BitmapData*, const kit::Rectangle*,
                          const kit::Point& destPoint, const kit::ColorTransform* transform,
                          std::optional<kit::BlendMode> blend, bool smoothing, const void* shader)
{
    if (_destroyed || frame == nullptr || drawsNothing(transform, shader))
        return;
    // With only a destination point given, the matrix is a plain shift. The frame's offset is
    // added here, and the source bitmap and rectangle are not used.
    _helperMatrix.identity();
    _helperMatrix.translate(destPoint.x + (frame->offset ? frame->offset->x : 0),
                            destPoint.y + (frame->offset ? frame->offset->y : 0));
    quadBatchFor(*frame, transform, blend, smoothing, shader)->addQuad(*frame, _helperMatrix, transform);
}

void GxCamera::drawTriangles(const std::shared_ptr<GxGraphic>& graphic, std::span<const double> vertices,
                             std::span<const std::int32_t> indices, std::span<const double> uvtData,
                             std::span<const std::int32_t> colors, GxPoint* position,
                             std::optional<kit::BlendMode> blend, bool, bool smoothing)
{
    if (_destroyed || !graphic)
        return;
    // The view in its own coordinates, starting at 0, 0 whatever the scroll is. _bounds is scratch
    // space that is set again for each call.
    _bounds->set(0, 0, width, height);
    const bool isColored = !colors.empty();
    GxDrawTrianglesItem* batch = startTrianglesBatch(graphic, smoothing, isColored, blend);
    batch->addTriangles(vertices, indices, uvtData, colors, position, _bounds);
}

// Moves the batches in use to the storage lists without freeing them. following is read first,
// because nextTyped is overwritten when the batch enters storage. The markers are cleared as well,
// since they would otherwise point at batches that may return in another role.
void GxCamera::clearDrawStack()
{
    GxDrawTilesItem* tiles = _headTiles;
    while (tiles != nullptr)
    {
        GxDrawTilesItem* following = tiles->nextTyped;
        tiles->reset();
        tiles->nextTyped = _storageTilesHead;
        _storageTilesHead = tiles;
        tiles = following;
    }
    GxDrawTrianglesItem* triangles = _headTriangles;
    while (triangles != nullptr)
    {
        GxDrawTrianglesItem* following = triangles->nextTyped;
        triangles->reset();
        triangles->nextTyped = _storageTrianglesHead;
        _storageTrianglesHead = triangles;
        triangles = following;
    }
    _headTriangles = nullptr;
    _headTiles = nullptr;
    _headOfDrawStack = nullptr;
    _currentDrawItem = nullptr;
    _restingEnd = nullptr;
}

// Declares what has been drawn so far to be the resting part. Later draws start a new batch
// instead of extending its last one, and render passes the mark on to the canvas graphics.
void GxCamera::markResting()
{
    // Nothing drawn yet: nothing worth keeping.
    if (!_destroyed && _currentDrawItem != nullptr)
        _restingEnd = _currentDrawItem;
}

void GxCamera::render()
{
    if (!canvas)
        return;
    for (GxDrawBaseItem* item = _headOfDrawStack; item != nullptr; item = item->next)
    {
        item->render(*this);
        // Set after the item has rendered, so that the marked part includes it.
        if (item == _restingEnd)
            canvas->get_graphics().markRestingEnd();
    }
}

// ---------------------------------------------------------------- effects

void GxCamera::flash(std::uint32_t flashColor, double duration, Callback onComplete, bool force)
{
    // A flash still under way is kept unless force is set, and the new callback is then dropped
    // with the rest of the request.
    if (!force && _fxFlashAlpha > 0)
        return;
    _fxFlashColor = flashColor;
    // updateFlash divides by the duration, so zero and negative values become a tiny positive one
    // that ends the flash at the next ordinary step.
    _fxFlashDuration = duration > 0 ? duration : 0.000001;
    _fxFlashComplete = std::move(onComplete);
    _fxFlashAlpha = 1;
}

void GxCamera::updateFlash(double elapsed)
{
    if (_fxFlashAlpha <= 0)
        return;
    // With a duration of 0.5, a step of 0.1 takes 0.2 off the alpha.
    _fxFlashAlpha -= elapsed / _fxFlashDuration;
    if (_fxFlashAlpha <= 0 && _fxFlashComplete)
    {
        // A copy: the callback may start a new flash and replace the stored one.
        const Callback complete = _fxFlashComplete;
        complete();
    }
}

void GxCamera::fade(std::uint32_t fadeColor, double duration, bool fadeIn, Callback onComplete, bool force)
{
    // Tests the flag and not the alpha, because a finished fade-out keeps its alpha of 1.
    if (!force && !_fxFadeCompleted)
        return;
    _fxFadeColor = fadeColor;
    _fxFadeIn = fadeIn;
    _fxFadeDuration = duration > 0 ? duration : 0.000001;
    _fxFadeComplete = std::move(onComplete);
    // Starts just inside the range, so drawFX, which skips an alpha of 0, covers the view from the
    // first frame on.
    _fxFadeAlpha = fadeIn ? 0.999999 : 0.000001;
    _fxFadeCompleted = false;
}

void GxCamera::updateFade(double elapsed)
{
    if (_fxFadeCompleted)
        return;
    const double step = elapsed / _fxFadeDuration;
    // Fading in thins the colour to 0 and so uncovers the view; fading out thickens it to 1 and
    // leaves it covered.
    if (_fxFadeIn)
    {
        _fxFadeAlpha -= step;
        if (_fxFadeAlpha <= 0)
        {
            _fxFadeAlpha = 0;
            completeFade();
        }
    }
    else
    {
        _fxFadeAlpha += step;
        if (_fxFadeAlpha >= 1)
        {
            _fxFadeAlpha = 1;
            completeFade();
        }
    }
}

void GxCamera::completeFade()
{
    // Set before the callback runs, so that the callback can start the next fade without force. It
    // works on a copy for the same reason as in updateFlash.
    _fxFadeCompleted = true;
    if (_fxFadeComplete)
    {
        const Callback complete = _fxFadeComplete;
        complete();
    }
}

void GxCamera::shake(double intensity, double duration, Callback onComplete, bool force, std::optional<GxAxes> axes)
{
    const GxAxes chosen = axes.value_or(GxAxes::XY);
    if (!force && _fxShakeDuration > 0)
        return;
    _fxShakeIntensity = intensity;
    _fxShakeDuration = duration;
    _fxShakeComplete = std::move(onComplete);
    _fxShakeAxes = chosen;
}

void GxCamera::updateShake(double elapsed)
{
    if (_fxShakeDuration <= 0)
        return;
    _fxShakeDuration -= elapsed;
    if (_fxShakeDuration <= 0)
    {
        // The duration is already used up here, so the callback may start another shake without
        // force. The return below leaves its first offset to the next update.
        if (_fxShakeComplete)
        {
            const Callback complete = _fxShakeComplete;
            complete();
        }
        return;
    }
    if (!flashSprite)
        return;
    // The intensity is a share of the view's size: 0.05 with width 640 shifts by up to 32 either
    // way, before zoom and scale factor. Each axis is skipped only when the other was asked for
    // alone.
    if (_fxShakeAxes != GxAxes::Y)
        flashSprite->set_x(flashSprite->get_x() +
                           GxG::random->float_(-_fxShakeIntensity * width, _fxShakeIntensity * width) * zoom *
                               scaleFactorX());
    if (_fxShakeAxes != GxAxes::X)
        flashSprite->set_y(flashSprite->get_y() +
                           GxG::random->float_(-_fxShakeIntensity * height, _fxShakeIntensity * height) * zoom *
                               scaleFactorY());
}

void GxCamera::stopFX()
{
    // With these at 0, updateFlash and updateShake return at once, so the callbacks of a stopped
    // flash or shake are not called.
    _fxFlashAlpha = 0;
    _fxFadeAlpha = 0;
    _fxShakeDuration = 0;
    // Takes back the offset that the last shake step left on the sprite.
    updateFlashSpritePosition();
}

void GxCamera::fill(std::uint32_t fillColor, bool, double fxAlpha, kit::Graphics* graphics)
{
    if (fxAlpha == 0)
        return;
    if (graphics == nullptr)
    {
        if (!canvas)
            return;
        graphics = &canvas->get_graphics();
    }
    graphics->beginFill(fillColor & 0xFFFFFF, fxAlpha);
    // Reaches one unit past the view on each side: 640 by 480 is filled with 642 by 482 from -1,
    // -1.
    graphics->drawRect(-1, -1, width + 2, height + 2);
    graphics->endFill();
}

void GxCamera::drawFX()
{
    if (!canvas)
        return;
    // A top byte of 0 counts as opaque, so a colour written without alpha, such as 0xFF0000, still
    // shows. 0x80FF0000 at an effect alpha of 0.5 is filled with 0.5 * 128 / 255, about 0.25.
    auto alphaOf = [](std::uint32_t c) {
        const std::uint32_t a = c >> 24;
        return a == 0 ? 255.0 : static_cast<double>(a);
    };
    if (_fxFlashAlpha > 0)
        fill(_fxFlashColor & 0xFFFFFF, true, _fxFlashAlpha * alphaOf(_fxFlashColor) / 255.0, &canvas->get_graphics());
    // Drawn second, so a fade covers a flash that runs at the same time.
    if (_fxFadeAlpha > 0)
        fill(_fxFadeColor & 0xFFFFFF, true, _fxFadeAlpha * alphaOf(_fxFadeColor) / 255.0, &canvas->get_graphics());
}

// ---------------------------------------------------------------- properties by name

std::optional<double> GxCamera::getNumericProperty(std::string_view name)
{
    if (name == "x")
        return x;
    if (name == "y")
        return y;
    if (name == "width")
        return width;
    if (name == "height")
        return height;
    if (name == "zoom")
        return zoom;
    if (name == "alpha")
        return alpha;
    if (name == "color")
        return static_cast<double>(color);
    if (name == "angle")
        return angle;
    if (name == "followLerp")
        return followLerp;
    // An unknown name gives no value, which a caller can tell apart from a property that is 0.
    return std::nullopt;
}

bool GxCamera::setNumericProperty(std::string_view name, double value)
{
    if (_destroyed)
        return false;
    // Goes through the setters, so layout and limits apply as in a direct call. Sizes lose their
    // fraction: 640.9 sets 640.
    if (name == "x")
        set_x(value);
    else if (name == "y")
        set_y(value);
    else if (name == "width")
        set_width(static_cast<std::int32_t>(value));
    else if (name == "height")
        set_height(static_cast<std::int32_t>(value));
    else if (name == "zoom")
        set_zoom(value);
    else if (name == "alpha")
        set_alpha(value);
    else if (name == "color")
        set_color(static_cast<std::uint32_t>(core::toInt32(value)));
    else if (name == "angle")
        set_angle(value);
    else if (name == "followLerp")
        set_followLerp(value);
    else
        return false;
    // Means that the name was known, not that the value was taken: a width of 0 is ignored by the
    // setter and still ends here.
    return true;
}
