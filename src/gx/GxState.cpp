#include "gx/GxState.h"

#include "gx/GxG.h"
#include "gx/GxSubState.h"
#include "gx/system/frontEnds/CameraFrontEnd.h"
#include "gx/system/frontEnds/InputFrontEnd.h"

GxState::GxState(std::int32_t stateMaxSize) : GxTypedGroup<GxBasic>(stateMaxSize) {}

void GxState::onResize(std::int32_t, std::int32_t) {}

std::uint32_t GxState::get_bgColor() const
{
    return GxG::cameras ? GxG::cameras->get_bgColor() : 0xFF000000;
}

std::uint32_t GxState::set_bgColor(std::uint32_t value)
{
    if (GxG::cameras)
        GxG::cameras->set_bgColor(value);
    return value;
}

void GxState::destroy()
{
    if (subState)
    {
        const std::shared_ptr<GxSubState> open = std::move(subState);
        subState = nullptr;
        open->destroy();
        if (_requestedSubState == open)
            _requestedSubState = nullptr;
    }
    // A request that was never installed belongs to this state too.
    if (_requestedSubState)
    {
        const std::shared_ptr<GxSubState> pending = std::move(_requestedSubState);
        _requestedSubState = nullptr;
        if (destroySubStates)
            pending->destroy();
    }
    _requestSubStateReset = false;
    GxTypedGroup<GxBasic>::destroy();
}

void GxState::draw()
{
    const std::shared_ptr<GxSubState> open = subState;
    if (persistentDraw || !open)
        GxTypedGroup<GxBasic>::draw();
    if (!open)
        return;
    // Not updated while the sub-state is open, the members rest beneath it: the cameras may keep them as a
    // picture, which they redraw as soon as anything in it differs.
    if (!persistentUpdate && persistentDraw && GxG::cameras)
        GxG::cameras->markResting();
    open->draw();
}

void GxState::tryUpdate(double elapsed)
{
    GxState* state = this;
    std::shared_ptr<GxState> hold; // keeps the level being updated alive whatever its update does
    while (state != nullptr)
    {
        if (state->persistentUpdate || !state->subState)
            state->update(elapsed);
        if (state->_requestSubStateReset)
        {
            state->_requestSubStateReset = false;
            state->resetSubState();
            return;
        }
        hold = state->subState;
        state = hold.get();
    }
}

void GxState::openSubState(std::shared_ptr<GxSubState> requested)
{
    // A request dropped before it was installed goes the way of every dropped sub-state.
    if (_requestedSubState && _requestedSubState != requested && _requestedSubState != subState && destroySubStates)
    {
        const std::shared_ptr<GxSubState> dropped = std::move(_requestedSubState);
        dropped->destroy();
    }
    _requestSubStateReset = true;
    _requestedSubState = std::move(requested);
}

void GxState::closeSubState()
{
    _requestSubStateReset = true;
}

void GxState::resetSubState()
{
    _requestSubStateReset = false;
    // Opening the sub-state that is already open changes nothing.
    if (subState && _requestedSubState == subState)
    {
        _requestedSubState = nullptr;
        return;
    }
    if (subState)
    {
        const std::shared_ptr<GxSubState> closing = subState;
        if (closing->closeCallback)
        {
            const std::function<void()> callback = closing->closeCallback;
            callback();
        }
        // Its own close callback opened it again: it stays open.
        if (_requestedSubState == closing)
        {
            _requestedSubState = nullptr;
            _requestSubStateReset = false;
            return;
        }
        if (destroySubStates)
            closing->destroy();
    }
    subState = std::move(_requestedSubState);
    _requestedSubState = nullptr;
    // The request is used up here, including one made by the close callback above; a request made by the new
    // sub-state's create() below is served at the next pass.
    _requestSubStateReset = false;
    if (!subState)
        return;
    const std::shared_ptr<GxSubState> opened = subState;
    if (!persistentUpdate && GxG::inputs)
        GxG::inputs->onStateSwitch();
    opened->_parentState = std::static_pointer_cast<GxState>(weak_from_this().lock());
    if (!opened->_created)
    {
        opened->_created = true;
        opened->create();
    }
}

bool GxState::switchTo(const std::shared_ptr<GxState>&)
{
    return true;
}

const core::ClassInfo& GxState::CLASS_INFO()
{
    static const core::ClassInfo info = core::makeClassInfo<GxState>("gx.GxState", &GxBasic::CLASS_INFO());
    return info;
}
