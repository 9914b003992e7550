// Anything on the display list: position, scale, rotation, alpha, visibility, clip and colour transform,
// composed down the tree when rendered. Held in std::shared_ptr; the parent and stage pointers do not own.
#pragma once
#include "kit/BitmapFilter.h"
#include "kit/BlendMode.h"
#include "kit/ColorTransform.h"
#include "kit/EventDispatcher.h"
#include "kit/Matrix.h"
#include "kit/Point.h"
#include "kit/Rectangle.h"
#include "kit/Transform.h"

#include "core/NumericProperties.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit
{
class BitmapData;
class DisplayObjectContainer;
class Graphics;
class LoaderInfo;
class Stage;

class DisplayObject : public EventDispatcher, public core::NumericProperties
{
public:
    DisplayObject();
    ~DisplayObject() override;

    [[nodiscard]] const std::string& get_name() const { return _name; }
    void set_name(std::string value) { _name = std::move(value); }
    /// The container holding this object, or nullptr. Non-owning.
    [[nodiscard]] DisplayObjectContainer* get_parent() const { return _parent; }
    /// The stage while this object is in a tree attached to it, else nullptr. Non-owning.
    [[nodiscard]] virtual Stage* get_stage() const { return _stage; }
    /// The root of the tree this object is in (itself when it has no parent).
    [[nodiscard]] DisplayObject* get_root();
    [[nodiscard]] std::shared_ptr<LoaderInfo> get_loaderInfo() const { return _loaderInfo; }
    void set_loaderInfo(std::shared_ptr<LoaderInfo> value) { _loaderInfo = std::move(value); }

    [[nodiscard]] double get_x() const { return _x; }
    void set_x(double value) { _x = value; }
    [[nodiscard]] double get_y() const { return _y; }
    void set_y(double value) { _y = value; }
    [[nodiscard]] double get_scaleX() const { return _scaleX; }
    void set_scaleX(double value) { _scaleX = value; }
    [[nodiscard]] double get_scaleY() const { return _scaleY; }
    void set_scaleY(double value) { _scaleY = value; }
    /// Degrees, clockwise on screen (y points down), about the object's own origin.
    [[nodiscard]] double get_rotation() const { return _rotation; }
    void set_rotation(double degrees) { _rotation = degrees; }
    /// Stored as given; the renderer clamps it into 0..1.
    [[nodiscard]] double get_alpha() const { return _alpha; }
    void set_alpha(double value) { _alpha = value; }
    /// False hides this object and everything beneath it.
    [[nodiscard]] bool get_visible() const { return _visible; }
    void set_visible(bool value) { _visible = value; }
    [[nodiscard]] BlendMode get_blendMode() const { return _blendMode; }
    void set_blendMode(BlendMode value) { _blendMode = value; }

    /// Width of the bounds in the parent's space (scale included); setting it changes scaleX.
    [[nodiscard]] virtual double get_width();
    virtual void set_width(double value);
    /// Height of the bounds in the parent's space (scale included); setting it changes scaleY.
    [[nodiscard]] virtual double get_height();
    virtual void set_height(double value);

    /// The clip rectangle in local coordinates; content outside it is not drawn. Its x/y scroll the content.
    [[nodiscard]] const std::optional<Rectangle>& get_scrollRect() const { return _scrollRect; }
    void set_scrollRect(std::optional<Rectangle> value) { _scrollRect = value; }
    /// Kept but not rendered.
    [[nodiscard]] const std::vector<std::shared_ptr<BitmapFilter>>& get_filters() const { return _filters; }
    void set_filters(const std::vector<std::shared_ptr<BitmapFilter>>& value) { _filters = value; }

    /// The object's matrix and colour transform; `get_transform().set_colorTransform(ct)` writes back.
    [[nodiscard]] Transform get_transform() { return Transform(*this); }
    [[nodiscard]] const ColorTransform& colorTransform() const { return _colorTransform; }
    void setColorTransform(const ColorTransform& value) { _colorTransform = value; }

    /// Position, rotation and scale as one matrix (local to parent).
    [[nodiscard]] Matrix localMatrix() const;
    /// Local to parent including the scrollRect offset: what the object's graphics and children are drawn by.
    [[nodiscard]] Matrix contentMatrix() const;
    /// Local to stage (or to the root when off stage), scrollRect offsets included.
    [[nodiscard]] Matrix concatenatedMatrix() const;
    /// Own colour transform with the alpha (clamped into 0..1) folded into the alpha multiplier.
    [[nodiscard]] ColorTransform effectiveColorTransform() const;

    /// The last pointer position in local coordinates (unrounded); 0 when off stage.
    [[nodiscard]] double get_mouseX() const;
    [[nodiscard]] double get_mouseY() const;
    [[nodiscard]] Point localToGlobal(const Point& local) const;
    [[nodiscard]] Point globalToLocal(const Point& global) const;
    /// Bounds of this object and its children in the space of targetSpace (nullptr: this object's own space).
    [[nodiscard]] Rectangle getBounds(const DisplayObject* targetSpace);
    /// True when the stage point lies in the bounds (shapeFlag false) or on drawn content (shapeFlag true).
    [[nodiscard]] bool hitTestPoint(double stageX, double stageY, bool shapeFlag = false);

    /// Reads a numeric property by name ("x", "y", "scaleX", "scaleY", "rotation", "alpha", "width",
    /// "height"); nullopt for an unknown name. Tweens use it; subclasses may add names.
    [[nodiscard]] std::optional<double> getNumericProperty(std::string_view name) override;
    /// Writes a numeric property by name; false for an unknown name.
    bool setNumericProperty(std::string_view name, double value) override;

    /// Sends the event here and, when it bubbles, to each ancestor; capture listeners of the ancestors run
    /// first, from the root down.
    bool dispatchEvent(Event& event) override;
    [[nodiscard]] bool willTrigger(std::string_view type) const override;

    // --- content hooks for subclasses that make their picture themselves (text fields, bitmaps) ---

    /// A bitmap drawn at the local origin beneath this object's graphics and children, or nullptr for none.
    /// Called once per rendered frame for each visible object on stage, and by BitmapData::draw. The bitmap
    /// must stay alive until the next call; the renderer re-uploads it when its pixels changed.
    [[nodiscard]] virtual BitmapData* contentBitmap() { return nullptr; }
    /// Local rectangle that counts as the content for bounds and hit tests. The default is the content
    /// bitmap's rectangle at the origin, or nothing without one; a text field reports its field box.
    [[nodiscard]] virtual std::optional<Rectangle> contentBounds();
    /// Whether the content bitmap is sampled bilinearly when scaled or turned (default: nearest).
    [[nodiscard]] virtual bool contentSmoothing() const { return false; }
    /// Whether the content snaps to whole pixels when drawn untransformed (default: no).
    [[nodiscard]] virtual bool contentPixelSnapping() const { return false; }
    /// The vector graphics of this object, or nullptr (sprites have one).
    [[nodiscard]] virtual Graphics* graphicsOrNull() { return nullptr; }

protected:
    /// Called when this object joined the stage (before its "addedToStage") or left it (stage nullptr, after
    /// its "removedFromStage").
    virtual void onStageChanged(Stage* /*stage*/) {}

private:
    friend class DisplayObjectContainer;
    friend class Stage;

    void attachToStage(Stage* stage);
    void detachFromStage();
    void forgetStage();
    void collectBounds(const Matrix& toSpace, Rectangle& bounds, bool& any);
    bool hitContent(double localX, double localY, bool shapeFlag);

    std::string _name;
    DisplayObjectContainer* _parent = nullptr; // non-owning; the parent owns this object
    Stage* _stage = nullptr;                   // non-owning
    std::shared_ptr<LoaderInfo> _loaderInfo;
    double _x = 0, _y = 0;
    double _scaleX = 1, _scaleY = 1;
    double _rotation = 0;
    double _alpha = 1;
    bool _visible = true;
    BlendMode _blendMode = BlendMode::NORMAL;
    std::optional<Rectangle> _scrollRect;
    ColorTransform _colorTransform;
    std::vector<std::shared_ptr<BitmapFilter>> _filters;
};
} // namespace kit
