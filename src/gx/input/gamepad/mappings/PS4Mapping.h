// Translates a PS4 pad. Its fake buttons lie between the real buttons (0 to 18) and the stick digital ids (27 to 34).
#pragma once
#include "gx/input/gamepad/mappings/GxGamepadMapping.h"

class PS4Mapping final : public GxGamepadMapping
{
public:
    explicit PS4Mapping(std::optional<GxGamepadAttachment> attachment = std::nullopt);

    static constexpr std::int32_t LEFT_ANALOG_STICK_FAKE_X = 21;
    static constexpr std::int32_t LEFT_ANALOG_STICK_FAKE_Y = 22;
    static constexpr std::int32_t RIGHT_ANALOG_STICK_FAKE_X = 23;
    static constexpr std::int32_t RIGHT_ANALOG_STICK_FAKE_Y = 24;
    static constexpr std::int32_t LEFT_TRIGGER_FAKE = 25;
    static constexpr std::int32_t RIGHT_TRIGGER_FAKE = 26;

    void initValues() override;
    [[nodiscard]] std::int32_t axisIndexToRawID(std::int32_t axisIndex) const override;

protected:
    [[nodiscard]] const GxGamepadMappingTable* translations() const override;
};
