// Translates a PS Vita: no fake axis buttons, both stick y axes read flipped.
#pragma once
#include "gx/input/gamepad/mappings/GxGamepadMapping.h"

class PSVitaMapping final : public GxGamepadMapping
{
public:
    explicit PSVitaMapping(std::optional<GxGamepadAttachment> attachment = std::nullopt);

    void initValues() override;
    [[nodiscard]] bool isAxisFlipped(std::int32_t axisIndex) const override;

protected:
    [[nodiscard]] const GxGamepadMappingTable* translations() const override;
};
