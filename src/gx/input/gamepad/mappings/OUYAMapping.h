// Translates an OUYA pad, whose triggers are buttons. Its fake buttons lie between the real buttons (0 to 16) and the
// stick digital ids (23 to 30).
#pragma once
#include "gx/input/gamepad/mappings/GxGamepadMapping.h"

class OUYAMapping final : public GxGamepadMapping
{
public:
    explicit OUYAMapping(std::optional<GxGamepadAttachment> attachment = std::nullopt);

    static constexpr std::int32_t LEFT_ANALOG_STICK_FAKE_X = 19;
    static constexpr std::int32_t LEFT_ANALOG_STICK_FAKE_Y = 20;
    static constexpr std::int32_t RIGHT_ANALOG_STICK_FAKE_X = 21;
    static constexpr std::int32_t RIGHT_ANALOG_STICK_FAKE_Y = 22;

    void initValues() override;
    [[nodiscard]] std::int32_t axisIndexToRawID(std::int32_t axisIndex) const override;

protected:
    [[nodiscard]] const GxGamepadMappingTable* translations() const override;
};
