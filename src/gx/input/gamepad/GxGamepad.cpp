/*
 * Keeps the state of one controller and answers questions about it. Axis values arrive from
 * outside; handleAxisMove turns a stick's movement into presses of direction buttons, and update()
 * presses or releases the buttons that stand for axes before it advances the buttons by one step.
 * Queries by input id go through the mapping to a raw number first and then look up the button or
 * axis stored under it. The dead zone is applied when an axis is read, so the axis list itself
 * holds the values as they were written.
 */
#include "gx/input/gamepad/GxGamepad.h"

#include "gx/input/gamepad/GxGamepadAnalogStick.h"
#include "gx/input/gamepad/GxGamepadButton.h"
#include "gx/input/gamepad/GxGamepadInputID.h"
#include "gx/input/gamepad/GxGamepadManager.h"
#include "gx/input/gamepad/mappings/LogitechMapping.h"
#include "gx/input/gamepad/mappings/MFiMapping.h"
#include "gx/input/gamepad/mappings/MayflashWiiRemoteMapping.h"
#include "gx/input/gamepad/mappings/OUYAMapping.h"
#include "gx/input/gamepad/mappings/PS4Mapping.h"
#include "gx/input/gamepad/mappings/PSVitaMapping.h"
#include "gx/input/gamepad/mappings/WiiRemoteMapping.h"
#include "gx/input/gamepad/mappings/XInputMapping.h"
#include "gx/math/GxPoint.h"
#include "gx/math/GxVector.h"
#include "gx/util/GxDestroyUtil.h"
#include "gx/util/GxStringUtil.h"
#include "gx/util/LabelValuePair.h"

#include <cmath>

namespace
{
// The first step of a press counts as pressed too, so a test for held buttons does not miss the
// step in which the button went down.
bool isPressedState(std::int32_t s)
{
    return s == GxInputStatus::PRESSED || s == GxInputStatus::JUST_PRESSED;
}
bool isJustPressedState(std::int32_t s)
{
    return s == GxInputStatus::JUST_PRESSED;
}
bool isJustReleasedState(std::int32_t s)
{
    return s == GxInputStatus::JUST_RELEASED;
}
} // namespace

GxGamepad::GxGamepad(std::int32_t gamepadID, GxGamepadManager* gamepadManager, std::optional<GxGamepadModel> model,
                     std::optional<GxGamepadAttachment> attachment)
    : id(gamepadID), pressed(GxInputStatus::PRESSED, this), justPressed(GxInputStatus::JUST_PRESSED, this),
      justReleased(GxInputStatus::JUST_RELEASED, this), analog(this), motion(this), pointer(this), axis(6, 0.0),
      manager(gamepadManager)
{
    ball = GxPoint::get();
    hat = GxPoint::get();
    // Must be set before set_model, because createMappingForModel hands the current _attachment to
    // the new mapping.
    _attachment = attachment.value_or(GxGamepadAttachment::NONE);
    set_model(model.value_or(GxGamepadModel::XINPUT));
    // Copied once here; later set_model calls change _model and leave this one alone.
    detectedModel = _model;
}

GxGamepad::~GxGamepad()
{
    // Pooled points go back even when nobody called destroy().
    ball = GxDestroyUtil::put(ball);
    hat = GxDestroyUtil::put(hat);
}

GxGamepadModel GxGamepad::set_model(GxGamepadModel model)
{
    _model = model;
    // The old mapping lives on for as long as someone else shares it, but this gamepad no longer
    // consults it.
    mapping = createMappingForModel(model);
    return model;
}

GxGamepadAttachment GxGamepad::set_attachment(GxGamepadAttachment attachment)
{
    // Stored as well as passed on, so that a mapping made by a later set_model starts with the
    // same attachment.
    _attachment = attachment;
    if (mapping)
        mapping->set_attachment(attachment);
    return attachment;
}

double GxGamepad::get_deadZone() const
{
    // The test asks whether a global dead zone is there, not what it is: a global value of 0 still
    // overrides the gamepad's own.
    if (manager != nullptr && manager->globalDeadZone)
        return *manager->globalDeadZone;
    return _deadZone;
}

