// The tool that drags the selected objects while the mouse button is held; it also works while Shift is
// down when another tool is active.
#pragma once
#include "gx/system/debug/interaction/tools/Tool.h"

class GxPoint;

class Mover : public Tool
{
public:
    Mover() = default;
    ~Mover() override;

    Tool* init(Interaction* brain) override;
    void update() override;
    /// Moves every selected object by the pointer's change since the previous update.
    void doDragging();
    void destroy() override;

private:
    bool _dragging = false;
    GxPoint* _lastCursorPosition = nullptr; // lent by the pool
};
