/*
 * Builds the panel texts, formats their values into buffers the caller owns, and shrinks a value
 * until it fits its width. A panel can call writeRep or writeWealth and pass the result to
 * setFitted every frame, since an unchanged value returns early without being measured again.
 */
#include "vava/entities/hud/HudText.h"

#include "vava/GameAssets.h"

#include "gx/graphics/GxGraphic.h"
#include "gx/math/GxPoint.h"
#include "gx/text/GxText.h"

#include "kit/TextField.h"

#include <charconv>

namespace vava
{
namespace
{
void appendInt(std::string& buffer, std::int32_t value)
{
    // The longest value, -2147483648, takes 11 characters, so to_chars cannot run out of room.
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    buffer.append(digits, result.ptr);
}
} // namespace

std::shared_ptr<GxText> HudText::make(double textX, double textY, const std::string& value, std::int32_t size,
                                      std::uint32_t color, double angle)
{
    auto text = std::make_shared<GxText>(textX, textY, TEXT_WIDTH, value, size);
    text->set_font(GameAssets::FONT_DOSIS_DOSIS_EXTRA_BOLD);
    text->set_color(color);
    text->set_angle(angle);
    return text;
}

const std::string& HudText::writeRep(std::string& buffer, std::int32_t reputation)
{
    buffer.clear();
    // Dividing by 20.0 keeps the fraction; integer division would turn every reputation from 0 to
    // 19 into 0%.
    appendInt(buffer, static_cast<std::int32_t>(reputation / 20.0 * 100));
    buffer.push_back('%');
    return buffer;
}

const std::string& HudText::writeWealth(std::string& buffer, std::int32_t wealth)
{
    buffer.clear();
    buffer.push_back('$');
    appendInt(buffer, wealth);
    return buffer;
}

void HudText::setFitted(GxText& text, const std::string& value, double maxWidth)
{
    if (text.get_text() == value)
        return;
    text.set_text(value);
    fit(text, maxWidth);
}

void HudText::fit(GxText& text, double maxWidth)
{
    if (!text.textField)
        return;
    std::int32_t size = TEXT_SIZE;
    // Starts again from full size, so a shorter value can grow back after a long one shrank it;
    // fullHeight is measured at this size too.
    text.set_size(size);
    const double fullHeight = text.textField->get_textHeight();
    while (size > MIN_SIZE && text.textField->get_textWidth() > maxWidth)
        text.set_size(--size);
    // The text turns about the middle of its bitmap: drawn lower by half the height it lost, the line keeps its
    // middle, and the text its start.
    text.offset->y = (text.textField->get_textHeight() - fullHeight) / 2;
}

void HudText::show(GxSprite& sprite, const std::string& picture)
{
    // A sprite without a graphic, or whose graphic has no asset key, counts as not showing the
    // picture and loads it.
    const auto& graphic = sprite.get_graphic();
    if (graphic && graphic->assetsKey && *graphic->assetsKey == picture)
        return;
    sprite.loadGraphic(picture);
}
} // namespace vava
