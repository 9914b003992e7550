/*
 * Follows the fingers on the stage and reuses the touch objects of lifted ones. A begin event
 * finds or creates the touch for its id and presses it, a move repositions it and an end releases
 * it. Updates settle the active touches and retire those already released to the inactive list,
 * where the next new finger gets its object. The two lists own the touches, while the id cache
 * holds plain pointers to active ones, so cache and active list must change together.
 */
#include "gx/input/touch/GxTouchManager.h"

#include "gx/input/GxInput.h"
#include "gx/input/touch/GxTouch.h"

#include "kit/Lib.h"
#include "kit/Multitouch.h"
#include "kit/Stage.h"
#include "kit/TouchEvent.h"

#include "core/Number.h"

namespace
{
using Listener = kit::EventDispatcher::Listener;

std::vector<GxTouch*>& withState(const std::vector<std::shared_ptr<GxTouch>>& list, std::int32_t state,
                                 std::vector<GxTouch*>& out)
{
    // The caller's vector is emptied first, so earlier results are lost. The pointers put in it do
    // not own the touches.
    out.clear();
    for (const auto& touch : list)
        if (touch->input && touch->input->current == state)
            out.push_back(touch.get());
    return out;
}
} // namespace

GxTouchManager::GxTouchManager()
{
    maxTouchPoints = kit::Multitouch::maxTouchPoints;
    kit::Multitouch::set_inputMode(kit::MultitouchInputMode::TOUCH_POINT);
    // The stage must be stored before listen(true), which does nothing when it finds no stage.
    if (kit::Stage* stage = kit::Lib::stage())
        _stage = stage->weak_from_this();
    listen(true);
}

GxTouchManager::~GxTouchManager()
{
    // The listeners are bound to this object and must be gone before it is. After an explicit
    // destroy() this second run finds no stage and empty lists.
    destroy();
}

GxTouch* GxTouchManager::getByID(std::int32_t touchPointID) const
{
    const auto found = _touchesCache.find(touchPointID);
    return found == _touchesCache.end() ? nullptr : found->second;
}

GxTouch* GxTouchManager::getFirst() const
{
    return list.empty() ? nullptr : list.front().get();
}

std::vector<GxTouch*> GxTouchManager::justStarted() const
{
    std::vector<GxTouch*> out;
    return withState(list, GxInputStatus::JUST_PRESSED, out);
}

std::vector<GxTouch*>& GxTouchManager::justStarted(std::vector<GxTouch*>& touchArray) const
{
    return withState(list, GxInputStatus::JUST_PRESSED, touchArray);
}

std::vector<GxTouch*> GxTouchManager::justReleased() const
{
    std::vector<GxTouch*> out;
    return withState(list, GxInputStatus::JUST_RELEASED, out);
}

std::vector<GxTouch*>& GxTouchManager::justReleased(std::vector<GxTouch*>& touchArray) const
{
    return withState(list, GxInputStatus::JUST_RELEASED, touchArray);
}

GxTouch* GxTouchManager::add(std::shared_ptr<GxTouch> touch)
{
    if (!touch)
        return nullptr;
    // Taken before the move, which leaves touch null.
    GxTouch* added = touch.get();
    list.push_back(std::move(touch));
    _touchesCache[added->get_touchPointID()] = added;
    return added;
}

GxTouch* GxTouchManager::recycle(std::int32_t touchX, std::int32_t touchY, std::int32_t touchPointID)
{
    std::shared_ptr<GxTouch> touch;
    if (!_inactiveTouches.empty())
    {
        // The touch retired last is reused first. It must have its new id before add() runs,
        // because add() reads the id to key the cache.
        touch = std::move(_inactiveTouches.back());
        _inactiveTouches.pop_back();
        touch->recycle(touchX, touchY, touchPointID);
    }
    else
    {
        touch = std::make_shared<GxTouch>(touchX, touchY, touchPointID);
    }
    return add(std::move(touch));
}

