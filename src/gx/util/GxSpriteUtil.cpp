/*
 * Draws vector shapes into a sprite's bitmap, copies alpha masks, places sprites and objects, and
 * starts alpha tweens and flicker. A shape is built on one shared off-screen vector sprite: it is
 * cleared, given its stroke and fill, receives the path, and endDraw closes the fill and renders
 * it into the sprite's pixels. Since that vector sprite is shared state, one shape has to be
 * finished before the next begins. Fades meet in alphaFade, which guards the sprite's lifetime;
 * the flicker calls go on to GxFlicker.
 */
#include "gx/util/GxSpriteUtil.h"

#include "gx/GxG.h"
#include "gx/GxObject.h"
#include "gx/GxSprite.h"
#include "gx/math/GxPoint.h"
#include "gx/system/GxAssets.h"
#include "gx/tweens/misc/NumTween.h"

#include "kit/BitmapData.h"
#include "kit/Point.h"
#include "kit/Sprite.h"

#include <algorithm>

namespace
{
// The stroke of a drawLine or drawCurve call: the caller's record, or a local one when there is none.
LineStyle* defaultedInPlace(LineStyle* lineStyle, LineStyle& local)
{
    // Missing fields are filled in the caller's own record, so a record reused for another shape
    // carries thickness 1 and white with it. The local must live in the caller, because the
    // returned pointer may point to it.
    LineStyle* style = lineStyle != nullptr ? lineStyle : &local;
    if (!style->thickness)
        style->thickness = 1;
    if (!style->color)
        style->color = 0xFFFFFFFFu;
    return style;
}
} // namespace

kit::Sprite& GxSpriteUtil::flashGfxSprite()
{
    // Created on the first call and kept from then on, so the returned reference stays valid
    // between shapes.
    static const std::shared_ptr<kit::Sprite> sprite = std::make_shared<kit::Sprite>();
    return *sprite;
}

kit::Graphics& GxSpriteUtil::flashGfx()
{
    return flashGfxSprite().get_graphics();
}

// ---------------------------------------------------------------- building blocks

LineStyle GxSpriteUtil::getDefaultLineStyle(LineStyle* lineStyle)
{
    if (lineStyle == nullptr)
    {
        // Without a record there is nothing to fill in, so the defaults go into a fresh one.
        LineStyle style;
        style.color = 0xFFFFFFFFu;
        style.thickness = 1;
        return style;
    }
    if (!lineStyle->thickness)
        lineStyle->thickness = 1;
    if (!lineStyle->color)
        lineStyle->color = 0xFFFFFFFFu;
    // The result is a copy, but the caller's record has been completed as well.
    return *lineStyle;
}

void GxSpriteUtil::setLineStyle(LineStyle* lineStyle)
{
    // The stroke is left untouched here; beginDraw has just cleared the graphics, so no stroke is
    // set for the shape.
    if (lineStyle == nullptr)
        return;
    // The black fallback is used for this call only and is not stored. It applies to shapes such
    // as drawRect; drawLine and drawCurve have already filled in white by now.
    const GxColor color = lineStyle->color.value_or(0xFF000000u);
    if (!lineStyle->thickness)
        lineStyle->thickness = 1;
    if (!lineStyle->pixelHinting)
        lineStyle->pixelHinting = false;
    if (!lineStyle->miterLimit)
        lineStyle->miterLimit = 3;
    // The colour is passed as 24-bit RGB with its alpha as a separate fraction. Scale mode, caps
    // and joints fall back for this call only, while thickness, pixel hinting and miter limit were
    // written into the record above.
    flashGfx().lineStyle(*lineStyle->thickness, color.to24Bit(), color.get_alphaFloat(), *lineStyle->pixelHinting,
                         lineStyle->scaleMode.value_or(kit::LineScaleMode::NORMAL),
                         lineStyle->capsStyle.value_or(kit::CapsStyle::ROUND),
                         lineStyle->jointStyle.value_or(kit::JointStyle::ROUND), *lineStyle->miterLimit);
}

void GxSpriteUtil::beginDraw(GxColor fillColor, LineStyle* lineStyle)
{
    // Clearing comes first: it removes the previous shape, and done later it would also drop the
    // stroke set here.
    flashGfx().clear();
    setLineStyle(lineStyle);
    // Only the whole value 0 means no fill. A colour such as 0x00FF0000, with alpha 0 but some
    // red, still starts a fill.
    if (fillColor != 0u)
        flashGfx().beginFill(fillColor.to24Bit(), fillColor.get_alphaFloat());
}

