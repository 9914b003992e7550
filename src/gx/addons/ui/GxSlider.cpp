/*
 * Keeps a draggable handle and a numeric property of another object in step. While the mouse is
 * pressed over the track, update moves the handle to the pointer and turns its place into a value
 * that is written to the property. It then reads the property back and puts the handle where the
 * stored value lies, so the property has the last word over the drag. The object is held weakly
 * and looked up again at each access, so the slider outlives it without harm.
 */
#include "gx/addons/ui/GxSlider.h"

#include "gx/GxG.h"
#include "gx/input/mouse/GxMouse.h"
#include "gx/math/GxMath.h"
#include "gx/math/GxRect.h"
#include "gx/system/frontEnds/SoundFrontEnd.h"
#include "gx/text/GxText.h"
#include "gx/text/GxTextAlign.h"
#include "gx/util/GxColor.h"
#include "gx/util/GxDestroyUtil.h"
#include "gx/util/GxSpriteUtil.h"
#include "gx/util/LineStyle.h"

#include "core/Number.h"
#include "core/NumericProperties.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace
{
// The track's top-left corner relative to the slider's position.
constexpr double TRACK_X = 7;
// Leaves room above the track for the name label, which sits at the slider's top.
constexpr double TRACK_Y = 18;
// Gap between the track and the labels under it.
constexpr double LABEL_GAP = 3;
// Field width of the minimum and maximum labels, centred on the track's ends.
constexpr double END_LABEL_WIDTH = 100;

std::shared_ptr<GxText> makeLabel(double labelX, double labelY, double fieldWidth, std::optional<std::string> text,
                                  std::uint32_t color)
{
    auto label = std::make_shared<GxText>(labelX, labelY, fieldWidth, std::move(text));
    label->set_alignment(GxTextAlign::CENTER);
    label->set_color(color);
    return label;
}
} // namespace

GxSlider::GxSlider(const std::shared_ptr<core::NumericProperties>& object, std::optional<std::string> varName,
                   double sliderX, double sliderY, double minimum, double maximum, std::int32_t trackWidth,
                   std::int32_t trackHeight, std::int32_t thickness, std::uint32_t trackColor,
                   std::uint32_t handleColor)
    : GxTypedSpriteGroup<GxSprite>(0, 0)
{
    set_x(sliderX);
    set_y(sliderY);
    // One digit more than the more precise limit: limits of 0 and 0.25 give 2 + 1 = 3.
    decimals = std::max(GxMath::getDecimals(minimum), GxMath::getDecimals(maximum)) + 1;
    minValue = minimum;
    maxValue = maximum;
    _object = object;
    // Needs _object set first, because the name is tried on the object. createSlider comes last,
    // as it reads the name, limits, sizes and colours stored here.
    set_varString(varName);
    _width = trackWidth;
    _height = trackHeight;
    _thickness = thickness;
    _color = trackColor;
    _handleColor = handleColor;
    createSlider();
}

GxSlider::~GxSlider()
{
    // Gives the rectangle back to the pool when destroy was not called; after destroy the pointer
    // is already null.
    _bounds = GxDestroyUtil::put(_bounds);
}