void GxTouchManager::update()
{
    // From the back, so that a retirement does not skip the touch after it.
    for (std::size_t i = list.size(); i-- > 0;)
    {
        // This copy keeps the touch alive when its list entry is erased below, so it can still go
        // to the inactive list.
        const std::shared_ptr<GxTouch> touch = list[i];
        // Only a touch that already reads RELEASED before this update is retired. One that is
        // JUST_RELEASED still gets its update and stays listed until a later pass.
        if (touch->input && touch->input->current != GxInputStatus::RELEASED)
        {
            touch->update();
            continue;
        }
        if (touch->input)
            touch->input->reset();
        _touchesCache.erase(touch->get_touchPointID());
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        _inactiveTouches.push_back(touch);
    }
}

void GxTouchManager::reset()
{
    // Touches go straight to the inactive list without an update, so no swipe is left for them. A
    // finger still on the screen is forgotten: its later move and end events find no touch, and it
    // counts again only after a new begin.
    _touchesCache.clear();
    for (auto& touch : list)
    {
        if (touch->input)
            touch->input->reset();
        _inactiveTouches.push_back(std::move(touch));
    }
    list.clear();
}

void GxTouchManager::onFocusLost()
{
    reset();
}

void GxTouchManager::destroy()
{
    // Has to come before the stage reference is dropped, since listen() needs it to remove the
    // listeners.
    listen(false);
    _stage.reset();
    for (const auto& touch : list)
        touch->destroy();
    for (const auto& touch : _inactiveTouches)
        touch->destroy();
    list.clear();
    _inactiveTouches.clear();
    _touchesCache.clear();
}

void GxTouchManager::handleTouchBegin(kit::Event& event)
{
    const auto* touchEvent = dynamic_cast<const kit::TouchEvent*>(&event);
    if (touchEvent == nullptr)
        return;
    const std::int32_t touchX = core::toInt32(touchEvent->stageX);
    const std::int32_t touchY = core::toInt32(touchEvent->stageY);
    GxTouch* touch = getByID(touchEvent->touchPointID);
    // An id can still be listed when its finger was lifted and put down again before an update
    // retired the touch. The same object is then moved and pressed again, which keeps one touch
    // per id.
    if (touch != nullptr)
        touch->setXY(touchX, touchY);
    else
        touch = recycle(touchX, touchY, touchEvent->touchPointID);
    if (touch->input)
        touch->input->press();
}

void GxTouchManager::handleTouchEnd(kit::Event& event)
{
    // The end's own position is not used: the touch stays where its last begin or move put it.
    const auto* touchEvent = dynamic_cast<const kit::TouchEvent*>(&event);
    if (touchEvent == nullptr)
        return;
    // The touch stays in the list and the cache, so updates can still show the release before
    // retiring it.
    if (GxTouch* touch = getByID(touchEvent->touchPointID); touch && touch->input)
        touch->input->release();
}

void GxTouchManager::handleTouchMove(kit::Event& event)
{
    const auto* touchEvent = dynamic_cast<const kit::TouchEvent*>(&event);
    if (touchEvent == nullptr)
        return;
    if (GxTouch* touch = getByID(touchEvent->touchPointID))
        touch->setXY(core::toInt32(touchEvent->stageX), core::toInt32(touchEvent->stageY));
}

const core::ClassInfo& GxTouchManager::CLASS_INFO()
{
    static const core::ClassInfo info("gx.input.touch.GxTouchManager", nullptr, nullptr);
    return info;
}

void GxTouchManager::listen(bool on)
{
    // A stage that has been closed took its listeners along.
    const auto stage = _stage.lock();
    if (!stage)
        return;
    // One table serves both adding and removing, so an event type entered here is also removed in
    // destroy().
    const struct
    {
        const char* type;
        Listener listener;
    } LISTENERS[] = {
        {kit::TouchEvent::TOUCH_BEGIN, Listener::bind(this, &GxTouchManager::handleTouchBegin)},
        {kit::TouchEvent::TOUCH_END, Listener::bind(this, &GxTouchManager::handleTouchEnd)},
        {kit::TouchEvent::TOUCH_MOVE, Listener::bind(this, &GxTouchManager::handleTouchMove)},
    };
    for (const auto& l : LISTENERS)
    {
        if (on)
            stage->addEventListener(l.type, l.listener);
        else
            stage->removeEventListener(l.type, l.listener);
    }
}
