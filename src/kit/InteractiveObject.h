// A display object that can receive pointer events.
#pragma once
#include "kit/DisplayObject.h"

namespace kit
{
class InteractiveObject : public DisplayObject
{
public:
    InteractiveObject() = default;

    /// False makes pointer hit tests pass through this object (its children may still be hit).
    [[nodiscard]] bool get_mouseEnabled() const { return _mouseEnabled; }
    void set_mouseEnabled(bool value) { _mouseEnabled = value; }
    [[nodiscard]] bool get_doubleClickEnabled() const { return _doubleClickEnabled; }
    void set_doubleClickEnabled(bool value) { _doubleClickEnabled = value; }

private:
    bool _mouseEnabled = true;
    bool _doubleClickEnabled = false;
};
} // namespace kit