GxSprite& GxSpriteUtil::updateSpriteGraphic(GxSprite& sprite, DrawStyle* drawStyle)
{
    // Stands in for a null draw style. With a given style, the smoothing default is written into
    // the caller's record.
    DrawStyle local;
    DrawStyle* style = drawStyle != nullptr ? drawStyle : &local;
    if (!style->smoothing)
        style->smoothing = false;
    // Without a bitmap nothing is rendered, yet the sprite is still marked dirty below.
    if (const std::shared_ptr<kit::BitmapData> pixels = sprite.get_pixels())
    {
        // Matrix, colour transform and clip are passed by address into the style, or as null when
        // absent, so the style has to stay alive through the call.
        pixels->draw(flashGfxSprite(), style->matrix ? &*style->matrix : nullptr,
                     style->colorTransform ? &*style->colorTransform : nullptr,
                     style->blendMode.value_or(kit::BlendMode::NORMAL), style->clipRect ? &*style->clipRect : nullptr,
                     *style->smoothing);
    }
    sprite.dirty = true;
    return sprite;
}

GxSprite& GxSpriteUtil::endDraw(GxSprite& sprite, DrawStyle* drawStyle)
{
    // The fill has to be closed before the vector sprite is rendered into the bitmap.
    flashGfx().endFill();
    return updateSpriteGraphic(sprite, drawStyle);
}

// ---------------------------------------------------------------- shapes

GxSprite& GxSpriteUtil::drawLine(GxSprite& sprite, double startX, double startY, double endX, double endY,
                                 LineStyle* lineStyle, DrawStyle* drawStyle)
{
    LineStyle local;
    LineStyle* style = defaultedInPlace(lineStyle, local);
    // A line has no fill, so this clears and sets the stroke itself instead of going through
    // beginDraw.
    flashGfx().clear();
    setLineStyle(style);
    flashGfx().moveTo(startX, startY);
    flashGfx().lineTo(endX, endY);
    return endDraw(sprite, drawStyle);
}

GxSprite& GxSpriteUtil::drawCurve(GxSprite& sprite, double startX, double startY, double controlX, double controlY,
                                  double endX, double endY, GxColor fillColor, LineStyle* lineStyle,
                                  DrawStyle* drawStyle)
{
    LineStyle local;
    LineStyle* style = defaultedInPlace(lineStyle, local);
    // The style is never null here, so a curve is stroked even when the caller gave no line style.
    beginDraw(fillColor, style);
    flashGfx().moveTo(startX, startY);
    flashGfx().curveTo(controlX, controlY, endX, endY);
    return endDraw(sprite, drawStyle);
}

GxSprite& GxSpriteUtil::drawRect(GxSprite& sprite, double x, double y, double width, double height, GxColor fillColor,
                                 LineStyle* lineStyle, DrawStyle* drawStyle)
{
    beginDraw(fillColor, lineStyle);
    flashGfx().drawRect(x, y, width, height);
    return endDraw(sprite, drawStyle);
}

GxSprite& GxSpriteUtil::drawRoundRect(GxSprite& sprite, double x, double y, double width, double height,
                                      double ellipseWidth, double ellipseHeight, GxColor fillColor,
                                      LineStyle* lineStyle, DrawStyle* drawStyle)
{
    beginDraw(fillColor, lineStyle);
    flashGfx().drawRoundRect(x, y, width, height, ellipseWidth, ellipseHeight);
    return endDraw(sprite, drawStyle);
}

GxSprite& GxSpriteUtil::drawCircle(GxSprite& sprite, double x, double y, double radius, GxColor fillColor,
                                   LineStyle* lineStyle, DrawStyle* drawStyle)
{
    // -1 marks a coordinate to be centred, each axis on its own, so a circle cannot be centred at
    // exactly -1.
    if (x == -1 || y == -1)
    {
        GxPoint* midpoint = sprite.getGraphicMidpoint();
        // The midpoint is in world coordinates and the drawing is local to the sprite: a sprite at
        // x 100 with its midpoint at 116 gives 16.
        if (x == -1)
            x = midpoint->x - sprite.x;
        if (y == -1)
            y = midpoint->y - sprite.y;
        // The point is handed back only after both coordinates have been read from it.
        midpoint->put();
    }
    // This catches the default -1 as well as 0 and fractions below 1. A 32 by 20 frame gets a
    // radius of 10.
    if (radius < 1)
        radius = std::min(sprite.frameWidth, sprite.frameHeight) * 0.5;
    beginDraw(fillColor, lineStyle);
    flashGfx().drawCircle(x, y, radius);
    return endDraw(sprite, drawStyle);
}

