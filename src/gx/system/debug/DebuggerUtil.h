// The debugger's text fields (one look for every label: the debugger font, no wrapping, not selectable,
// sized to its text) and the pass its icon images go through before they are shown.
#pragma once
#include "kit/TextField.h"

#include <cstdint>
#include <memory>

namespace kit
{
class BitmapData;
}

class DebuggerUtil
{
public:
    DebuggerUtil() = default;

    /// A new text field at (x, y) set up by initTextField.
    [[nodiscard]] static std::shared_ptr<kit::TextField>
    createTextField(double x = 0, double y = 0, std::uint32_t color = 0xFFFFFFFF, std::int32_t size = 12);
    /// Sets the field up as the debugger's labels are: the colour's low 24 bits colour the text in "Gx Sans"
    /// at that size, its alpha byte becomes the field's alpha. Returns the same field.
    template <typename T>
    static std::shared_ptr<T> initTextField(const std::shared_ptr<T>& field, double x = 0, double y = 0,
                                            std::uint32_t color = 0xFFFFFFFF, std::int32_t size = 12)
    {
        setUp(*field, x, y, color, size);
        return field;
    }
    /// The image itself: the icons are shown at their own size.
    [[nodiscard]] static const std::shared_ptr<kit::BitmapData>& fixSize(const std::shared_ptr<kit::BitmapData>& data)
    {
        return data;
    }

private:
    static void setUp(kit::TextField& field, double x, double y, std::uint32_t color, std::int32_t size);
};
