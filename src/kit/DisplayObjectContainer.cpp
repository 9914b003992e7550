/*
 * Keeps the ordered child list and the children's parent pointers in step while listeners run in
 * the middle of changes. Adding takes the child from its old parent, links it, announces it and
 * then attaches it to the stage; removing announces first and unlinks last. Code after a dispatch
 * therefore checks the parent again instead of relying on an earlier index. Reordering changes
 * only the list and sends no events.
 */
#include "kit/DisplayObjectContainer.h"

#include "kit/Stage.h"

#include "core/Error.h"

#include <algorithm>

namespace kit
{
DisplayObjectContainer::~DisplayObjectContainer()
{
    // Children may be held elsewhere and outlive the container, so their non-owning parent
    // pointers must not be left dangling.
    for (const auto& child : _children)
        child->_parent = nullptr;
}

void DisplayObjectContainer::checkInsertable(const std::shared_ptr<DisplayObject>& child) const
{
    if (!child)
        throw core::Error("kit: addChild: the child is null");
    if (child.get() == this)
        throw core::Error("kit: addChild: an object cannot be its own child");
    // An ancestor as child would close a loop, and the walks up the parent pointers would never
    // end.
    for (const DisplayObject* p = get_parent(); p; p = p->get_parent())
        if (p == child.get())
            throw core::Error("kit: addChild: the child is an ancestor of this container");
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChild(std::shared_ptr<DisplayObject> child)
{
    // For a child already in the list this is one too many once it is taken out, and addChildAt
    // clamps it: adding A to A, B, C gives index 3, clamped to 2, so B, C, A.
    const int end = static_cast<int>(_children.size());
    return addChildAt(std::move(child), end);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChildAt(std::shared_ptr<DisplayObject> child, int index)
{
    checkInsertable(child);
    if (index < 0)
        throw core::Error("kit: addChildAt: negative index");
    if (child->_parent == this)
    {
        // Already ours: only the drawing order changes.
        auto it = std::find(_children.begin(), _children.end(), child);
        _children.erase(it);
        const auto at = std::min(static_cast<std::size_t>(index), _children.size());
        _children.insert(_children.begin() + static_cast<std::ptrdiff_t>(at), child);
        return child;
    }
    if (DisplayObjectContainer* old = child->_parent)
        old->removeChild(child);
    // Clamped only now, because listeners told of the removal from the old parent may have changed
    // this list.
    const auto at = std::min(static_cast<std::size_t>(index), _children.size());
    _children.insert(_children.begin() + static_cast<std::ptrdiff_t>(at), child);
    child->_parent = this;
    Event added(Event::ADDED, true);
    child->dispatchEvent(added);
    // A listener of the added event may have removed or moved the child, which must then not join
    // this stage.
    if (Stage* s = get_stage(); s && child->_parent == this)
        child->attachToStage(s);
    return child;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(const std::shared_ptr<DisplayObject>& child)
{
    return removeChild(child.get());
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(DisplayObject* child)
{
    // A null pointer ends here as well: the list holds no null entries, so the index is -1.
    const int index = getChildIndex(child);
    if (index < 0)
        throw core::Error("kit: removeChild: the object is not a child of this container");
    return detachAt(static_cast<std::size_t>(index));
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index)
{
    if (index < 0 || index >= get_numChildren())
        throw core::Error("kit: removeChildAt: index out of range");
    return detachAt(static_cast<std::size_t>(index));
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::detachAt(std::size_t index)
{
    // This copy keeps the child alive after the list lets go of it. The events go out while it is
    // still linked, so the removed event can bubble through this container.
    std::shared_ptr<DisplayObject> child = _children[index];
    Event removed(Event::REMOVED, true);
    child->dispatchEvent(removed);
    child->detachFromStage();
    // Listeners may have moved it meanwhile; take it from wherever it is now, if still ours.
    if (child->_parent == this)
    {
        // Erases by value because the index may be stale after the listeners ran.
        std::erase(_children, child);
        child->_parent = nullptr;
    }
    return child;
}

void DisplayObjectContainer::removeChildren(int beginIndex, int endIndex)
{
    if (endIndex < 0 || endIndex >= get_numChildren())
        endIndex = get_numChildren() - 1;
    // Runs from the top down so that a removal does not shift the indexes still to come: 1 to 3 of
    // five children removes 3, 2, 1 and leaves the first and last. The inner test covers listeners
    // that shrink the list; an empty list gives endIndex -1 and no pass.
    for (int i = endIndex; i >= std::max(beginIndex, 0); --i)
        if (i < get_numChildren())
            detachAt(static_cast<std::size_t>(i));
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildAt(int index) const
{
    if (index < 0 || index >= get_numChildren())
        return nullptr;
    return _children[static_cast<std::size_t>(index)];
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildByName(std::string_view name) const
{
    for (const auto& c : _children)
        if (c->get_name() == name)
            return c;
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const
{
    for (std::size_t i = 0; i < _children.size(); ++i)
        if (_children[i].get() == child)
            return static_cast<int>(i);
    return -1;
}

void DisplayObjectContainer::setChildIndex(const std::shared_ptr<DisplayObject>& child, int index)
{
    const int from = getChildIndex(child);
    if (from < 0)
        throw core::Error("kit: setChildIndex: the object is not a child of this container");
    if (index < 0 || index >= get_numChildren())
        throw core::Error("kit: setChildIndex: index out of range");
    // The argument may refer to the list entry itself, which the erase would overwrite, so a copy
    // is held. The index is the final place: moving A to 2 in A, B, C, D gives B, C, A, D.
    std::shared_ptr<DisplayObject> keep = child;
    _children.erase(_children.begin() + from);
    _children.insert(_children.begin() + index, std::move(keep));
}

void DisplayObjectContainer::swapChildren(const std::shared_ptr<DisplayObject>& a,
                                          const std::shared_ptr<DisplayObject>& b)
{
    const int ia = getChildIndex(a), ib = getChildIndex(b);
    if (ia < 0 || ib < 0)
        throw core::Error("kit: swapChildren: an object is not a child of this container");
    std::swap(_children[static_cast<std::size_t>(ia)], _children[static_cast<std::size_t>(ib)]);
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const
{
    // Climbs from the object instead of searching the subtree, so the cost is its depth, not the
    // number of descendants.
    for (const DisplayObject* o = object; o; o = o->get_parent())
        if (o == this)
            return true;
    return false;
}
} // namespace kit