double GxGamepad::set_deadZone(double value)
{
    _deadZone = value;
    return value;
}

std::shared_ptr<GxGamepadMapping> GxGamepad::createMappingForModel(GxGamepadModel model) const
{
    switch (model)
    {
    case GxGamepadModel::LOGITECH:
        return std::make_shared<LogitechMapping>(_attachment);
    case GxGamepadModel::OUYA:
        return std::make_shared<OUYAMapping>(_attachment);
    case GxGamepadModel::PS4:
        return std::make_shared<PS4Mapping>(_attachment);
    case GxGamepadModel::PSVITA:
        return std::make_shared<PSVitaMapping>(_attachment);
    case GxGamepadModel::MAYFLASH_WII_REMOTE:
        return std::make_shared<MayflashWiiRemoteMapping>(_attachment);
    case GxGamepadModel::WII_REMOTE:
        return std::make_shared<WiiRemoteMapping>(_attachment);
    case GxGamepadModel::MFI:
        return std::make_shared<MFiMapping>(_attachment);
    // Both leave the switch for the XInput mapping below, so the result is never null.
    case GxGamepadModel::XINPUT:
    case GxGamepadModel::UNKNOWN:
        break;
    }
    return std::make_shared<XInputMapping>(_attachment);
}

std::string GxGamepad::toString() const
{
    return GxStringUtil::getDebugString({
        LabelValuePair::weak("id", id),
        LabelValuePair::weak("model", ::toString(_model)),
        LabelValuePair::weak("deadZone", get_deadZone()),
    });
}

GxGamepadButton* GxGamepad::getButton(std::int32_t rawID)
{
    // Negative ids never make a button: nothing could own it. A destroyed gamepad makes none either.
    if (rawID < 0 || rawID >= MAX_BUTTONS || !connected)
        return nullptr;
    const auto index = static_cast<std::size_t>(rawID);
    // The list grows just far enough: asking an empty list for id 7 makes 8 slots, of which 0 to 6
    // stay empty. Loops over buttons therefore test each slot. Growing moves only the owning
    // pointers, so button addresses handed out earlier stay valid until destroy().
    if (index >= buttons.size())
        buttons.resize(index + 1);
    if (!buttons[index])
        buttons[index] = std::make_unique<GxGamepadButton>(rawID);
    return buttons[index].get();
}

// Lookup without creation, for the const queries: asking about a button that was never made gives
// nullptr and does not grow the list.
const GxGamepadButton* GxGamepad::findButton(std::int32_t rawID) const
{
    const auto index = static_cast<std::size_t>(static_cast<std::uint32_t>(rawID));
    if (rawID < 0 || index >= buttons.size())
        return nullptr;
    return buttons[index].get();
}

bool GxGamepad::checkStatusRaw(std::int32_t rawID, std::int32_t state) const
{
    const GxGamepadButton* button = findButton(rawID);
    // An exact comparison, unlike anyPressed: asking for PRESSED is false in the step where the
    // button is JUST_PRESSED.
    return button != nullptr && button->current == state;
}

bool GxGamepad::checkStatus(std::int32_t inputID, std::int32_t state) const
{
    return mapping && checkStatusRaw(mapping->getRawID(inputID), state);
}

// Shared loop of the raw any... queries; test picks the states that count. Ids without a button
// are skipped, and an empty list gives false.
bool GxGamepad::anyRawWith(const std::vector<std::int32_t>& rawIDs, bool (*test)(std::int32_t)) const
{
    for (const std::int32_t raw : rawIDs)
        if (const GxGamepadButton* button = findButton(raw); button && test(button->current))
            return true;
    return false;
}

bool GxGamepad::anyWith(const std::vector<std::int32_t>& inputIDs, bool (*test)(std::int32_t)) const
{
    if (!mapping)
        return false;
    // Differs from anyRawWith only in translating each input id to a raw id before the lookup.
    for (const std::int32_t inputID : inputIDs)
        if (const GxGamepadButton* button = findButton(mapping->getRawID(inputID)); button && test(button->current))
            return true;
    return false;
}

