// The tool that kills the selected objects when Delete is released, whichever tool is active; with Shift
// it also takes them out of every group of the current state and destroys them.
#pragma once
#include "gx/system/debug/interaction/tools/Tool.h"

#include <memory>

class GxBasic;
class IGxTypedGroup;

class Eraser : public Tool
{
public:
    Tool* init(Interaction* brain) override;
    void update() override;
    /// Deletes the selection at once, then switches itself off.
    void activate() override;

    void doDeletion(bool remove);
    void findAndDelete(const IGxTypedGroup& items, bool remove = false);
    /// Empties every slot holding item in group and in all its nested groups (the lengths stay).
    void removeFromMemory(const GxBasic* item, IGxTypedGroup& group);
};
