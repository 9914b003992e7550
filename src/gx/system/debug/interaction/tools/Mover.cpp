/*
 * Drags the selected objects by the pointer's movement between updates. init() takes a point from
 * the pool, update() stores the pointer position in it, doDragging() applies the difference to the
 * members, and destroy() hands the point back.
 */
#include "gx/system/debug/interaction/tools/Mover.h"

#include "gx/GxObject.h"
#include "gx/group/GxTypedGroup.h"
#include "gx/math/GxPoint.h"
#include "gx/system/debug/interaction/Interaction.h"
#include "gx/system/debug/interaction/tools/GraphicMoverTool.h"
#include "gx/util/GxDestroyUtil.h"

Mover::~Mover()
{
    Mover::destroy();
}

Tool* Mover::init(Interaction* brain)
{
    Tool::init(brain);
    _lastCursorPosition = GxPoint::get(brain->enginePointer->x, brain->enginePointer->y);
    _name = "Mover";
    setButton(GraphicMoverTool::CLASS_INFO());
    // The name is already set here, because the cursor is registered under it.
    setCursor(std::make_shared<GraphicMoverTool>(0, 0));
    return this;
}

void Mover::update()
{
    if (!_brain || !_lastCursorPosition)
        return;
    if (!isActive() && !_brain->keyPressed(16))
        return;
    if (_brain->pointerPressed)
    {
        // The first update with the button down only sets the flag, since the stored position may
        // be old. With 100 stored and the pointer at 250 nothing moves; 250 is stored, and a
        // pointer at 255 next time moves the selection by 5.
        if (!_dragging)
            _dragging = true;
        else
            doDragging();
    }
    else if (_brain->pointerJustReleased)
        _dragging = false;
    // This comes after doDragging(), which needs the previous position.
    _lastCursorPosition->set(_brain->enginePointer->x, _brain->enginePointer->y);
}

void Mover::doDragging()
{
    const double dx = _brain->enginePointer->x - _lastCursorPosition->x;
    const double dy = _brain->enginePointer->y - _lastCursorPosition->y;
    for (const auto& member : _brain->selectedItems->members)
        if (member)
        {
            member->set_x(member->x + dx);
            member->set_y(member->y + dy);
        }
}

void Mover::destroy()
{
    _lastCursorPosition = GxDestroyUtil::put(_lastCursorPosition);
    Tool::destroy();
}