bool GxGamepad::anyPressed(const std::vector<std::int32_t>& inputIDs) const
{
    return anyWith(inputIDs, isPressedState);
}

bool GxGamepad::anyJustPressed(const std::vector<std::int32_t>& inputIDs) const
{
    return anyWith(inputIDs, isJustPressedState);
}

bool GxGamepad::anyJustReleased(const std::vector<std::int32_t>& inputIDs) const
{
    return anyWith(inputIDs, isJustReleasedState);
}

bool GxGamepad::anyPressedRaw(const std::vector<std::int32_t>& rawIDs) const
{
    return anyRawWith(rawIDs, isPressedState);
}

bool GxGamepad::anyJustPressedRaw(const std::vector<std::int32_t>& rawIDs) const
{
    return anyRawWith(rawIDs, isJustPressedState);
}

bool GxGamepad::anyJustReleasedRaw(const std::vector<std::int32_t>& rawIDs) const
{
    return anyRawWith(rawIDs, isJustReleasedState);
}

std::int32_t GxGamepad::firstRawWith(bool (*test)(std::int32_t)) const
{
    // The slots lie in raw id order, so the first hit is the lowest id and not the button pressed
    // earliest.
    for (const auto& button : buttons)
        if (button && test(button->current))
            return button->ID;
    return -1;
}

std::int32_t GxGamepad::firstPressedRawID() const
{
    return firstRawWith(isPressedState);
}

std::int32_t GxGamepad::firstJustPressedRawID() const
{
    return firstRawWith(isJustPressedState);
}

std::int32_t GxGamepad::firstJustReleasedRawID() const
{
    return firstRawWith(isJustReleasedState);
}

std::int32_t GxGamepad::firstPressedID() const
{
    // With nothing pressed the mapping is asked about -1, so its answer for an unknown raw id is
    // what the caller gets.
    return mapping ? mapping->getID(firstPressedRawID()) : GxGamepadInputID::NONE;
}

std::int32_t GxGamepad::firstJustPressedID() const
{
    return mapping ? mapping->getID(firstJustPressedRawID()) : GxGamepadInputID::NONE;
}

std::int32_t GxGamepad::firstJustReleasedID() const
{
    return mapping ? mapping->getID(firstJustReleasedRawID()) : GxGamepadInputID::NONE;
}

bool GxGamepad::anyButton(std::int32_t state) const
{
    for (const auto& button : buttons)
        if (button && button->hasState(state))
            return true;
    return false;
}

bool GxGamepad::anyInput() const
{
    for (const auto& button : buttons)
        if (button && button->get_pressed())
            return true;
    // No dead zone here: a resting stick that reports 0.01 already counts as input.
    for (const double value : axis)
        if (value != 0)
            return true;
    if (ball && (ball->x != 0 || ball->y != 0))
        return true;
    return hat && (hat->x != 0 || hat->y != 0);
}

double GxGamepad::getAxisValue(std::int32_t axisIndex) const
{
    // Also covers a destroyed gamepad, whose axis list is empty.
    if (axisIndex < 0 || static_cast<std::size_t>(axisIndex) >= axis.size())
        return 0;
    const double value = axis[static_cast<std::size_t>(axisIndex)];
    // isAxisForAnalogStick is true only when there is a mapping, so it has to stay the first
    // operand; it guards the mapping call after it.
    if (isAxisForAnalogStick(axisIndex) && mapping->isAxisFlipped(axisIndex))
        return -value;
    return value;
}

double GxGamepad::applyAxisFlip(double value, std::int32_t axisIndex) const
{
    return mapping && mapping->isAxisFlipped(axisIndex) ? -value : value;
}

double GxGamepad::getAxisRaw(std::int32_t axisIndex) const
{
    const double value = getAxisValue(axisIndex);
    // The comparison is strict and the value is not rescaled: with a dead zone of 0.15, 0.15 reads
    // 0 and 0.2 reads 0.2. The sign survives because only the test uses the magnitude.
    return std::abs(value) > get_deadZone() ? value : 0;
}

