// A container with its own vector graphics, drawn beneath its children.
#pragma once
#include "kit/DisplayObjectContainer.h"
#include "kit/Graphics.h"

namespace kit
{
class Sprite : public DisplayObjectContainer
{
public:
    Sprite() = default;

    /// The sprite's drawing commands; they are kept and drawn every frame until cleared.
    [[nodiscard]] Graphics& get_graphics() { return _graphics; }
    [[nodiscard]] Graphics* graphicsOrNull() override { return &_graphics; }
    [[nodiscard]] bool get_buttonMode() const { return _buttonMode; }
    void set_buttonMode(bool value) { _buttonMode = value; }

private:
    Graphics _graphics;
    bool _buttonMode = false;
};
} // namespace kit
