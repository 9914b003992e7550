// Translates an MFi pad. Every axis presses the fake button of its own number (its real buttons start at 6).
#pragma once
#include "gx/input/gamepad/mappings/GxGamepadMapping.h"

class MFiMapping final : public GxGamepadMapping
{
public:
    explicit MFiMapping(std::optional<GxGamepadAttachment> attachment = std::nullopt);

    void initValues() override;
    [[nodiscard]] std::int32_t axisIndexToRawID(std::int32_t axisIndex) const override;

protected:
    [[nodiscard]] const GxGamepadMappingTable* translations() const override;
};