void GxSlider::createSlider()
{
    // The offset doubles as the track's place within the slider: the hit area and both position
    // conversions add or subtract it.
    offset->set(TRACK_X, TRACK_Y);
    GxDestroyUtil::put(_bounds);
    _bounds = GxRect::get(x + TRACK_X, y + TRACK_Y, _width, _height);

    // Keyed by size, colour and thickness, so equal sliders share one track image.
    const std::string trackKey = "slider:W=" + std::to_string(_width) + "H=" + std::to_string(_height) +
                                 "C=" + GxColor(_color).toHexString(true, true) + "T=" + std::to_string(_thickness);
    body = std::make_shared<GxSprite>(TRACK_X, TRACK_Y);
    body->makeGraphic(_width, _height, 0x00000000, false, trackKey);
    LineStyle line;
    line.color = _color;
    line.thickness = _thickness;
    GxSpriteUtil::drawLine(*body, 0, _height * 0.5, _width, _height * 0.5, &line);

    handle = std::make_shared<GxSprite>(TRACK_X, TRACK_Y);
    handle->makeGraphic(_thickness, _height, _handleColor);

    // With the default height of 15 this is 18 + 15 + 3 = 36.
    const double underTrack = TRACK_Y + _height + LABEL_GAP;
    nameLabel = makeLabel(TRACK_X, 0, _width, varString, _color);
    valueLabel = makeLabel(TRACK_X, underTrack, _width, std::nullopt, _handleColor);
    // Half the field width to the left centres the text on the track's end: 7 - 50 = -43, so the
    // field runs from -43 to 57 around 7.
    minLabel =
        makeLabel(TRACK_X - END_LABEL_WIDTH / 2, underTrack, END_LABEL_WIDTH, core::formatNumber(minValue), _color);
    maxLabel = makeLabel(TRACK_X + _width - END_LABEL_WIDTH / 2, underTrack, END_LABEL_WIDTH,
                         core::formatNumber(maxValue), _color);

    add(body);
    add(handle);
    add(nameLabel);
    add(valueLabel);
    add(minLabel);
    add(maxLabel);
}

void GxSlider::update(double elapsed)
{
    if (_bounds == nullptr || !handle || !offset)
        return;
    // The hit area follows the slider, so a slider moved or tweened after it was built is hit where it is.
    _bounds->set(x + offset->x, y + offset->y, _width, _height);

    if (GxMath::mouseInGxRect(false, _bounds))
    {
        if (hoverAlpha != 1)
            set_alpha(hoverAlpha);
        // Plays once per entry, since _justHovered stays set until the pointer leaves the track.
        if (hoverSound && !_justHovered && GxG::sound)
            GxG::sound->play(*hoverSound);
        _justHovered = true;

        if (GxG::mouse && GxG::mouse->get_pressed())
        {
            // The handle's left edge goes to the pointer. updateValue must run before followValue
            // below, which moves the handle again and would lose the dragged position.
            handle->set_x(GxG::mouse->screenX);
            updateValue();
            if (clickSound && !_justClicked)
            {
                if (GxG::sound)
                    GxG::sound->play(*clickSound);
                _justClicked = true;
            }
        }
        else
            _justClicked = false;
    }
    else
    {
        if (hoverAlpha != 1)
            set_alpha(1);
        _justHovered = false;
    }

    // Runs without the mouse too, so a property changed elsewhere moves the handle.
    followValue();

    if (valueLabel)
        valueLabel->set_text(core::formatNumber(GxMath::roundDecimal(value, decimals)));

    GxTypedSpriteGroup<GxSprite>::update(elapsed);
}

void GxSlider::followValue()
{
    if (!handle)
        return;
    // When nothing can be read, value keeps its last number and the handle goes back to the place
    // of that number.
    if (varString)
        if (const std::shared_ptr<core::NumericProperties> object = boundObject())
            if (const std::optional<double> stored = object->getNumericProperty(*varString))
                value = *stored;
    const double expected = get_expectedPos();
    if (handle->x != expected)
        handle->set_x(expected);
}

void GxSlider::updateValue()
{
    // Holding the handle still gives the same position, so neither the write nor the callback
    // repeats at every update.
    const double pos = get_relativePos();
    if (pos == _lastPos)
        return;
    // Maps 0..1 onto the range: 0.57 on 0..10 writes 5.7. The value field is left alone here;
    // followValue picks up what the object really stored, so an Int property keeps 5 and the
    // handle settles at 5.
    if (setVariable && varString)
        if (const std::shared_ptr<core::NumericProperties> object = boundObject())
            object->setNumericProperty(*varString, (maxValue - minValue) * pos + minValue);
    // Stored before the callback, so a callback that calls updateValue again at the same position
    // returns at once.
    _lastPos = pos;
    if (callback)
        callback(pos);
}

