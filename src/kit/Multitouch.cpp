/*
 * Holds the one process-wide touch input mode, NONE until set, behind a getter and a setter.
 */
#include "kit/Multitouch.h"

namespace kit
{
namespace
{
MultitouchInputMode& inputMode()
{
    static MultitouchInputMode mode = MultitouchInputMode::NONE;
    return mode;
}
} // namespace

MultitouchInputMode Multitouch::get_inputMode()
{
    return inputMode();
}

void Multitouch::set_inputMode(MultitouchInputMode mode)
{
    inputMode() = mode;
}
} // namespace kit
