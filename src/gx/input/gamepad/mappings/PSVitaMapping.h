// Translates a PS Vita: no fake axis buttons, both stick y axes read flipped.
#pragma once
#include "gx/input/gamepad/mappings/GxGamepadMapping.h"

class PSVitaMapping final : public GxGamepadMapping
{
public:
    explicit PSVitaMapping(std::optional<GxGamepadAttachment> attachment = std::nullopt);

    void initValues() override;
    [[nodiscard]] std::int32_t getID(std::int32_t rawID) const override;
    [[nodiscard]] std::int32_t getRawID(std::int32_t inputID) const override;
    [[nodiscard]] bool isAxisFlipped(std::int32_t axisIndex) const override;
};