GxSprite& GxSpriteUtil::drawEllipse(GxSprite& sprite, double x, double y, double width, double height,
                                    GxColor fillColor, LineStyle* lineStyle, DrawStyle* drawStyle)
{
    beginDraw(fillColor, lineStyle);
    flashGfx().drawEllipse(x, y, width, height);
    return endDraw(sprite, drawStyle);
}

GxSprite& GxSpriteUtil::drawTriangle(GxSprite& sprite, double x, double y, double height, GxColor fillColor,
                                     LineStyle* lineStyle, DrawStyle* drawStyle)
{
    beginDraw(fillColor, lineStyle);
    // With x 0, y 0 and height 10 the path runs (5, 0), (10, 10), (0, 10) and back to (5, 0). The
    // last segment is drawn explicitly so that the stroke covers all three sides.
    flashGfx().moveTo(x + height / 2, y);
    flashGfx().lineTo(x + height, y + height);
    flashGfx().lineTo(x, y + height);
    flashGfx().lineTo(x + height / 2, y);
    return endDraw(sprite, drawStyle);
}

GxSprite& GxSpriteUtil::drawPolygon(GxSprite& sprite, const std::vector<GxPoint*>& vertices, GxColor fillColor,
                                    LineStyle* lineStyle, DrawStyle* drawStyle)
{
    // Without a first vertex there is nowhere to start the path.
    if (vertices.empty() || vertices.front() == nullptr)
        return sprite;
    beginDraw(fillColor, lineStyle);
    flashGfx().moveTo(vertices.front()->x, vertices.front()->y);
    // A null vertex is skipped, which joins its neighbours directly. The points are only read, so
    // they remain the caller's to release.
    for (std::size_t i = 1; i < vertices.size(); ++i)
        if (vertices[i] != nullptr)
            flashGfx().lineTo(vertices[i]->x, vertices[i]->y);
    return endDraw(sprite, drawStyle);
}

GxSprite& GxSpriteUtil::fill(GxSprite& sprite, GxColor fillColor)
{
    const std::shared_ptr<kit::BitmapData> pixels = sprite.get_pixels();
    if (pixels)
        pixels->fillRect(pixels->get_rect(), fillColor);
    // When the frame shows the very bitmap that was filled, the change is already there; a
    // separate frame bitmap has to be redrawn from it.
    if (pixels != sprite.framePixels)
        sprite.dirty = true;
    return sprite;
}

// ---------------------------------------------------------------- alpha masks

GxSprite* GxSpriteUtil::alphaMask(GxSprite& sprite, const GxImageSource& source, const GxImageSource& mask)
{
    // Both images are resolved before the sprite is touched, so a failure of either leaves it as
    // it was.
    const std::shared_ptr<kit::BitmapData> sourceBitmap = GxAssets::resolveBitmapData(source);
    const std::shared_ptr<kit::BitmapData> maskBitmap = GxAssets::resolveBitmapData(mask);
    if (!sourceBitmap || !maskBitmap)
        return nullptr;
    // Works on a clone, so the source image keeps its own alpha for its other users.
    std::shared_ptr<kit::BitmapData> masked = sourceBitmap->clone();
    masked->copyChannel(
        *maskBitmap,
        kit::Rectangle{0, 0, static_cast<double>(masked->get_width()), static_cast<double>(masked->get_height())},
        kit::Point{0, 0}, kit::BitmapDataChannel::ALPHA, kit::BitmapDataChannel::ALPHA);
    sprite.set_pixels(masked);
    return &sprite;
}

GxSprite& GxSpriteUtil::alphaMaskGxSprite(GxSprite& sprite, GxSprite& mask, GxSprite& output)
{
    sprite.drawFrame(true);
    const std::shared_ptr<kit::BitmapData> pixels = sprite.get_pixels();
    const std::shared_ptr<kit::BitmapData> maskPixels = mask.get_pixels();
    // A missing bitmap leaves output as it was, although the sprite's frame has been drawn by
    // then.
    if (!pixels || !maskPixels)
        return output;
    // The clone keeps the pixels of sprite and mask unchanged, and lets output be the same object
    // as sprite.
    std::shared_ptr<kit::BitmapData> masked = pixels->clone();
    masked->copyChannel(*maskPixels, kit::Rectangle{0, 0, sprite.get_width(), sprite.get_height()}, kit::Point{0, 0},
                        kit::BitmapDataChannel::ALPHA, kit::BitmapDataChannel::ALPHA);
    output.set_pixels(masked);
    return output;
}

// ---------------------------------------------------------------- placement

