// One connected controller: its buttons as per-step input states indexed by raw number, the latest values of
// its axes, hat and ball, its model and the mapping that translates raw numbers and input ids, its dead zone,
// and the query lists a program reads it through. The manager writes the platform's events into it. After
// destroy() every query answers false or 0 and no button is made any more.
#pragma once
#include "gx/input/GxInputStatus.h"
#include "gx/input/gamepad/GxGamepadAttachment.h"
#include "gx/input/gamepad/GxGamepadDeadZoneMode.h"
#include "gx/input/gamepad/GxGamepadModel.h"
#include "gx/input/gamepad/lists/GxGamepadAnalogList.h"
#include "gx/input/gamepad/lists/GxGamepadButtonList.h"
#include "gx/input/gamepad/lists/GxGamepadMotionValueList.h"
#include "gx/input/gamepad/lists/GxGamepadPointerValueList.h"
#include "gx/util/IGxDestroyable.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class GxGamepadAnalogStick;
class GxGamepadButton;
class GxGamepadManager;
class GxGamepadMapping;
class GxPoint;

class GxGamepad : public IGxDestroyable
{
public:
    /// Raw button ids at and above this make no button (they would only grow the button list).
    static constexpr std::int32_t MAX_BUTTONS = 1024;

    /// The gamepad of device id; model XINPUT and attachment NONE when not given. manager is not owned and may
    /// be null.
    GxGamepad(std::int32_t id, GxGamepadManager* manager, std::optional<GxGamepadModel> model = std::nullopt,
              std::optional<GxGamepadAttachment> attachment = std::nullopt);
    ~GxGamepad() override;
    GxGamepad(const GxGamepad&) = delete;
    GxGamepad& operator=(const GxGamepad&) = delete;

    [[nodiscard]] GxGamepadModel get_model() const { return _model; }
    /// Stores model and replaces the mapping by one for it; buttons, axes and dead zone stay.
    GxGamepadModel set_model(GxGamepadModel model);
    [[nodiscard]] GxGamepadAttachment get_attachment() const { return _attachment; }
    /// Stores attachment and passes it to the mapping.
    GxGamepadAttachment set_attachment(GxGamepadAttachment attachment);
    /// The manager's global dead zone when it has one, else the gamepad's own.
    [[nodiscard]] double get_deadZone() const;
    /// Stores the gamepad's own dead zone (hidden while the manager has a global one).
    double set_deadZone(double value);
    /// A new mapping for model, made with the current attachment.
    [[nodiscard]] std::shared_ptr<GxGamepadMapping> createMappingForModel(GxGamepadModel model) const;
    /// The engine's debug string of id, model and dead zone.
    [[nodiscard]] std::string toString() const;

    // --- buttons and states ---

    /// The button of rawID, made on demand; nullptr for a negative id, an id from MAX_BUTTONS up, or once
    /// destroyed. The gamepad owns it.
    GxGamepadButton* getButton(std::int32_t rawID);
    /// Whether the button of rawID exists and its state is exactly state.
    [[nodiscard]] bool checkStatusRaw(std::int32_t rawID, std::int32_t state) const;
    /// checkStatusRaw of the mapping's raw id for inputID.
    [[nodiscard]] bool checkStatus(std::int32_t inputID, std::int32_t state) const;
    /// Whether one of the input ids' buttons is pressed (1 or 2).
    [[nodiscard]] bool anyPressed(const std::vector<std::int32_t>& inputIDs) const;
    [[nodiscard]] bool anyJustPressed(const std::vector<std::int32_t>& inputIDs) const;
    [[nodiscard]] bool anyJustReleased(const std::vector<std::int32_t>& inputIDs) const;
    [[nodiscard]] bool anyPressedRaw(const std::vector<std::int32_t>& rawIDs) const;
    [[nodiscard]] bool anyJustPressedRaw(const std::vector<std::int32_t>& rawIDs) const;
    [[nodiscard]] bool anyJustReleasedRaw(const std::vector<std::int32_t>& rawIDs) const;
    /// The lowest raw id whose button is pressed (1 or 2), -1 when none is.
    [[nodiscard]] std::int32_t firstPressedRawID() const;
    [[nodiscard]] std::int32_t firstJustPressedRawID() const;
    [[nodiscard]] std::int32_t firstJustReleasedRawID() const;
    /// The mapping's input id of the raw ids above (of -1 when there is none).
    [[nodiscard]] std::int32_t firstPressedID() const;
    [[nodiscard]] std::int32_t firstJustPressedID() const;
    [[nodiscard]] std::int32_t firstJustReleasedID() const;
    /// Whether some button has state by GxInput::hasState (PRESSED also holds while just pressed).
    [[nodiscard]] bool anyButton(std::int32_t state = GxInputStatus::PRESSED) const;
    /// Whether a button is pressed, an axis is off 0, or the ball or hat is off centre.
    [[nodiscard]] bool anyInput() const;

    // --- axes ---

