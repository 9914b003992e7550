/*
 * Builds the debug text of a stick from its eight fields, in a fixed order.
 */
#include "gx/input/gamepad/GxGamepadAnalogStick.h"

#include "gx/util/GxStringUtil.h"
#include "gx/util/LabelValuePair.h"

std::string GxGamepadAnalogStick::toString() const
{
    // The mode needs ::toString because the plain name would find this member, which takes no
    // argument.
    return GxStringUtil::getDebugString({
        LabelValuePair::weak("x", x),
        LabelValuePair::weak("y", y),
        LabelValuePair::weak("rawUp", rawUp),
        LabelValuePair::weak("rawDown", rawDown),
        LabelValuePair::weak("rawLeft", rawLeft),
        LabelValuePair::weak("rawRight", rawRight),
        LabelValuePair::weak("digitalThreshold", digitalThreshold),
        LabelValuePair::weak("mode", ::toString(mode)),
    });
}
