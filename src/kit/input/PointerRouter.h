// Kit-internal: sends pointer events to the display object under the pointer. The target is the deepest
// visible, mouse-enabled interactive object hit (a bitmap or a shape passes its hit to its container, a
// container whose mouseChildren is false takes its children's hits), or the stage when nothing is hit.
// Events bubble from the target up to the stage, so stage listeners still hear every one. When the object
// under the pointer changes, the old one gets "mouseOut" and the new one "mouseOver" first.
#pragma once
#include <memory>

namespace kit
{
class DisplayObject;
class EventDispatcher;
class InteractiveObject;
class MouseEvent;
class Stage;

class PointerRouter
{
public:
    explicit PointerRouter(Stage& stage) : _stage(stage) {}

    /// The object a pointer event at that stage point goes to (the stage when nothing else is hit).
    [[nodiscard]] static InteractiveObject* findTarget(Stage& stage, double stageX, double stageY);
    /// Sends "mouseOut"/"mouseOver" if the object under (event.stageX, event.stageY) changed, then event
    /// itself to that object with localX/localY in its space.
    void dispatch(MouseEvent& event);
    /// The pointer left the window: the object it was over gets "mouseOut".
    void leave(const MouseEvent& like);

private:
    void hover(InteractiveObject* target, const MouseEvent& like);

    Stage& _stage;
    std::weak_ptr<EventDispatcher> _hovered; // the object under the pointer; never the stage
};
} // namespace kit
