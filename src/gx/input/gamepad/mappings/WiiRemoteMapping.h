// Translates a Wii remote that the platform reports directly. The layout (bare remote, nunchuck, classic
// controller) follows the attachment at every call; the remote reports motion on axes 2 and 3.
#pragma once
#include "gx/input/gamepad/mappings/GxGamepadMapping.h"

class WiiRemoteMapping final : public GxGamepadMapping
{
public:
    explicit WiiRemoteMapping(std::optional<GxGamepadAttachment> attachment = std::nullopt);

    static constexpr std::int32_t LEFT_ANALOG_STICK_FAKE_X = 20;
    static constexpr std::int32_t LEFT_ANALOG_STICK_FAKE_Y = 21;
    static constexpr std::int32_t RIGHT_ANALOG_STICK_FAKE_X = 22;
    static constexpr std::int32_t RIGHT_ANALOG_STICK_FAKE_Y = 23;

    void initValues() override;
    [[nodiscard]] bool isAxisForMotion(std::int32_t axisIndex) const override;
    [[nodiscard]] bool isAxisFlipped(std::int32_t axisIndex) const override;
    /// The fake button of a stick axis; an axis of no stick presses nothing (-1) unless a right stick is set,
    /// when it gives itself.
    [[nodiscard]] std::int32_t axisIndexToRawID(std::int32_t axisIndex) const override;
    [[nodiscard]] std::int32_t checkForFakeAxis(std::int32_t inputID) const override;
    /// Chooses the sticks of the layout, then stores the attachment.
    GxGamepadAttachment set_attachment(GxGamepadAttachment attachment) override;

    // The three layouts' tables, callable whatever the current attachment.
    [[nodiscard]] std::int32_t getIDClassicController(std::int32_t rawID) const;
    [[nodiscard]] std::int32_t getIDNunchuk(std::int32_t rawID) const;
    [[nodiscard]] std::int32_t getIDDefault(std::int32_t rawID) const;
    [[nodiscard]] std::int32_t getRawClassicController(std::int32_t inputID) const;
    [[nodiscard]] std::int32_t getRawNunchuk(std::int32_t inputID) const;
    [[nodiscard]] std::int32_t getRawDefault(std::int32_t inputID) const;

protected:
    /// The table of the current attachment.
    [[nodiscard]] const GxGamepadMappingTable* translations() const override;
};
