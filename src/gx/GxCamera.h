// A view onto the world. Objects draw into it once per frame: under tile rendering every draw call joins the
// frame's draw stack, batches of one image and render state rendered in order onto the canvas. Three nested
// kit sprites place, clip and zoom the view (flashSprite, _scrollRect, canvas). The camera scrolls within
// bounds, follows a target with a dead zone, and flashes, fades and shakes.
#pragma once
#include "gx/GxBasic.h"
#include "gx/GxCameraFollowStyle.h"
#include "gx/math/GxMatrix.h"
#include "gx/util/GxAxes.h"

#include "core/NumericProperties.h"

#include "kit/BitmapFilter.h"
#include "kit/BlendMode.h"
#include "kit/ColorTransform.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kit
{
class BitmapData;
class Graphics;
class Sprite;
struct Point;
struct Rectangle;
} // namespace kit
class GxDrawBaseItem;
class GxDrawTilesItem;
class GxDrawTrianglesItem;
class GxFrame;
class GxGraphic;
class GxObject;
class GxPoint;
class GxRect;

class GxCamera : public GxBasic, public core::NumericProperties
{
public:
    using Callback = std::function<void()>;
    using FilterList = std::vector<std::shared_ptr<kit::BitmapFilter>>;

    /// A view at (x, y) of the game window; a size of 0 or less takes the game's, a zoom of 0 defaultZoom.
    explicit GxCamera(std::int32_t cameraX = 0, std::int32_t cameraY = 0, std::int32_t cameraWidth = 0,
                      std::int32_t cameraHeight = 0, double cameraZoom = 0);
    ~GxCamera() override;

    /// Follow, scroll bounds, flash, fade, filters, placement, shake.
    void update(double elapsed) override;
    /// Once: display objects, draw stack, points and callbacks go; later calls only run the basic part.
    void destroy() override;
    bool set_visible(bool value) override;

    double set_x(double value);
    double set_y(double value);
    /// Ignored unless above 0 and different; otherwise the view is resized and cameraResized dispatched.
    std::int32_t set_width(std::int32_t value);
    std::int32_t set_height(std::int32_t value);
    /// 0 means defaultZoom.
    double set_zoom(double value);
    /// Holds alpha in [0, 1]; the canvas gets the value as given.
    double set_alpha(double value);
    /// Degrees; turns the whole view about its centre.
    double set_angle(double value);
    /// Only the red, green and blue bytes tint the view.
    std::uint32_t set_color(std::uint32_t value);
    bool set_antialiasing(bool value);
    /// Held in [0, 60 / update rate].
    double set_followLerp(double value);
    void setSize(std::int32_t newWidth, std::int32_t newHeight);
    void setPosition(double newX = 0, double newY = 0);
    void setScale(double newScaleX, double newScaleY);
    /// After the game's scale changed: placement and size on the stage again.
    void onResize();
    void updateFlashSpritePosition();
    void updateFlashOffset();
    void updateScrollRect();
    void updateInternalSpritePositions();
    /// A null bound does not limit.
    void setScrollBounds(std::optional<double> minX, std::optional<double> maxX, std::optional<double> minY,
                         std::optional<double> maxY);
    void setScrollBoundsRect(double boundsX = 0, double boundsY = 0, double boundsWidth = 0, double boundsHeight = 0,
                             bool updateWorld = false);
    /// Holds scroll inside the scroll bounds.
    void updateScroll();
    /// Scroll bounds, target and dead zone of the other camera.
    GxCamera& copyFrom(GxCamera& camera);
    /// Applied at the next update; null removes them.
    void setFilters(std::optional<FilterList> filters);
    /// Only the blit render mode resizes buffers; nothing here.
    void checkResize() {}

    // --- following
    /// Follows target (null stops); a null style is LOCKON, a null lerp 60 / update rate.
    void follow(const std::shared_ptr<GxObject>& target, std::optional<GxCameraFollowStyle> followStyle = std::nullopt,
                std::optional<double> lerp = std::nullopt);
    /// One follow step; needs a target.
    void updateFollow();
    /// updateFollow, then the wanted scroll at once.
    void snapToTarget();
    /// Centres the view on the point; a weak point goes back to its pool.
    void focusOn(GxPoint* point);
    [[nodiscard]] std::shared_ptr<GxObject> get_target() const { return target.lock(); }