    /// axis[axisIndex], negated for a flipped stick axis; 0 outside the array. No dead zone.
    [[nodiscard]] double getAxisValue(std::int32_t axisIndex) const;
    /// value negated when the mapping flips axisIndex.
    [[nodiscard]] double applyAxisFlip(double value, std::int32_t axisIndex) const;
    /// getAxisValue above the dead zone, else 0.
    [[nodiscard]] double getAxisRaw(std::int32_t axisIndex) const;
    /// The axis of an input id: a fake axis reads 1 or 0 from its button, any other the raw axis.
    [[nodiscard]] double getAxis(std::int32_t inputID);
    [[nodiscard]] double getAnalogAxisValueIndependant(std::int32_t axisIndex) const;
    /// The axis when the stick's (x, y) length is above the dead zone, unscaled; else 0. 0 for a null stick.
    [[nodiscard]] double getAnalogAxisValueCircular(const GxGamepadAnalogStick* stick, std::int32_t axisIndex) const;
    /// The stick's x (or y) value by the dead-zone mode; 0 for a null stick.
    [[nodiscard]] double getXAxisRaw(const GxGamepadAnalogStick* stick) const;
    [[nodiscard]] double getYAxisRaw(const GxGamepadAnalogStick* stick) const;
    [[nodiscard]] double getAnalogXAxisValue(const GxGamepadAnalogStick* stick) const { return getXAxisRaw(stick); }
    [[nodiscard]] double getAnalogYAxisValue(const GxGamepadAnalogStick* stick) const { return getYAxisRaw(stick); }
    /// The same for the mapping's stick of inputID (LEFT_ANALOG_STICK or RIGHT_ANALOG_STICK); 0 for any other.
    [[nodiscard]] double getXAxis(std::int32_t inputID) const;
    [[nodiscard]] double getYAxis(std::int32_t inputID) const;
    /// Whether axisIndex is an axis of one of the mapping's sticks.
    [[nodiscard]] bool isAxisForAnalogStick(std::int32_t axisIndex) const;
    /// The mapping's stick holding axisIndex, left first; nullptr for none.
    [[nodiscard]] const GxGamepadAnalogStick* getAnalogStickByAxis(std::int32_t axisIndex) const;
    /// The raw id of the fake button update() drives for axisIndex, -1 for none. An axis that the mapping passes
    /// through as its own number gets one only where the mapping reads that number as a fake button (a stick
    /// axis, a trigger's fake input), so it never holds down or releases a real button of that number.
    [[nodiscard]] std::int32_t getAxisButtonRawID(std::int32_t axisIndex) const;

    /// Digital emulation of a stick axis moving from oldValue to value (the manager calls it).
    void handleAxisMove(std::int32_t axisIndex, double value, double oldValue);
    /// One direction (sign -1 left/up, 1 right/down) of that emulation.
    void handleAxisMoveSub(const GxGamepadAnalogStick& stick, std::int32_t axisIndex, double value, double oldValue,
                           double sign = 1.0);

    /// Presses or releases every axis's fake button against the dead zone, then settles every button.
    void update();
    /// Buttons released, axes, hat and ball at 0.
    void reset();
    /// Drops buttons, axes and the manager; hat and ball go back to the pool. connected becomes false.
    void destroy() override;

    /// The platform's device id.
    std::int32_t id = 0;
    /// The model the gamepad was made with; never changes.
    GxGamepadModel detectedModel = GxGamepadModel::XINPUT;
    /// Translates for the current model; replaced when the model changes.
    std::shared_ptr<GxGamepadMapping> mapping;
    bool connected = true;
    GxGamepadDeadZoneMode deadZoneMode = GxGamepadDeadZoneMode::INDEPENDENT_AXES;
    GxGamepadButtonList pressed;
    GxGamepadButtonList justPressed;
    GxGamepadButtonList justReleased;
    GxGamepadAnalogList analog;
    GxGamepadMotionValueList motion;
    GxGamepadPointerValueList pointer;
    /// The hat position (x, y each -1, 0 or 1), zeroed below the dead zone; pooled, null once destroyed.
    GxPoint* hat = nullptr;
    /// The ball's latest motion after the dead zone; pooled, null once destroyed.
    GxPoint* ball = nullptr;
    /// Latest axis values by index: sticks and motion -1 to 1, triggers 0 to 1.
    std::vector<double> axis;
    /// Set by every axis event, cleared by update(); nothing reads it.
    bool axisActive = false;
    /// The source of the global dead zone; not owned, null once destroyed.
    GxGamepadManager* manager = nullptr;
    /// By raw id; a slot is empty until that button is asked for.
    std::vector<std::unique_ptr<GxGamepadButton>> buttons;

private:
    [[nodiscard]] const GxGamepadButton* findButton(std::int32_t rawID) const;
    [[nodiscard]] bool anyRawWith(const std::vector<std::int32_t>& rawIDs, bool (*test)(std::int32_t)) const;
    [[nodiscard]] bool anyWith(const std::vector<std::int32_t>& inputIDs, bool (*test)(std::int32_t)) const;
    [[nodiscard]] std::int32_t firstRawWith(bool (*test)(std::int32_t)) const;

    GxGamepadModel _model = GxGamepadModel::XINPUT;
    GxGamepadAttachment _attachment = GxGamepadAttachment::NONE;
    double _deadZone = 0.15;
};
