// The base of the interaction window's tools: a name, an optional toggle button for the window, an optional
// cursor image, and the window (the brain) the tool reads the pointer, the keys and the selection from.
#pragma once
#include "gx/util/IGxDestroyable.h"

#include "kit/Sprite.h"

#include <memory>
#include <string>

namespace core
{
class ClassInfo;
}
namespace kit
{
class BitmapData;
}
class GxSystemButton;
class Interaction;

class Tool : public kit::Sprite, public IGxDestroyable
{
public:
    Tool() = default;

    /// Links the tool to its window; every tool calls this first in its own init. Returns the tool.
    virtual Tool* init(Interaction* brain);
    /// Called once per active update of the window; nothing in the base.
    virtual void update() {}
    /// Called when the tool is switched on; nothing in the base.
    virtual void activate() {}
    void draw() {}
    void deactivate() {}
    /// Takes the button off the window and silences it (its handler reaches this tool), then forgets the
    /// window; the window destroys its tools when it goes.
    void destroy() override;
    ~Tool() override;

    /// The tool is the window's active tool and the window is shown.
    [[nodiscard]] bool isActive() const;
    /// A toggle button showing a new image of iconClass (made at its own size), dimmed while the tool is off.
    void setButton(const core::ClassInfo& iconClass);
    /// The cursor image, registered with the window under the tool's name (so set the name first).
    void setCursor(const std::shared_ptr<kit::BitmapData>& icon);
    /// Switches the tool on, or off when it is on.
    void onButtonClicked();
    [[nodiscard]] const std::string& getName() const { return _name; }

    std::shared_ptr<GxSystemButton> button;
    std::shared_ptr<kit::BitmapData> cursor;

protected:
    std::string _name = "(Unknown tool)";
    Interaction* _brain = nullptr; // the window that owns the tool
};
