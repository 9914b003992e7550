/*
 * Kills the objects held in the interaction window's selection and, on request, also empties their
 * slots in the current state and destroys them. The key check in update() and the one-shot
 * activate() both read key 16 as the remove flag and pass it to doDeletion(). That walks the
 * selection through findAndDelete() and clears it afterwards, so the list is not emptied while it
 * is being read.
 */
#include "gx/system/debug/interaction/tools/Eraser.h"

#include "gx/GxG.h"
#include "gx/GxState.h"
#include "gx/group/GxTypedGroup.h"
#include "gx/system/debug/interaction/Interaction.h"

#include <vector>

namespace
{
bool isGroup(const GxBasic& basic)
{
    // Both tests must hold: an object of engine type 2 that does not implement IGxTypedGroup
    // counts as an ordinary member and can be deleted.
    return basic.engineType == 2 && dynamic_cast<const IGxTypedGroup*>(&basic) != nullptr;
}
} // namespace

Tool* Eraser::init(Interaction* brain)
{
    Tool::init(brain);
    _name = "Eraser";
    return this;
}

void Eraser::update()
{
    if (_brain && _brain->keyJustPressed(46))
        doDeletion(_brain->keyPressed(16));
}

void Eraser::activate()
{
    if (!_brain)
        return;
    doDeletion(_brain->keyPressed(16));
    _brain->setActiveTool(nullptr);
}

void Eraser::doDeletion(bool remove)
{
    if (!_brain || !_brain->selectedItems)
        return;
    findAndDelete(*_brain->selectedItems, remove);
    _brain->selectedItems->clear();
}

void Eraser::findAndDelete(const IGxTypedGroup& items, bool remove)
{
    // Removed objects are destroyed after the walk: nothing owns them any more once no group holds them.
    std::vector<std::shared_ptr<GxBasic>> removed;
    const std::shared_ptr<GxState> state = GxG::get_state();
    for (std::int32_t i = 0; i < items.get_length(); ++i)
    {
        const std::shared_ptr<GxBasic> member = items.sharedMemberAt(i);
        if (!member || isGroup(*member))
            continue;
        member->kill();
        // Without the flag, or with no current state, the member is only killed and keeps its
        // slots.
        if (remove && state)
        {
            removeFromMemory(member.get(), *state);
            removed.push_back(member);
        }
    }
    for (const auto& member : removed)
        member->destroy();
}

void Eraser::removeFromMemory(const GxBasic* item, IGxTypedGroup& group)
{
    // The walk goes on after a match, so an item held in several slots or groups leaves them all.
    // Clearing a slot keeps the length, so the index stays valid.
    for (std::int32_t i = 0; i < group.get_length(); ++i)
    {
        GxBasic* entry = group.memberAt(i);
        if (!entry)
            continue;
        if (isGroup(*entry))
        {
            if (auto* nested = dynamic_cast<IGxTypedGroup*>(entry))
                removeFromMemory(item, *nested);
        }
        else if (entry == item)
            group.clearSlotAt(i);
    }
}