double GxGamepad::getAxis(std::int32_t inputID)
{
    if (!mapping)
        return 0;
    // -1 means that the input id is a true axis; any other number is the raw id of a button that
    // stands in for one.
    const std::int32_t fakeRaw = mapping->checkForFakeAxis(inputID);
    if (fakeRaw != -1)
    {
        // getButton makes the button if it is not there yet, which is why this method is not
        // const. It gives nullptr for ids out of range and after destroy(), and the axis then
        // reads 0.
        const GxGamepadButton* button = getButton(fakeRaw);
        return button != nullptr && button->get_pressed() ? 1 : 0;
    }
    const double value = getAxisRaw(mapping->getRawID(inputID));
    return mapping->isAxisFlipped(inputID) ? -value : value;
}

double GxGamepad::getAnalogAxisValueIndependant(std::int32_t axisIndex) const
{
    return getAxisRaw(axisIndex);
}

// Tests the stick as a whole, so a small share on one axis survives when the other is pushed. With
// a dead zone of 0.15, x 0.1 and y 0.14 have a length of about 0.17, so x reads 0.1; the
// independent mode would give 0 for both.
double GxGamepad::getAnalogAxisValueCircular(const GxGamepadAnalogStick* stick, std::int32_t axisIndex) const
{
    if (stick == nullptr)
        return 0;
    GxVector* v = GxVector::get(getAxisValue(stick->x), getAxisValue(stick->y));
    const double length = v->get_length();
    // The vector is borrowed from the pool, so its length is read before it goes back.
    v->put();
    if (axisIndex >= 0 && length > get_deadZone())
        return getAxisValue(axisIndex);
    return 0;
}

double GxGamepad::getXAxisRaw(const GxGamepadAnalogStick* stick) const
{
    if (stick == nullptr)
        return 0;
    if (deadZoneMode == GxGamepadDeadZoneMode::CIRCULAR)
        return getAnalogAxisValueCircular(stick, stick->x);
    return getAnalogAxisValueIndependant(stick->x);
}

double GxGamepad::getYAxisRaw(const GxGamepadAnalogStick* stick) const
{
    if (stick == nullptr)
        return 0;
    if (deadZoneMode == GxGamepadDeadZoneMode::CIRCULAR)
        return getAnalogAxisValueCircular(stick, stick->y);
    return getAnalogAxisValueIndependant(stick->y);
}

double GxGamepad::getXAxis(std::int32_t inputID) const
{
    return mapping ? getXAxisRaw(mapping->getAnalogStick(inputID)) : 0;
}

double GxGamepad::getYAxis(std::int32_t inputID) const
{
    return mapping ? getYAxisRaw(mapping->getAnalogStick(inputID)) : 0;
}

bool GxGamepad::isAxisForAnalogStick(std::int32_t axisIndex) const
{
    return getAnalogStickByAxis(axisIndex) != nullptr;
}

const GxGamepadAnalogStick* GxGamepad::getAnalogStickByAxis(std::int32_t axisIndex) const
{
    if (!mapping)
        return nullptr;
    const GxGamepadAnalogStick* left = mapping->leftStick;
    if (left && (left->x == axisIndex || left->y == axisIndex))
        return left;
    const GxGamepadAnalogStick* right = mapping->rightStick;
    if (right && (right->x == axisIndex || right->y == axisIndex))
        return right;
    return nullptr;
}

std::int32_t GxGamepad::getAxisButtonRawID(std::int32_t axisIndex) const
{
    if (!mapping)
        return -1;
    // When the mapping gives the axis a number of its own, say 20 for axis 4, that number is
    // returned as it is, and so is a negative one. Only an axis that keeps its own number, 4 for
    // 4, needs the checks below.
    const std::int32_t raw = mapping->axisIndexToRawID(axisIndex);
    if (raw != axisIndex || raw < 0)
        return raw;
    // An axis passed through as its own number may name a real button of the model; it drives that number only
    // where the mapping reads it as a fake button: a stick axis, or a trigger's fake input that no real button
    // reports (a model whose triggers are buttons names the same number as its trigger fake).
    if (isAxisForAnalogStick(axisIndex))
        return raw;
    const bool triggerFake = raw == mapping->getRawID(GxGamepadInputID::LEFT_TRIGGER_FAKE) ||
                             raw == mapping->getRawID(GxGamepadInputID::RIGHT_TRIGGER_FAKE);
    return triggerFake && mapping->getID(raw) == GxGamepadInputID::NONE ? raw : -1;
}

