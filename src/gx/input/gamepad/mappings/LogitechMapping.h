// Translates a Logitech pad. Its fake buttons lie between the real buttons (0 to 19) and the stick digital ids (24 to
// 31).
#pragma once
#include "gx/input/gamepad/mappings/GxGamepadMapping.h"

class LogitechMapping final : public GxGamepadMapping
{
public:
    explicit LogitechMapping(std::optional<GxGamepadAttachment> attachment = std::nullopt);

    static constexpr std::int32_t LEFT_ANALOG_STICK_FAKE_X = 20;
    static constexpr std::int32_t LEFT_ANALOG_STICK_FAKE_Y = 21;
    static constexpr std::int32_t RIGHT_ANALOG_STICK_FAKE_X = 22;
    static constexpr std::int32_t RIGHT_ANALOG_STICK_FAKE_Y = 23;

    void initValues() override;
    [[nodiscard]] std::int32_t axisIndexToRawID(std::int32_t axisIndex) const override;

protected:
    [[nodiscard]] const GxGamepadMappingTable* translations() const override;
};