    // --- draw stack
    /// One quad of frame placed by matrix in canvas pixels, with transform (may be null).
    void drawPixels(const GxFrame* frame, const kit::BitmapData* pixels, const kit::Matrix& matrix,
                    const kit::ColorTransform* transform = nullptr, std::optional<kit::BlendMode> blend = std::nullopt,
                    bool smoothing = false, const void* shader = nullptr);
    /// One quad of frame translated to destPoint.
    void copyPixels(const GxFrame* frame, const kit::BitmapData* pixels, const kit::Rectangle* sourceRect,
                    const kit::Point& destPoint, const kit::ColorTransform* transform = nullptr,
                    std::optional<kit::BlendMode> blend = std::nullopt, bool smoothing = false,
                    const void* shader = nullptr);
    /// Triangles of graphic, offset by position, when they meet the view.
    void drawTriangles(const std::shared_ptr<GxGraphic>& graphic, std::span<const double> vertices,
                       std::span<const std::int32_t> indices, std::span<const double> uvtData,
                       std::span<const std::int32_t> colors = {}, GxPoint* position = nullptr,
                       std::optional<kit::BlendMode> blend = std::nullopt, bool repeat = false, bool smoothing = false);
    /// The newest batch when it matches, else a new one at the end of the draw stack.
    GxDrawTilesItem* startQuadBatch(const std::shared_ptr<GxGraphic>& graphic, bool colored,
                                    bool hasColorOffsets = false, std::optional<kit::BlendMode> blend = std::nullopt,
                                    bool smooth = false, const void* shader = nullptr);
    GxDrawTrianglesItem* startTrianglesBatch(const std::shared_ptr<GxGraphic>& graphic, bool smoothing = false,
                                             bool isColored = false,
                                             std::optional<kit::BlendMode> blend = std::nullopt);
    GxDrawTrianglesItem* getNewDrawTrianglesItem(const std::shared_ptr<GxGraphic>& graphic, bool smoothing = false,
                                                 bool isColored = false,
                                                 std::optional<kit::BlendMode> blend = std::nullopt);
    /// Every batch of the frame goes back to the free lists.
    void clearDrawStack();
    /// Marks the end of the drawing that rests (a state not updated under its open sub-state): the canvas
    /// may then show the frame so far as one kept picture while it stays the same. Later draws start new
    /// batches; a later mark moves it.
    void markResting();
    /// Every batch of the frame onto the canvas, in order.
    void render();
    /// The batches of this frame, in draw order; valid until the next clearDrawStack.
    [[nodiscard]] GxDrawBaseItem* get_headOfDrawStack() const { return _headOfDrawStack; }

    // --- effects
    void flash(std::uint32_t flashColor = 0xFFFFFFFF, double duration = 1, Callback onComplete = nullptr,
               bool force = false);
    void fade(std::uint32_t fadeColor = 0xFF000000, double duration = 1, bool fadeIn = false,
              Callback onComplete = nullptr, bool force = false);
    void shake(double intensity = 0.05, double duration = 0.5, Callback onComplete = nullptr, bool force = true,
               std::optional<GxAxes> axes = std::nullopt);
    /// Ends flash, fade and shake at once, calling nothing.
    void stopFX();
    /// A rectangle of the colour (RGB) over the view at fxAlpha; nothing at alpha 0.
    void fill(std::uint32_t fillColor, bool blendAlpha = true, double fxAlpha = 1.0, kit::Graphics* graphics = nullptr);
    /// The flash, then the fade, over the frame.
    void drawFX();
    void updateFlash(double elapsed);
    void updateFade(double elapsed);
    void completeFade();
    void updateShake(double elapsed);

    [[nodiscard]] std::optional<double> getNumericProperty(std::string_view name) override;
    bool setNumericProperty(std::string_view name, double value) override;
    [[nodiscard]] bool isPropertyTargetDestroyed() const override { return _destroyed; }
    [[nodiscard]] bool isDestroyed() const { return _destroyed; }

