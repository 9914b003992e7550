// The system cursor.
#pragma once

namespace kit
{
class Mouse
{
public:
    /// Shows the system cursor (remembered until a window exists).
    static void show();
    /// Hides the system cursor over the window.
    static void hide();
    [[nodiscard]] static bool isVisible();
};
} // namespace kit
