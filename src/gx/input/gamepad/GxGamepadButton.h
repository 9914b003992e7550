// The per-frame state of one raw button of one gamepad: an input whose id is the device's button number (or a
// fake number the gamepad presses itself for an axis).
#pragma once
#include "gx/input/GxInput.h"

#include <cstdint>

class GxGamepadButton : public GxInput
{
public:
    /// Released, standing for rawID.
    explicit GxGamepadButton(std::int32_t rawID);

    /// Free for a program's own use; the engine never reads or writes it.
    double value = 0;
};
