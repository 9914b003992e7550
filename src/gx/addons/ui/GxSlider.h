// A horizontal slider bound by name to a numeric property of another object: dragging the handle writes the
// property, and every update reads it back and puts the handle where the stored value says. Reads the mouse
// only (screen position and left button).
#pragma once
#include "gx/GxSprite.h"
#include "gx/group/GxTypedSpriteGroup.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace core
{
class NumericProperties;
}
class GxRect;
class GxText;

/// The bound object is any core::NumericProperties, held without ownership (it usually owns the slider):
/// - no object, or one that has been freed or destroyed, reads as null: the value never changes and nothing
///   is written;
/// - a property the object does not have (nullopt) reads as null and is still written by a drag; whether
///   that write takes is the object's business (an Int property truncates toward zero);
/// - a read that throws is "not a valid field": set_varString then unbinds the name.
class GxSlider : public GxTypedSpriteGroup<GxSprite>
{
public:
    using Callback = std::function<void(double relativePos)>;

    /// A track of width x height pixels at (x + 7, y + 18) for values minValue..maxValue, with a handle
    /// thickness pixels wide; colours are ARGB. The four labels are centred on the track.
    GxSlider(const std::shared_ptr<core::NumericProperties>& object, std::optional<std::string> varName,
             double sliderX = 0, double sliderY = 0, double minimum = 0, double maximum = 10,
             std::int32_t trackWidth = 100, std::int32_t trackHeight = 15, std::int32_t thickness = 3,
             std::uint32_t trackColor = 0xFF000000, std::uint32_t handleColor = 0xFF828282);
    ~GxSlider() override;

    /// Builds the track, the handle, the four labels and the hit area; the constructor calls it once.
    void createSlider();
    /// Hover, drag and sounds from the mouse, then the value read back, the handle put at it and the value
    /// label written, then the members' update. Nothing after destroy.
    void update(double elapsed) override;
    /// Reads the bound variable and puts the handle where its value lies, as every update does.
    void followValue();
    /// Writes the field and calls callback when the handle's position changed since the last write.
    void updateValue();
    /// Shows the name, minimum and maximum labels with those texts (null hides one, keeping its text), the
    /// value label when showValue is set, and sets all four to textSize.
    void setTexts(const std::optional<std::string>& name, bool showValue = true,
                  const std::optional<std::string>& minText = std::nullopt,
                  const std::optional<std::string>& maxText = std::nullopt, std::int32_t textSize = 8);
    /// Binds the property of that name (null: none). A read that throws unbinds it; returns value either way.
    std::optional<std::string> set_varString(const std::optional<std::string>& name);
    [[nodiscard]] const std::optional<std::string>& get_varString() const { return varString; }
    /// The handle's x for the current value, kept between the track's left end and its right end.
    [[nodiscard]] double get_expectedPos() const;
    /// The handle's place along the track, from 0 (left end) to 1 (handle against the right end).
    [[nodiscard]] double get_relativePos() const;
    /// The six members and the hit area; later calls do nothing.
    void destroy() override;

    [[nodiscard]] const core::ClassInfo* classInfo() const override { return &CLASS_INFO(); }
    [[nodiscard]] static const core::ClassInfo& CLASS_INFO();

    /// The members, owned; the caller may restyle them. Null after destroy.
    std::shared_ptr<GxSprite> body;
    std::shared_ptr<GxSprite> handle;
    std::shared_ptr<GxText> minLabel;
    std::shared_ptr<GxText> maxLabel;
    std::shared_ptr<GxText> nameLabel;
    std::shared_ptr<GxText> valueLabel;
    /// The value last read from the bound field.
    double value = 0;
    double minValue = 0;
    double maxValue = 10;
    /// Digits after the point the value label shows.
    std::int32_t decimals = 0;
    /// Asset ids of the sounds played when a press starts on the slider and when the pointer enters it.
    std::optional<std::string> clickSound;
    std::optional<std::string> hoverSound;
    /// The slider's alpha while hovered; 1 leaves the alpha alone.
    double hoverAlpha = 0.5;
    /// Called with relativePos whenever a drag changes it.
    Callback callback;
    /// Whether a drag writes the bound field.
    bool setVariable = true;
    /// Write through set_varString.
    std::optional<std::string> varString;

    /// Owned, pooled: the track's rectangle, moved with the slider at every update.
    GxRect* _bounds = nullptr;
    std::int32_t _width = 100;
    std::int32_t _height = 15;
    std::int32_t _thickness = 3;
    std::uint32_t _color = 0xFF000000;
    std::uint32_t _handleColor = 0xFF828282;
    /// Not owned.
    std::weak_ptr<core::NumericProperties> _object;
    /// relativePos at the last write.
    double _lastPos = 0;
    bool _justClicked = false;
    bool _justHovered = false;

private:
    /// The bound object while it lives and is not destroyed; null otherwise.
    [[nodiscard]] std::shared_ptr<core::NumericProperties> boundObject() const;
};
