// The debugger's small icon button: it dims under the pointer, calls its handler when clicked, and in
// toggle mode shows its on/off state by its transparency.
#pragma once
#include "gx/util/IGxDestroyable.h"

#include "kit/Sprite.h"

#include <functional>
#include <memory>

namespace kit
{
class Bitmap;
class BitmapData;
class Event;
} // namespace kit

class GxSystemButton : public kit::Sprite, public IGxDestroyable
{
public:
    using Handler = std::function<void()>;

    /// Shows icon (when given) and listens to its own "mouseUp", "mouseDown", "mouseOut" and "mouseOver".
    explicit GxSystemButton(const std::shared_ptr<kit::BitmapData>& icon = nullptr, Handler upHandler = nullptr,
                            bool toggleMode = false);
    ~GxSystemButton() override;

    /// Shows a new icon in place of the old one.
    void changeIcon(const std::shared_ptr<kit::BitmapData>& icon);
    /// In toggle mode the alpha becomes 0.3 for true and 1 for false.
    bool set_toggled(bool value);
    [[nodiscard]] bool get_toggled() const { return toggled; }
    /// Stops listening and drops the icon and the handler; the button stays where it is.
    void destroy() override;

    void onMouseDown(kit::Event& event);
    void onMouseUp(kit::Event& event);
    void onMouseOver(kit::Event& event);
    void onMouseOut(kit::Event& event);

    Handler upHandler;
    bool enabled = true;
    bool toggleMode = false;
    /// Read freely; write through set_toggled.
    bool toggled = false;

private:
    void listen(bool on);

    std::shared_ptr<kit::Bitmap> _icon;
    bool _mouseDown = false;
    bool _listening = false;
};
