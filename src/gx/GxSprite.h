// A GxObject that shows one frame of a cached graphic with an origin, offset, scale, angle, flips, tint, alpha
// and blend mode, stepping through frames with its animation controller. Frames and graphics are shared
// through the graphics cache, which counts the sprite's use of its graphic; the sprite keeps its own copy of
// the frame it shows. Under tile rendering it draws one textured quad per camera.
#pragma once
#include "gx/GxObject.h"
#include "gx/graphics/GxImageSource.h"
#include "gx/math/GxMatrix.h"

#include "kit/BlendMode.h"
#include "kit/ColorTransform.h"
#include "kit/Point.h"
#include "kit/Rectangle.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kit
{
class BitmapData;
}
class GxAnimationController;
class GxFrame;
class GxFramesCollection;
class GxGraphic;

class GxSprite : public GxObject
{
public:
    /// The flips a facing implies.
    struct FacingFlip
    {
        bool x = false;
        bool y = false;
    };

    /// The built-in picture a sprite without frames shows.
    static constexpr std::string_view DEFAULT_GRAPHIC = "gx/images/logo/default.png";

    /// A sprite at (x, y), showing simpleGraphic when one is given.
    explicit GxSprite(double spriteX = 0, double spriteY = 0, const GxImageSource& simpleGraphic = {});
    ~GxSprite() override;

    /// Once: the object part, then the animation, points, frame pixels and the use of the graphic.
    void destroy() override;
    /// The object's update, then the animation's.
    void update(double elapsed) override;
    /// Only the animation's part of update.
    void updateAnimation(double elapsed);
    /// One quad of the current frame on each visible camera that shows the sprite.
    void draw() override;
    void prefetch() const override;
    void initVars() override;
    /// May the sprite be visible on the camera (a bounding circle when turned or scaled).
    [[nodiscard]] bool isOnScreen(GxCamera* camera = nullptr) override;
    double set_angle(double value) override;

    // --- loading
    /// A new sprite (at (0, 0)) showing this one's frames and animations.
    [[nodiscard]] virtual std::shared_ptr<GxSprite> clone();
    virtual GxSprite& loadGraphicFromSprite(GxSprite& sprite);
    /// The whole image, or with animated frames of frameWidth x frameHeight (0: derived from the image).
    virtual GxSprite& loadGraphic(const GxImageSource& graphicSource, bool animated = false, std::int32_t frameWidth = 0,
                                  std::int32_t frameHeight = 0, bool unique = false,
                                  const std::optional<std::string>& key = std::nullopt);
    /// A strip of rotations copies of the image (or of one square frame of it), one per angle step.
    virtual GxSprite& loadRotatedGraphic(const GxImageSource& graphicSource, std::int32_t rotations = 16,
                                         std::int32_t frame = -1, bool antiAliasing = false, bool autoBuffer = false,
                                         const std::optional<std::string>& key = std::nullopt);
    GxSprite& loadRotatedFrame(GxFrame& frame, std::int32_t rotations = 16, bool antiAliasing = false,
                               bool autoBuffer = false);
    /// A plain rectangle of colour (shared by sprites asking for the same size and colour unless unique).
    virtual GxSprite& makeGraphic(std::int32_t graphicWidth, std::int32_t graphicHeight,
                                  std::uint32_t graphicColor = 0xFFFFFFFF, bool unique = false,
                                  std::optional<std::string> key = std::nullopt);
    /// Replaces the frames, keeping the animations (and the playing one) when saveAnimations is set.
    GxSprite& setFrames(std::shared_ptr<GxFramesCollection> newFrames, bool saveAnimations = true);
    /// Called whenever a new frame collection was installed.
    virtual void graphicLoaded();

    // --- frames and size
    virtual void resetHelpers();
    void resetFrame();
    void resetSize();
    void resetFrameSize();
    void resetSizeFromFrame();
    /// Scales to that size in pixels; a side of 0 or less keeps the aspect. Both 0 or less: nothing.
    void setGraphicSize(std::int32_t newWidth = 0, std::int32_t newHeight = 0);
    /// The hitbox becomes the scaled frame, centred.
    void updateHitbox();
    void centerOffsets(bool adjustPosition = false);
    void centerOrigin();
    /// The frame's middle in point (a new pooled one when null).
    GxPoint* getGraphicMidpoint(GxPoint* point = nullptr) const;

    // --- pixels
    /// Paints the current frame into framePixels when it must; returns framePixels.
    std::shared_ptr<kit::BitmapData> updateFramePixels();
    virtual void calcFrame(bool runOnCpp = false);
    virtual void drawFrame(bool force = false);
    /// Draws the brush's frame into this sprite's graphic at (stampX, stampY); both need a graphic.
    virtual void stamp(GxSprite& brush, std::int32_t stampX = 0, std::int32_t stampY = 0);
    /// Replaces every pixel of the colour in the graphic; the replaced positions with fetchPositions.
    virtual std::optional<std::vector<GxPoint*>> replaceColor(std::uint32_t color, std::uint32_t newColor,
                                                              bool fetchPositions = false);
    /// Whether the pixel under the point has at least mask alpha (with the sprite's alpha applied once).
    virtual bool pixelsOverlapPoint(GxPoint* point, std::int32_t mask = 0xFF, GxCamera* camera = nullptr);

