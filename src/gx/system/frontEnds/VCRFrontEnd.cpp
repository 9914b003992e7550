/*
 * The flag guards both calls, so repeating one does not touch the cursor again, and the cursor is
 * left alone while no mouse object exists.
 */
#include "gx/system/frontEnds/VCRFrontEnd.h"

#include "gx/GxG.h"
#include "gx/input/mouse/GxMouse.h"

#include "kit/Mouse.h"

namespace
{
bool mouseDrawsItsOwnCursor()
{
    return GxG::mouse && !GxG::mouse->useSystemCursor;
}
} // namespace

void VCRFrontEnd::pause()
{
    if (_paused)
        return;
    if (mouseDrawsItsOwnCursor())
        kit::Mouse::show();
    _paused = true;
}

void VCRFrontEnd::resume()
{
    if (!_paused)
        return;
    if (mouseDrawsItsOwnCursor())
        kit::Mouse::hide();
    _paused = false;
}
