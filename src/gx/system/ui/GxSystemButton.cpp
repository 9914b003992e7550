/*
 * Turns four mouse events into dimming, a flipped toggled flag and a call of the handler. A
 * release counts as a click only when the button is enabled and a press reached it before.
 * Listeners are added and removed in one place, which the constructor, destroy and the destructor
 * share.
 */
#include "gx/system/ui/GxSystemButton.h"

#include "gx/system/debug/DebuggerUtil.h"

#include "kit/Bitmap.h"
#include "kit/MouseEvent.h"

#include <utility>

namespace
{
using Listener = kit::EventDispatcher::Listener;
}

GxSystemButton::GxSystemButton(const std::shared_ptr<kit::BitmapData>& icon, Handler handler, bool toggle)
{
    if (icon)
        changeIcon(icon);
    upHandler = std::move(handler);
    toggleMode = toggle;
    listen(true);
}

GxSystemButton::~GxSystemButton()
{
    listen(false);
}

void GxSystemButton::listen(bool on)
{
    // Without this check a destroy followed by the destructor would remove the listeners twice.
    // Removal passes newly bound listeners, so it counts on two binds of the same object and
    // method being equal.
    if (_listening == on)
        return;
    _listening = on;
    const Listener up = Listener::bind(this, &GxSystemButton::onMouseUp);
    const Listener down = Listener::bind(this, &GxSystemButton::onMouseDown);
    const Listener out = Listener::bind(this, &GxSystemButton::onMouseOut);
    const Listener over = Listener::bind(this, &GxSystemButton::onMouseOver);
    if (on)
    {
        addEventListener(kit::MouseEvent::MOUSE_UP, up);
        addEventListener(kit::MouseEvent::MOUSE_DOWN, down);
        addEventListener(kit::MouseEvent::MOUSE_OUT, out);
        addEventListener(kit::MouseEvent::MOUSE_OVER, over);
    }
    else
    {
        removeEventListener(kit::MouseEvent::MOUSE_UP, up);
        removeEventListener(kit::MouseEvent::MOUSE_DOWN, down);
        removeEventListener(kit::MouseEvent::MOUSE_OUT, out);
        removeEventListener(kit::MouseEvent::MOUSE_OVER, over);
    }
}

void GxSystemButton::changeIcon(const std::shared_ptr<kit::BitmapData>& icon)
{
    if (_icon && _icon->get_parent() == this)
        removeChild(_icon.get());
    _icon = std::make_shared<kit::Bitmap>(DebuggerUtil::fixSize(icon));
    addChild(_icon);
}

bool GxSystemButton::set_toggled(bool value)
{
    if (toggleMode)
        set_alpha(value ? 0.3 : 1.0);
    toggled = value;
    return value;
}

void GxSystemButton::destroy()
{
    listen(false);
    _icon = nullptr;
    upHandler = nullptr;
}

void GxSystemButton::onMouseDown(kit::Event& /*event*/)
{
    _mouseDown = true;
}

void GxSystemButton::onMouseUp(kit::Event& /*event*/)
{
    if (!enabled || !_mouseDown)
        return;
    // The flag flips at each accepted click, outside toggle mode too; there the alpha just stays
    // as it is.
    set_toggled(!toggled);
    _mouseDown = false;
    // Last step: the handler may destroy this button.
    if (upHandler)
    {
        // A copy is called because destroy clears upHandler, which would otherwise end the
        // function object while it is still running.
        const Handler handler = upHandler;
        handler();
    }
}

void GxSystemButton::onMouseOver(kit::Event& /*event*/)
{
    if (enabled)
        set_alpha(get_alpha() - 0.2);
}

void GxSystemButton::onMouseOut(kit::Event& /*event*/)
{
    if (enabled)
        set_alpha(get_alpha() + 0.2);
}