GxSprite& GxSpriteUtil::screenWrap(GxSprite& sprite, bool left, bool right, bool top, bool bottom)
{
    // A 32-pixel-wide frame wraps from x -16 to the game's width. The else matters: a sprite just
    // moved to the width would otherwise meet the right-hand test and go straight to 0.
    if (left && sprite.x + sprite.frameWidth * 0.5 <= 0)
        sprite.set_x(GxG::width);
    else if (right && sprite.x >= GxG::width)
        sprite.set_x(0);
    if (top && sprite.y + sprite.frameHeight * 0.5 <= 0)
        sprite.set_y(GxG::height);
    else if (bottom && sprite.y >= GxG::height)
        sprite.set_y(0);
    return sprite;
}

GxSprite& GxSpriteUtil::bound(GxSprite& sprite, double minX, double maxX, double minY, double maxY)
{
    // Turns the far edge into the largest allowed position of the sprite's own corner: a limit of
    // 640 and a 32-pixel frame give 608.
    maxX = (maxX > 0 ? maxX : GxG::width) - sprite.frameWidth;
    maxY = (maxY > 0 ? maxY : GxG::height) - sprite.frameHeight;
    // The maximum is applied last, which decides ranges smaller than the frame: minX 0, maxX 20
    // and a 32-pixel frame give x -12.
    sprite.set_x(std::min(maxX, std::max(minX, sprite.x)));
    sprite.set_y(std::min(maxY, std::max(minY, sprite.y)));
    return sprite;
}

void GxSpriteUtil::space(const std::vector<std::shared_ptr<GxObject>>& objects, std::int32_t startX,
                         std::int32_t startY, std::int32_t horizontalSpacing, std::int32_t verticalSpacing)
{
    std::int32_t runningX = startX, runningY = startY;
    const std::size_t count = objects.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        // An empty slot moves nothing but still takes its step, so later objects keep the place of
        // their index.
        if (objects[i])
        {
            objects[i]->set_x(runningX);
            objects[i]->set_y(runningY);
        }
        // 32-bit steps that wrap, never overflow into undefined behaviour.
        runningX = static_cast<std::int32_t>(static_cast<std::uint32_t>(runningX) +
                                             static_cast<std::uint32_t>(horizontalSpacing));
        runningY = static_cast<std::int32_t>(static_cast<std::uint32_t>(runningY) +
                                             static_cast<std::uint32_t>(verticalSpacing));
    }
}

// ---------------------------------------------------------------- fades and flicker

GxSprite& GxSpriteUtil::alphaFade(const std::shared_ptr<GxSprite>& sprite, double to, double duration,
                                  GxTweenCallback onComplete)
{
    GxTweenOptions options;
    options.onComplete = std::move(onComplete);
    // The tween may outlive the sprite: it writes only while the sprite is alive and not destroyed.
    const std::weak_ptr<GxSprite> target = sprite;
    // The tween starts from the alpha the sprite has now, so the sprite must not be null. The
    // lifetime check guards only the alpha write; onComplete is given to the tween as it came.
    GxTween::num(sprite->alpha, to, duration, std::move(options),
                 [target](double value)
                 {
                     // Locking keeps the sprite alive through the write, and the second test
                     // catches one that was destroyed but is still referenced.
                     if (const std::shared_ptr<GxSprite> alive = target.lock(); alive && !alive->isDestroyed())
                         alive->set_alpha(value);
                 });
    return *sprite;
}

GxSprite& GxSpriteUtil::fadeIn(const std::shared_ptr<GxSprite>& sprite, double duration, std::optional<bool> resetAlpha,
                               GxTweenCallback onComplete)
{
    // The reset comes before alphaFade reads its start value. Without it, a sprite at alpha 0.4
    // fades from 0.4 to 1.
    if (resetAlpha.value_or(false))
        sprite->set_alpha(0);
    return alphaFade(sprite, 1, duration, std::move(onComplete));
}

GxSprite& GxSpriteUtil::fadeOut(const std::shared_ptr<GxSprite>& sprite, double duration, GxTweenCallback onComplete)
{
    return alphaFade(sprite, 0, duration, std::move(onComplete));
}

void GxSpriteUtil::alphaTween(GxSprite& sprite, double value)
{
    sprite.set_alpha(value);
}

GxFlicker* GxSpriteUtil::flicker(GxObject& object, double duration, double interval, bool endVisibility,
                                 bool forceRestart, GxFlicker::Callback completionCallback,
                                 GxFlicker::Callback progressCallback)
{
    return GxFlicker::flicker(object, duration, interval, endVisibility, forceRestart, std::move(completionCallback),
                              std::move(progressCallback));
}

bool GxSpriteUtil::isFlickering(GxObject& object)
{
    return GxFlicker::isFlickering(object);
}

GxObject& GxSpriteUtil::stopFlickering(GxObject& object)
{
    GxFlicker::stopFlickering(object);
    return object;
}