    /// The cameras of every object without its own list; the same list object as the camera front end's.
    static std::shared_ptr<GxCameraList> defaultCameras;
    /// The zoom of a camera made or set with zoom 0; the game sets its own zoom here at start-up.
    static inline double defaultZoom = 1;
    /// Free lists of batches, shared by all cameras.
    static inline GxDrawTilesItem* _storageTilesHead = nullptr;
    static inline GxDrawTrianglesItem* _storageTrianglesHead = nullptr;

    /// Write the position, size, zoom, alpha, angle, colour and antialiasing through their setters.
    double x = 0;
    double y = 0;
    double scaleX = 0;
    double scaleY = 0;
    double totalScaleX = 0;
    double totalScaleY = 0;
    std::optional<GxCameraFollowStyle> style;
    /// Not owned.
    std::weak_ptr<GxObject> target;
    /// Owned, pooled.
    GxPoint* targetOffset = nullptr;
    double followLerp = 0;
    /// Owned, pooled; in camera pixels from the view's corner.
    GxRect* deadzone = nullptr;
    std::optional<double> minScrollX;
    std::optional<double> maxScrollX;
    std::optional<double> minScrollY;
    std::optional<double> maxScrollY;
    /// Owned, pooled: the world position of the view's top-left corner.
    GxPoint* scroll = nullptr;
    std::uint32_t bgColor = 0xFF000000;
    bool useBgAlphaBlending = false;
    /// The camera's root display object.
    std::shared_ptr<kit::Sprite> flashSprite;
    bool pixelPerfectRender = false;
    std::int32_t width = 0;
    std::int32_t height = 0;
    double zoom = 0;
    double alpha = 1;
    double angle = 0;
    std::uint32_t color = 0xFFFFFFFF;
    bool antialiasing = false;
    /// Owned, pooled.
    GxPoint* followLead = nullptr;
    bool filtersEnabled = true;
    /// Where all drawing of the camera goes.
    std::shared_ptr<kit::Sprite> canvas;
    double initialZoom = 1;

    std::uint32_t _fxFlashColor = 0;
    double _fxFlashDuration = 0;
    Callback _fxFlashComplete;
    double _fxFlashAlpha = 0;
    std::uint32_t _fxFadeColor = 0;
    double _fxFadeDuration = 0;
    bool _fxFadeIn = false;
    Callback _fxFadeComplete;
    bool _fxFadeCompleted = true;
    double _fxFadeAlpha = 0;
    double _fxShakeIntensity = 0;
    double _fxShakeDuration = 0;
    Callback _fxShakeComplete;
    GxAxes _fxShakeAxes = GxAxes::XY;

private:
    GxPoint* _flashOffset = nullptr;
    GxPoint* _lastTargetPosition = nullptr;
    GxPoint* _scrollTarget = nullptr;
    GxPoint* _point = nullptr;
    std::optional<FilterList> _filters;
    std::shared_ptr<kit::Sprite> _scrollRect;
    GxRect* _bounds = nullptr;
    GxMatrix _helperMatrix;
    GxDrawBaseItem* _currentDrawItem = nullptr;
    GxDrawBaseItem* _headOfDrawStack = nullptr;
    GxDrawTilesItem* _headTiles = nullptr;
    GxDrawTrianglesItem* _headTriangles = nullptr;
    GxDrawBaseItem* _restingEnd = nullptr; // the last batch of the drawing that rests
    bool _destroyed = false;

    void releasePoints();
    void linkItem(GxDrawBaseItem* item);
    /// Whether the newest batch is a quad batch of this render state (the graphic is checked by the caller).
    [[nodiscard]] bool extendsQuadBatch(bool colored, bool hasColorOffsets, std::int32_t blendInt, bool smooth,
                                        const void* shader) const;
    /// startQuadBatch for a quad of frame with transform.
    GxDrawTilesItem* quadBatchFor(const GxFrame& frame, const kit::ColorTransform* transform,
                                  std::optional<kit::BlendMode> blend, bool smooth, const void* shader);
    /// Sets width or height to value when it is above 0 and new, then re-lays the view out.
    void resizeSide(std::int32_t& side, std::int32_t value);
};