void GxGamepad::handleAxisMove(std::int32_t axisIndex, double value, double oldValue)
{
    if (!mapping)
        return;
    if (mapping->isAxisFlipped(axisIndex))
    {
        // Both values are negated together, so that the old and new positions are still compared
        // on the same side of the threshold.
        value = -value;
        oldValue = -oldValue;
    }
    const GxGamepadAnalogStick* stick = getAnalogStickByAxis(axisIndex);
    if (stick == nullptr || stick->mode == GxAnalogToDigitalMode::ONLY_ANALOG)
        return;
    // Both directions are checked on every move, because one jump can leave one side and enter the
    // other: from 0.8 to -0.8 with a threshold of 0.5, the first call releases right or down and
    // the second presses left or up.
    handleAxisMoveSub(*stick, axisIndex, value, oldValue, 1.0);
    handleAxisMoveSub(*stick, axisIndex, value, oldValue, -1.0);
}

void GxGamepad::handleAxisMoveSub(const GxGamepadAnalogStick& stick, std::int32_t axisIndex, double value,
                                  double oldValue, double sign)
{
    // Stays -1 if the axis is not one of the stick's; getButton then returns nullptr and nothing
    // happens.
    std::int32_t raw = -1;
    if (axisIndex == stick.x)
        raw = sign < 0 ? stick.rawLeft : stick.rawRight;
    else if (axisIndex == stick.y)
        raw = sign < 0 ? stick.rawUp : stick.rawDown;
    const double threshold = stick.digitalThreshold;
    // Multiplying by sign turns either direction into a positive distance, so one comparison
    // serves both. For sign -1, a move from -0.1 to -0.8 becomes 0.1 to 0.8 and crosses a
    // threshold of 0.5 upward.
    const double n = value * sign;
    const double o = oldValue * sign;
    // Acts only on a crossing, not on the position: moving from 0.6 to 0.9 past a threshold of 0.5
    // does not press again. A value equal to the threshold counts as not pushed, both here and in
    // the release branch.
    if (n > threshold && o <= threshold)
    {
        if (GxGamepadButton* button = getButton(raw))
            button->press();
    }
    else if (o > threshold && n <= threshold)
    {
        if (GxGamepadButton* button = getButton(raw))
            button->release();
    }
}

void GxGamepad::update()
{
    const std::size_t count = axis.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        const auto index = static_cast<std::int32_t>(i);
        // An axis without such a button yields -1, for which getButton returns nullptr, so the
        // axis is skipped.
        if (GxGamepadButton* button = getButton(getAxisButtonRawID(index)))
        {
            // The magnitude alone: a flipped axis is as far out as an unflipped one.
            const double value = std::abs(axis[i]);
            const double deadZone = get_deadZone();
            // A magnitude exactly equal to the dead zone does neither and leaves the button in the
            // state it had.
            if (value > deadZone)
                button->press();
            else if (value < deadZone)
                button->release();
        }
        axisActive = false;
    }
    // Runs after the axis loop, so that presses and releases made there are advanced in the same
    // step as those that came in through events. It also reaches buttons the loop has just
    // created.
    for (const auto& button : buttons)
        if (button)
            button->update();
}

void GxGamepad::reset()
{
    for (const auto& button : buttons)
        if (button)
            button->reset();
    // The values are zeroed rather than removed, so the number of axes stays the same and update()
    // goes on visiting them.
    for (double& value : axis)
        value = 0;
    if (hat)
        hat->set(0, 0);
    if (ball)
        ball->set(0, 0);
}

void GxGamepad::destroy()
{
    // From here on getButton refuses to make buttons, so a late query or event cannot refill the
    // list cleared below.
    connected = false;
    buttons.clear();
    axis.clear();
    // get_deadZone falls back to the gamepad's own value once this is null.
    manager = nullptr;
    hat = GxDestroyUtil::put(hat);
    ball = GxDestroyUtil::put(ball);
}