void GxSlider::setTexts(const std::optional<std::string>& name, bool showValue,
                        const std::optional<std::string>& minText, const std::optional<std::string>& maxText,
                        std::int32_t textSize)
{
    // Points at the caller's arguments, which is fine because the table is used only within this
    // call.
    const std::pair<GxText*, const std::optional<std::string>*> titled[] = {
        {nameLabel.get(), &name}, {minLabel.get(), &minText}, {maxLabel.get(), &maxText}};
    for (const auto& [label, text] : titled)
    {
        if (label == nullptr)
            continue;
        if (*text)
            label->set_text(**text);
        label->set_visible(text->has_value());
    }
    if (valueLabel)
        valueLabel->set_visible(showValue);
    for (GxText* label : {nameLabel.get(), valueLabel.get(), minLabel.get(), maxLabel.get()})
        if (label != nullptr)
            label->set_size(textSize);
}

std::optional<std::string> GxSlider::set_varString(const std::optional<std::string>& name)
{
    try
    {
        // The result is dropped, as only a throw matters. With no live object the name is bound
        // untested.
        if (name)
            if (const std::shared_ptr<core::NumericProperties> object = boundObject())
                static_cast<void>(object->getNumericProperty(*name));
        varString = name;
    }
    catch (const std::exception&)
    {
        // Not a valid field of the object. The engine's log drops messages in this build, so unbinding is
        // all that shows.
        varString = std::nullopt;
    }
    // The name comes back even when it was unbound; get_varString tells what is really bound.
    return name;
}

double GxSlider::get_expectedPos() const
{
    if (!handle || !offset)
        return 0;
    const double left = x + offset->x;
    // May be negative: with minValue 10 and maxValue 0, a value of 10 still gives fraction 0, the
    // left end.
    const double range = maxValue - minValue;
    // The handle's own width is taken off, so at maxValue its right edge meets the track's end.
    // For a slider at x 0 with the default sizes, span is 100 - 3 = 97 and value 5 of 0..10 gives
    // 7 + 0.5 * 97 = 55.5.
    const double span = _width - handle->get_width();
    double pos = left;
    // An empty range or a handle as wide as the track leaves the handle at the left end.
    if (range != 0 && span > 0)
        pos += (value - minValue) / range * span;
    if (pos > left + _width)
        pos = left + _width;
    if (pos < left)
        pos = left;
    return pos;
}

// The inverse of get_expectedPos, with the same span: a handle at 55.5 gives (55.5 - 0 - 7) / 97 =
// 0.5. The two must change together, or the handle would drift from the pointer during a drag.
double GxSlider::get_relativePos() const
{
    if (!handle || !offset)
        return 0;
    const double span = _width - handle->get_width();
    // A handle as wide as the track has nowhere to go.
    if (!(span > 0))
        return 0;
    // Kept in [0, 1], so a drag never writes a value outside the range.
    return std::clamp((handle->x - x - offset->x) / span, 0.0, 1.0);
}

void GxSlider::destroy()
{
    if (isDestroyed())
        return;
    body = GxDestroyUtil::destroy(body);
    handle = GxDestroyUtil::destroy(handle);
    minLabel = GxDestroyUtil::destroy(minLabel);
    maxLabel = GxDestroyUtil::destroy(maxLabel);
    nameLabel = GxDestroyUtil::destroy(nameLabel);
    valueLabel = GxDestroyUtil::destroy(valueLabel);
    // A null _bounds is also what makes a later update return early.
    _bounds = GxDestroyUtil::put(_bounds);
    GxTypedSpriteGroup<GxSprite>::destroy();
}

const core::ClassInfo& GxSlider::CLASS_INFO()
{
    // No factory: a slider needs the object it is bound to.
    static const core::ClassInfo info("gx.addons.ui.GxSlider", &GxSprite::CLASS_INFO(), nullptr);
    return info;
}

std::shared_ptr<core::NumericProperties> GxSlider::boundObject() const
{
    std::shared_ptr<core::NumericProperties> object = _object.lock();
    // An object can be destroyed while others still hold it, so a successful lock is not enough.
    if (object && object->isPropertyTargetDestroyed())
        return nullptr;
    // Returned as an owning pointer, so the object stays alive while the caller reads or writes
    // it.
    return object;
}
