/*
 * Draws a state over a background sprite and, when asked to close, only leaves a request with the
 * parent, which acts on it in a later update pass.
 */
#include "gx/GxSubState.h"

#include "gx/system/GxBGSprite.h"

#include "kit/BitmapData.h"

GxSubState::GxSubState(std::uint32_t bgColor) : _bgSprite(std::make_shared<GxBGSprite>())
{
    set_bgColor(bgColor);
}

void GxSubState::draw()
{
    if (_bgSprite)
        _bgSprite->draw();
    GxState::draw();
}

void GxSubState::close()
{
    const std::shared_ptr<GxState> parent = _parentState.lock();
    // A sub-state that is still waiting to be installed, or was already replaced, must not close
    // the one now open.
    if (parent && parent->subState.get() == this)
        parent->closeSubState();
}

void GxSubState::destroy()
{
    GxState::destroy();
    _parentState.reset();
    // Destroyed, not just dropped, so its one-pixel graphic is released from the cache.
    if (_bgSprite)
        _bgSprite->destroy();
    _bgSprite = nullptr;
    closeCallback = nullptr;
}

std::uint32_t GxSubState::set_bgColor(std::uint32_t value)
{
    // After destroy there is no sprite to paint, but the colour is still remembered for
    // get_bgColor.
    if (_bgSprite)
        if (const auto pixels = _bgSprite->get_pixels())
            pixels->setPixel32(0, 0, value);
    _bgColor = value;
    return value;
}

const core::ClassInfo& GxSubState::CLASS_INFO()
{
    static const core::ClassInfo info = core::makeClassInfo<GxSubState>("gx.GxSubState", &GxState::CLASS_INFO());
    return info;
}
