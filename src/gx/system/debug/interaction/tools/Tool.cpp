/*
 * Links a tool to its window and manages its button and cursor. init() stores the window that the
 * other methods test for or use, a click on the button asks that window to make the tool active,
 * and destroy() drops both button and window.
 */
#include "gx/system/debug/interaction/tools/Tool.h"

#include "gx/system/debug/interaction/Interaction.h"
#include "gx/system/ui/GxSystemButton.h"
#include "gx/util/GxDestroyUtil.h"

#include "kit/BitmapData.h"

#include "core/ClassRegistry.h"

Tool* Tool::init(Interaction* brain)
{
    _brain = brain;
    return this;
}

void Tool::destroy()
{
    if (button)
    {
        if (kit::DisplayObjectContainer* parent = button->get_parent())
            parent->removeChild(button.get());
        button = GxDestroyUtil::destroy(button);
    }
    _brain = nullptr;
}

Tool::~Tool()
{
    // A button still shown somewhere must not call into a freed tool.
    if (button)
        button->destroy();
}

bool Tool::isActive() const
{
    return _brain && _brain->activeTool.get() == this && _brain->get_visible();
}

void Tool::setButton(const core::ClassInfo& iconClass)
{
    // The handler captures a plain pointer to this tool, which is why destroy() and the destructor
    // both destroy the button.
    button = std::make_shared<GxSystemButton>(
        iconClass.createAs<kit::BitmapData>(), [this] { onButtonClicked(); }, true);
    button->set_toggled(true);
}

void Tool::setCursor(const std::shared_ptr<kit::BitmapData>& icon)
{
    // The image is kept even without a window, but it is registered only when init() has already
    // linked one.
    cursor = icon;
    if (_brain)
        _brain->registerCustomCursor(_name, cursor);
}

void Tool::onButtonClicked()
{
    if (!_brain)
        return;
    // The window holds its tools; keep this one alive while it is switched.
    const auto self = std::static_pointer_cast<Tool>(std::static_pointer_cast<kit::DisplayObject>(shared_from_this()));
    _brain->setActiveTool(self);
}
