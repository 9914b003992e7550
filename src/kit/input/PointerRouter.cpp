#include "kit/input/PointerRouter.h"

#include "kit/DisplayObjectContainer.h"
#include "kit/Graphics.h"
#include "kit/MouseEvent.h"
#include "kit/Stage.h"

namespace kit
{
namespace
{
InteractiveObject* enabledInteractive(DisplayObject& object)
{
    auto* interactive = dynamic_cast<InteractiveObject*>(&object);
    return interactive && interactive->get_mouseEnabled() ? interactive : nullptr;
}

bool toChildSpace(const DisplayObject& child, double& x, double& y)
{
    Matrix inverse = child.contentMatrix();
    if (!inverse.invert())
        return false;
    const double cx = inverse.transformX(x, y);
    y = inverse.transformY(x, y);
    x = cx;
    return true;
}

// Whether the visible content of object or of its visible descendants lies under the point, which is in the
// object's content space (its scrollRect offset already applied).
bool covers(DisplayObject& object, double localX, double localY)
{
    if (!object.get_visible())
        return false;
    if (const auto& clip = object.get_scrollRect(); clip && !clip->contains(localX, localY))
        return false;
    if (const auto r = object.contentBounds(); r && r->contains(localX, localY))
        return true;
    if (Graphics* g = object.graphicsOrNull())
        if (const auto b = g->bounds(); b && b->contains(localX, localY))
            return true;
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(&object))
        for (const auto& child : container->children())
        {
            double x = localX, y = localY;
            if (toChildSpace(*child, x, y) && covers(*child, x, y))
                return true;
        }
    return false;
}

// The object that takes a pointer event at the point, or null when object and its subtree let it through.
// A hit on content that cannot take events (a bitmap, a shape, the children of a container whose
// mouseChildren is false) goes to the container when it is mouse-enabled; otherwise it passes through.
InteractiveObject* hitObject(DisplayObject& object, double localX, double localY)
{
    if (!object.get_visible())
        return nullptr;
    if (const auto& clip = object.get_scrollRect(); clip && !clip->contains(localX, localY))
        return nullptr;
    InteractiveObject* self = enabledInteractive(object);
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(&object))
    {
        const auto& children = container->children();
        for (std::size_t i = children.size(); i-- > 0;)
        {
            DisplayObject& child = *children[i];
            double x = localX, y = localY;
            if (!toChildSpace(child, x, y))
                continue;
            const bool interactive = dynamic_cast<InteractiveObject*>(&child) != nullptr;
            if (container->get_mouseChildren() && interactive)
            {
                if (InteractiveObject* target = hitObject(child, x, y))
                    return target;
            }
            else if (self && covers(child, x, y))
                return self;
        }
    }
    if (!self)
        return nullptr;
    if (const auto r = object.contentBounds(); r && r->contains(localX, localY))
        return self;
    if (Graphics* g = object.graphicsOrNull())
        if (const auto b = g->bounds(); b && b->contains(localX, localY))
            return self;
    return nullptr;
}

void fillLocal(MouseEvent& event, const DisplayObject& target)
{
    const Point local = target.globalToLocal(Point{event.stageX, event.stageY});
    event.localX = local.x;
    event.localY = local.y;
}
} // namespace

InteractiveObject* PointerRouter::findTarget(Stage& stage, double stageX, double stageY)
{
    InteractiveObject* target = hitObject(stage, stageX, stageY);
    return target ? target : &stage;
}

void PointerRouter::dispatch(MouseEvent& event)
{
    InteractiveObject* target = findTarget(_stage, event.stageX, event.stageY);
    // Keep the target alive through the over/out listeners, which may remove it.
    const std::shared_ptr<EventDispatcher> keep = target->weak_from_this().lock();
    hover(target, event);
    fillLocal(event, *target);
    target->dispatchEvent(event);
}

void PointerRouter::leave(const MouseEvent& like)
{
    hover(nullptr, like);
}

void PointerRouter::hover(InteractiveObject* target, const MouseEvent& like)
{
    if (target == &_stage)
        target = nullptr;
    const std::shared_ptr<EventDispatcher> previous = _hovered.lock();
    if (previous.get() == target)
        return;
    _hovered = target ? target->weak_from_this() : std::weak_ptr<EventDispatcher>();
    auto* previousObject = dynamic_cast<DisplayObject*>(previous.get());
    if (previousObject)
    {
        MouseEvent out(MouseEvent::MOUSE_OUT, true, false, 0, 0, target, like.ctrlKey, like.altKey, like.shiftKey,
                       like.buttonDown);
        out.stageX = like.stageX;
        out.stageY = like.stageY;
        fillLocal(out, *previousObject);
        previousObject->dispatchEvent(out);
    }
    // An out listener may have moved things; the over goes to the object found before, if it still lives.
    if (target && !_hovered.expired())
    {
        MouseEvent over(MouseEvent::MOUSE_OVER, true, false, 0, 0, dynamic_cast<InteractiveObject*>(previous.get()),
                        like.ctrlKey, like.altKey, like.shiftKey, like.buttonDown);
        over.stageX = like.stageX;
        over.stageY = like.stageY;
        fillLocal(over, *target);
        target->dispatchEvent(over);
    }
}
} // namespace kit
