/*
 * Turns presses and releases into changes of the window's selection while the tool is active.
 * update() searches the current state for a sprite under the pointer and hands a hit to
 * handleItemClick(), which decides whether it joins the selection or replaces it.
 */
#include "gx/system/debug/interaction/tools/Pointer.h"

#include "gx/GxG.h"
#include "gx/GxSprite.h"
#include "gx/GxState.h"
#include "gx/group/GxTypedGroup.h"
#include "gx/system/debug/interaction/Interaction.h"
#include "gx/system/debug/interaction/tools/GraphicCursorCross.h"

#include <algorithm>

Tool* Pointer::init(Interaction* brain)
{
    Tool::init(brain);
    _name = "Pointer";
    setButton(GraphicCursorCross::CLASS_INFO());
    setCursor(std::make_shared<GraphicCursorCross>(0, 0));
    return this;
}

void Pointer::update()
{
    if (!isActive())
        return;
    if (!_brain->pointerJustPressed && !_brain->pointerJustReleased)
        return;
    const std::shared_ptr<GxState> state = GxG::get_state();
    const std::shared_ptr<GxObject> item = state ? pinpointItemInGroup(*state, _brain->enginePointer) : nullptr;
    // A miss clears the selection only on a press; a release over nothing leaves it as it was.
    if (item)
        handleItemClick(item);
    else if (_brain->pointerJustPressed)
        _brain->clearSelection();
}

std::shared_ptr<GxObject> Pointer::pinpointItemInGroup(const IGxTypedGroup& members, GxPoint* point)
{
    // Runs from the last member to the first, so later members win. The test comes before the
    // decrement: a length of 3 visits 2, 1 and 0, and an empty group visits nothing.
    for (std::int32_t i = members.get_length(); i-- > 0;)
    {
        const std::shared_ptr<GxBasic> member = members.sharedMemberAt(i);
        if (!member || !member->visible || !member->exists)
            continue;
        // A group is searched through its own members; a sprite group counts as the sprite it is.
        if (member->engineType == 2)
        {
            if (const auto* group = dynamic_cast<const IGxTypedGroup*>(member.get()))
            {
                if (auto found = pinpointItemInGroup(*group, point))
                    return found;
                // Nothing was hit inside this group, so the search moves on to the member before
                // it.
                continue;
            }
        }
        if (auto sprite = std::dynamic_pointer_cast<GxSprite>(member))
            if (sprite->overlapsPoint(point, true, GxG::camera.get()))
                return sprite;
    }
    return nullptr;
}

void Pointer::handleItemClick(const std::shared_ptr<GxObject>& item)
{
    auto& selection = *_brain->selectedItems;
    if (selection.length == 0 || _brain->keyPressed(17))
    {
        selection.add(item);
        return;
    }
    // Clicking an item that is already selected keeps the others selected, so the release that
    // follows a press does not break up a larger selection. An item from outside replaces the
    // selection unless key 17 is held.
    if (std::find(selection.members.begin(), selection.members.end(), item) == selection.members.end())
        _brain->clearSelection();
    selection.add(item);
}
