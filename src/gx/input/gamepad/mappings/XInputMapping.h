// Translates an XInput pad (and every pad of an unknown model). Its fake buttons lie between the real buttons
// (0 to 14) and the stick digital ids (21 to 28).
#pragma once
#include "gx/input/gamepad/mappings/GxGamepadMapping.h"

class XInputMapping final : public GxGamepadMapping
{
public:
    explicit XInputMapping(std::optional<GxGamepadAttachment> attachment = std::nullopt);

    static constexpr std::int32_t LEFT_ANALOG_STICK_FAKE_X = 15;
    static constexpr std::int32_t LEFT_ANALOG_STICK_FAKE_Y = 16;
    static constexpr std::int32_t RIGHT_ANALOG_STICK_FAKE_X = 17;
    static constexpr std::int32_t RIGHT_ANALOG_STICK_FAKE_Y = 18;
    static constexpr std::int32_t LEFT_TRIGGER_FAKE = 19;
    static constexpr std::int32_t RIGHT_TRIGGER_FAKE = 20;

    void initValues() override;
    [[nodiscard]] std::int32_t axisIndexToRawID(std::int32_t axisIndex) const override;

protected:
    [[nodiscard]] const GxGamepadMappingTable* translations() const override;
};