    // --- drawing and colour
    [[nodiscard]] bool isSimpleRender(GxCamera* camera = nullptr) const;
    [[nodiscard]] bool isSimpleRenderBlit(GxCamera* camera = nullptr) const;
    void drawComplex(GxCamera& camera);
    void drawSimple(GxCamera& camera);
    /// Loads the default picture when the sprite has no frame.
    void checkEmptyFrame();
    void updateTrig();
    virtual void updateColorTransform();
    void setColorTransform(double redMultiplier = 1, double greenMultiplier = 1, double blueMultiplier = 1,
                           double alphaMultiplier = 1, std::int32_t redOffset = 0, std::int32_t greenOffset = 0,
                           std::int32_t blueOffset = 0, std::int32_t alphaOffset = 0);

    // --- facing and flips
    void setFacingFlip(std::int32_t direction, bool flipHorizontal, bool flipVertical);
    [[nodiscard]] bool checkFlipX() const;
    [[nodiscard]] bool checkFlipY() const;

    // --- properties
    [[nodiscard]] virtual std::shared_ptr<kit::BitmapData> get_pixels() const;
    virtual std::shared_ptr<kit::BitmapData> set_pixels(std::shared_ptr<kit::BitmapData> pixelsValue);
    /// Returns the frame finally shown (the first of the collection for null, when there is one).
    virtual std::shared_ptr<GxFrame> set_frame(std::shared_ptr<GxFrame> value);
    virtual std::int32_t set_facing(std::int32_t direction);
    virtual double set_alpha(double value);
    virtual std::uint32_t set_color(std::uint32_t value);
    virtual std::optional<kit::BlendMode> set_blend(std::optional<kit::BlendMode> value);
    /// Counts the sprite's use: the new graphic's count goes up, then the old one's down.
    virtual std::shared_ptr<GxGraphic> set_graphic(std::shared_ptr<GxGraphic> value);
    virtual std::shared_ptr<GxFramesCollection> set_frames(std::shared_ptr<GxFramesCollection> value);
    virtual bool set_flipX(bool value);
    virtual bool set_flipY(bool value);
    /// The rectangle (not owned; rounded in place) clips the shown frame; null shows it whole.
    GxRect* set_clipRect(GxRect* rect);
    bool set_antialiasing(bool value);
    bool set_useFramePixels(bool value);
    [[nodiscard]] const std::shared_ptr<GxGraphic>& get_graphic() const { return graphic; }

    [[nodiscard]] std::optional<double> getNumericProperty(std::string_view name) override;
    bool setNumericProperty(std::string_view name, double value) override;
    [[nodiscard]] const core::ClassInfo* classInfo() const override { return &CLASS_INFO(); }
    [[nodiscard]] static const core::ClassInfo& CLASS_INFO();

    /// Owned; plays frame animations.
    std::shared_ptr<GxAnimationController> animation;
    /// The current frame painted into a bitmap of the sprite's own; owned.
    std::shared_ptr<kit::BitmapData> framePixels;
    /// Draw from framePixels instead of the shared graphic. Write through set_useFramePixels.
    bool useFramePixels = true;
    bool antialiasing = false;
    /// The frame's pixels must be painted again before they are used.
    bool dirty = true;
    /// The current frame, shared with the collection. Write through set_frame.
    std::shared_ptr<GxFrame> frame;
    std::int32_t frameWidth = 0;
    std::int32_t frameHeight = 0;
    std::int32_t numFrames = 0;
    /// Shared with the cache. Write through set_frames.
    std::shared_ptr<GxFramesCollection> frames;
    /// The cached image of the frames; the sprite holds one use of it. Write through set_graphic.
    std::shared_ptr<GxGraphic> graphic;
    /// Degrees between pre-rotated frames; above 0 the frames already show the angle.
    double bakedRotationAngle = 0;
    /// In [0, 1]; write through set_alpha.
    double alpha = 1;
    std::int32_t facing = GxObject::RIGHT;
    bool flipX = false;
    bool flipY = false;
    /// Owned: pivot of rotation and scaling from the frame's top-left corner.
    GxPoint* origin = nullptr;
    /// Owned: subtracted from the position when drawing.
    GxPoint* offset = nullptr;
    /// Owned.
    GxPoint* scale = nullptr;
    std::optional<kit::BlendMode> blend;
    /// Tint; write through set_color.
    std::uint32_t color = 0xffffff;
    kit::ColorTransform colorTransform;
    bool useColorTransform = false;
    /// Not owned.
    GxRect* clipRect = nullptr;
    /// Passed through to the camera with every quad.
    std::shared_ptr<void> shader;

    std::shared_ptr<GxFrame> _frame;
    std::shared_ptr<GxGraphic> _frameGraphic;
    kit::Point _flashPoint;
    kit::Rectangle _flashRect;
    kit::Rectangle _flashRect2;
    kit::Point _flashPointZero;
    GxMatrix _matrix;
    /// Owned.
    GxPoint* _halfSize = nullptr;
    double _sinAngle = 0;
    double _cosAngle = 1;
    bool _angleChanged = true;
    std::unordered_map<std::int32_t, FacingFlip> _facingFlip;

protected:
    /// The sprite's own helpers; the constructor runs it once after the object part.
    void initSpriteVars();

private:
    // Held inside the sprite for the same reason as the object's own points.
    GxPoint _heldOrigin{IGxPooled::Held{}, 0, 0};
    GxPoint _heldOffset{IGxPooled::Held{}, 0, 0};
    GxPoint _heldScale{IGxPooled::Held{}, 1, 1};
    GxPoint _heldHalfSize{IGxPooled::Held{}, 0, 0};
};
