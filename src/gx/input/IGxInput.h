// The read-only view of one input's state, so a button can treat the mouse button or the touch that pressed
// it alike.
#pragma once

class IGxInput
{
public:
    virtual ~IGxInput() = default;

    [[nodiscard]] virtual bool get_justReleased() const = 0;
    [[nodiscard]] virtual bool get_released() const = 0;
    [[nodiscard]] virtual bool get_pressed() const = 0;
    [[nodiscard]] virtual bool get_justPressed() const = 0;
};
