/*
 * Hands the raw button number on to the GxInput base.
 */
#include "gx/input/gamepad/GxGamepadButton.h"

GxGamepadButton::GxGamepadButton(std::int32_t rawID) : GxInput(rawID) {}
