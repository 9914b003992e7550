/*
 * Gives text fields one common look; new fields from createTextField and existing ones both pass
 * through setUp.
 */
#include "gx/system/debug/DebuggerUtil.h"

#include "gx/system/GxAssets.h"

#include "kit/TextFormat.h"

std::shared_ptr<kit::TextField> DebuggerUtil::createTextField(double x, double y, std::uint32_t color,
                                                              std::int32_t size)
{
    return initTextField(std::make_shared<kit::TextField>(), x, y, color, size);
}

void DebuggerUtil::setUp(kit::TextField& field, double x, double y, std::uint32_t color, std::int32_t size)
{
    field.set_x(x);
    field.set_y(y);
    field.set_multiline(false);
    field.set_wordWrap(false);
    field.set_embedFonts(true);
    field.set_selectable(false);
    field.set_defaultTextFormat(kit::TextFormat(GxAssets::FONT_DEBUGGER, size, color & 0xFFFFFF));
    // The top byte is the opacity out of 255, so 0x80FFFFFF gives 128 / 255, about 0.5, with white
    // text.
    field.set_alpha(static_cast<double>(color >> 24) / 255.0);
    field.set_autoSize(kit::TextFieldAutoSize::LEFT);
}
