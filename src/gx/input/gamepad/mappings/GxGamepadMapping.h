// The base of the per-model translators between a device's raw button and axis numbers and the engine's input
// ids. The base answers -1 (no translation) and false to everything; each model's subclass names its table of
// translations and overrides what else it knows. A subclass constructor ends with finishConstruction(), which
// runs the subclass's set_attachment and initValues (a C++ base constructor reaches only the base's own
// overrides).
#pragma once
#include "gx/input/gamepad/GxGamepadAttachment.h"
#include "gx/input/gamepad/mappings/Manufacturer.h"

#include <cstdint>
#include <optional>

class GxGamepadAnalogStick;
class GxGamepadMappingTable;

class GxGamepadMapping
{
public:
    /// Attachment NONE, no motion, no pointer; a given attachment is stored (no attachment leaves NONE).
    explicit GxGamepadMapping(std::optional<GxGamepadAttachment> attachment = std::nullopt);
    virtual ~GxGamepadMapping() = default;
    GxGamepadMapping(const GxGamepadMapping&) = delete;
    GxGamepadMapping& operator=(const GxGamepadMapping&) = delete;

    /// Sets the sticks and the support flags; the base does nothing.
    virtual void initValues() {}
    /// The input id of a raw button id, -1 for none: looked up in translations().
    [[nodiscard]] virtual std::int32_t getID(std::int32_t rawID) const;
    /// The raw id (button or axis) of an input id, -1 for none: looked up in translations().
    [[nodiscard]] virtual std::int32_t getRawID(std::int32_t inputID) const;
    /// Whether the axis carries motion (tilt) data.
    [[nodiscard]] virtual bool isAxisForMotion(std::int32_t axisIndex) const;
    /// Whether the gamepad negates the axis when it reads it.
    [[nodiscard]] virtual bool isAxisFlipped(std::int32_t axisIndex) const;
    /// The fake button the gamepad presses while the axis is outside the dead zone, -1 for none.
    [[nodiscard]] virtual std::int32_t axisIndexToRawID(std::int32_t axisIndex) const;
    /// The raw button to read as the axis of inputID (1 pressed, 0 not), -1 for none.
    [[nodiscard]] virtual std::int32_t checkForFakeAxis(std::int32_t inputID) const;
    /// Stores attachment; returns it.
    virtual GxGamepadAttachment set_attachment(GxGamepadAttachment attachment);
    [[nodiscard]] GxGamepadAttachment get_attachment() const { return _attachment; }

    /// leftStick for LEFT_ANALOG_STICK, rightStick for RIGHT_ANALOG_STICK, nullptr for any other id.
    [[nodiscard]] const GxGamepadAnalogStick* getAnalogStick(std::int32_t inputID) const;

    bool supportsMotion = false;
    bool supportsPointer = false;
    /// Static descriptions of the model; never owned, changed or freed by the mapping.
    const GxGamepadAnalogStick* leftStick = nullptr;
    const GxGamepadAnalogStick* rightStick = nullptr;
    /// Nothing assigns it.
    std::optional<Manufacturer> manufacturer;

protected:
    /// The model's table of translations as things stand (a layout may follow the attachment); none here.
    [[nodiscard]] virtual const GxGamepadMappingTable* translations() const { return nullptr; }
    /// The end of every subclass constructor: set_attachment (when one is given), then initValues.
    void finishConstruction(std::optional<GxGamepadAttachment> attachment);

    /// The fake buttons that the axes of the two sticks press.
    struct StickAxisButtons
    {
        std::int32_t leftX;
        std::int32_t leftY;
        std::int32_t rightX;
        std::int32_t rightY;
    };
    /// The fake button of axisIndex when it is an axis of leftStick or rightStick, tested left x, left y, right x,
    /// right y (a null stick is skipped); nullopt for any other axis.
    [[nodiscard]] std::optional<std::int32_t> getStickAxisRawID(std::int32_t axisIndex,
                                                                const StickAxisButtons& buttons) const;

private:
    GxGamepadAttachment _attachment = GxGamepadAttachment::NONE;
};
