// A display object with children, drawn in order (the first at the back). Children are shared; adding a
// child to a container on the stage dispatches "addedToStage" synchronously to it and its descendants.
#pragma once
#include "kit/InteractiveObject.h"

#include <memory>
#include <string_view>
#include <vector>

namespace kit
{
class DisplayObjectContainer : public InteractiveObject
{
public:
    DisplayObjectContainer() = default;
    ~DisplayObjectContainer() override;

    /// Appends child on top, first taking it from its old parent (adding an existing child moves it to the
    /// top). Throws core::Error when child is null, this object, or an ancestor of this object.
    std::shared_ptr<DisplayObject> addChild(std::shared_ptr<DisplayObject> child);
    /// Inserts child at index (0 is the back); an index past the end appends. Throws like addChild, and when
    /// index is negative.
    std::shared_ptr<DisplayObject> addChildAt(std::shared_ptr<DisplayObject> child, int index);
    /// Removes a direct child and returns it; throws core::Error when child is not a direct child.
    std::shared_ptr<DisplayObject> removeChild(const std::shared_ptr<DisplayObject>& child);
    std::shared_ptr<DisplayObject> removeChild(DisplayObject* child);
    /// Removes the child at index; throws core::Error when the index is out of range.
    std::shared_ptr<DisplayObject> removeChildAt(int index);
    /// Removes the children from beginIndex to endIndex inclusive (endIndex -1: to the last).
    void removeChildren(int beginIndex = 0, int endIndex = -1);
    /// The child at index, or nullptr when out of range.
    [[nodiscard]] std::shared_ptr<DisplayObject> getChildAt(int index) const;
    /// The first child with that name, or nullptr.
    [[nodiscard]] std::shared_ptr<DisplayObject> getChildByName(std::string_view name) const;
    /// Index of a direct child; -1 when it is not one.
    [[nodiscard]] int getChildIndex(const DisplayObject* child) const;
    [[nodiscard]] int getChildIndex(const std::shared_ptr<DisplayObject>& child) const
    {
        return getChildIndex(child.get());
    }
    /// Moves a direct child to index; throws core::Error when it is not a child or the index is out of range.
    void setChildIndex(const std::shared_ptr<DisplayObject>& child, int index);
    void swapChildren(const std::shared_ptr<DisplayObject>& a, const std::shared_ptr<DisplayObject>& b);
    [[nodiscard]] int get_numChildren() const { return static_cast<int>(_children.size()); }
    /// True when object is this container or any of its descendants; false for nullptr.
    [[nodiscard]] bool contains(const DisplayObject* object) const;
    [[nodiscard]] bool contains(const std::shared_ptr<DisplayObject>& object) const { return contains(object.get()); }
    /// False keeps pointer hit tests from reaching the children.
    [[nodiscard]] bool get_mouseChildren() const { return _mouseChildren; }
    void set_mouseChildren(bool value) { _mouseChildren = value; }

    /// The children, back to front. Do not keep the reference across changes to the list.
    [[nodiscard]] const std::vector<std::shared_ptr<DisplayObject>>& children() const { return _children; }

private:
    void checkInsertable(const std::shared_ptr<DisplayObject>& child) const;
    std::shared_ptr<DisplayObject> detachAt(std::size_t index);

    std::vector<std::shared_ptr<DisplayObject>> _children;
    bool _mouseChildren = true;
};
} // namespace kit
