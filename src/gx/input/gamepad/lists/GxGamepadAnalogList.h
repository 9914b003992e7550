// A gamepad's analog values and the movement states of its sticks.
#pragma once
#include "gx/input/GxInputStatus.h"
#include "gx/input/gamepad/lists/GxGamepadAnalogStateList.h"
#include "gx/input/gamepad/lists/GxGamepadAnalogValueList.h"

class GxGamepadAnalogList
{
public:
    explicit GxGamepadAnalogList(GxGamepad* owner)
        : value(owner), justMoved(GxInputStatus::JUST_PRESSED, owner), justReleased(GxInputStatus::JUST_RELEASED, owner)
    {
    }

    GxGamepadAnalogValueList value;
    GxGamepadAnalogStateList justMoved;
    GxGamepadAnalogStateList justReleased;
};
