// Static helpers for sprites: vector shapes drawn into a sprite's bitmap through one shared off-screen vector
// sprite, solid fills and alpha masks; wrapping and bounding sprites in the game area, spacing objects out,
// fades and flicker. Never instantiated. Drawing lands in the sprite's graphic itself, which every sprite
// sharing that graphic shows.
#pragma once
#include "gx/effects/GxFlicker.h"
#include "gx/graphics/GxImageSource.h"
#include "gx/tweens/GxTween.h"
#include "gx/util/DrawStyle.h"
#include "gx/util/GxColor.h"
#include "gx/util/LineStyle.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kit
{
class Graphics;
class Sprite;
} // namespace kit
class GxObject;
class GxPoint;
class GxSprite;

class GxSpriteUtil
{
public:
    GxSpriteUtil() = delete;

    /// The off-screen vector sprite every shape is built on; never on the display list.
    [[nodiscard]] static kit::Sprite& flashGfxSprite();
    /// Its graphics.
    [[nodiscard]] static kit::Graphics& flashGfx();

    // --- drawing: a null line style strokes nothing (a white 1-pixel line for drawLine and drawCurve); a null
    // draw style renders plainly. Styles given come back with their defaults filled in. A sprite without a
    // graphic is returned unchanged.

    static GxSprite& drawLine(GxSprite& sprite, double startX, double startY, double endX, double endY,
                              LineStyle* lineStyle = nullptr, DrawStyle* drawStyle = nullptr);
    /// A quadratic curve through the control point; filled only with a fill colour other than 0.
    static GxSprite& drawCurve(GxSprite& sprite, double startX, double startY, double controlX, double controlY,
                               double endX, double endY, GxColor fillColor = 0u, LineStyle* lineStyle = nullptr,
                               DrawStyle* drawStyle = nullptr);
    static GxSprite& drawRect(GxSprite& sprite, double x, double y, double width, double height,
                              GxColor fillColor = GxColor::WHITE, LineStyle* lineStyle = nullptr,
                              DrawStyle* drawStyle = nullptr);
    static GxSprite& drawRoundRect(GxSprite& sprite, double x, double y, double width, double height,
                                   double ellipseWidth, double ellipseHeight, GxColor fillColor = GxColor::WHITE,
                                   LineStyle* lineStyle = nullptr, DrawStyle* drawStyle = nullptr);
    /// x or y of -1 is the frame's centre; a radius below 1 is half the frame's shorter side.
    static GxSprite& drawCircle(GxSprite& sprite, double x = -1, double y = -1, double radius = -1,
                                GxColor fillColor = GxColor::WHITE, LineStyle* lineStyle = nullptr,
                                DrawStyle* drawStyle = nullptr);
    /// The ellipse inside the box (x, y, width, height).
    static GxSprite& drawEllipse(GxSprite& sprite, double x, double y, double width, double height,
                                 GxColor fillColor = GxColor::WHITE, LineStyle* lineStyle = nullptr,
                                 DrawStyle* drawStyle = nullptr);
    /// An isosceles triangle, apex at the top centre of the square (x, y, height, height).
    static GxSprite& drawTriangle(GxSprite& sprite, double x, double y, double height,
                                  GxColor fillColor = GxColor::WHITE, LineStyle* lineStyle = nullptr,
                                  DrawStyle* drawStyle = nullptr);
    /// The path through the vertices (not closed by a segment; the fill closes it); no vertices draw nothing.
    static GxSprite& drawPolygon(GxSprite& sprite, const std::vector<GxPoint*>& vertices,
                                 GxColor fillColor = GxColor::WHITE, LineStyle* lineStyle = nullptr,
                                 DrawStyle* drawStyle = nullptr);
    /// Replaces every pixel of the sprite's graphic with the colour, alpha included.
    static GxSprite& fill(GxSprite& sprite, GxColor fillColor);
    /// Renders the vector sprite into the sprite's graphic and marks the sprite dirty.
    static GxSprite& updateSpriteGraphic(GxSprite& sprite, DrawStyle* drawStyle = nullptr);
    /// Ends the fill, then updateSpriteGraphic.
    static GxSprite& endDraw(GxSprite& sprite, DrawStyle* drawStyle = nullptr);
    /// Clears the vector sprite, sets the stroke and starts a fill unless the colour is 0.
    static void beginDraw(GxColor fillColor, LineStyle* lineStyle = nullptr);
    /// Sets the stroke (black when the record has no colour); null leaves no stroke.
    static void setLineStyle(LineStyle* lineStyle);
    /// The record with thickness 1 and white where missing (a new one for null).
    static LineStyle getDefaultLineStyle(LineStyle* lineStyle = nullptr);

    /// The sprite shows a copy of source whose alpha is mask's; nullptr (sprite unchanged) when either image
    /// cannot be resolved.
    static GxSprite* alphaMask(GxSprite& sprite, const GxImageSource& source, const GxImageSource& mask);
    /// output shows a copy of sprite's pixels whose alpha is mask's pixels' over sprite's width and height.
    static GxSprite& alphaMaskGxSprite(GxSprite& sprite, GxSprite& mask, GxSprite& output);

    // --- placement and fades

    /// A sprite half off the left or top, or whose position reaches the right or bottom, comes in the other side.
    static GxSprite& screenWrap(GxSprite& sprite, bool left = true, bool right = true, bool top = true,
                                bool bottom = true);
    /// Keeps the sprite's frame inside [min, max] (a max of 0 or less is the game's size); max wins.
    static GxSprite& bound(GxSprite& sprite, double minX = 0, double maxX = 0, double minY = 0, double maxY = 0);
    /// Object i goes to (startX + i * horizontalSpacing, startY + i * verticalSpacing).
    static void space(const std::vector<std::shared_ptr<GxObject>>& objects, std::int32_t startX, std::int32_t startY,
                      std::int32_t horizontalSpacing = 0, std::int32_t verticalSpacing = 0);
    /// Tweens alpha to 1 (from 0 with resetAlpha). A sprite freed or destroyed meanwhile is not written.
    static GxSprite& fadeIn(const std::shared_ptr<GxSprite>& sprite, double duration = 1,
                            std::optional<bool> resetAlpha = std::nullopt, GxTweenCallback onComplete = nullptr);
    /// Tweens alpha to 0.
    static GxSprite& fadeOut(const std::shared_ptr<GxSprite>& sprite, double duration = 1,
                             GxTweenCallback onComplete = nullptr);
    static void alphaTween(GxSprite& sprite, double value);
    static GxFlicker* flicker(GxObject& object, double duration = 1, double interval = 0.04, bool endVisibility = true,
                              bool forceRestart = true, GxFlicker::Callback completionCallback = nullptr,
                              GxFlicker::Callback progressCallback = nullptr);
    [[nodiscard]] static bool isFlickering(GxObject& object);
    static GxObject& stopFlickering(GxObject& object);

private:
    static GxSprite& alphaFade(const std::shared_ptr<GxSprite>& sprite, double to, double duration,
                               GxTweenCallback onComplete);
};
