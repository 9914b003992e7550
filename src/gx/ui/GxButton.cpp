/*
 * Gives the typed button a text label that is created lazily, on the first text that is not null.
 * Both the constructor and set_text go through initLabel, and resetHelpers later fits the label to
 * the button's width.
 */
#include "gx/ui/GxButton.h"

#include "gx/math/GxPoint.h"
#include "gx/text/GxTextAlign.h"

#include "core/Number.h"

#include <memory>
#include <utility>

GxButton::GxButton(double buttonX, double buttonY, const std::optional<std::string>& text, Callback onClick)
    : GxTypedButton<GxText>(buttonX, buttonY, std::move(onClick))
{
    // Must come before initLabel, which reads the first offset. The defaults (0, 0), (0, 0) and
    // (0, 1) become (-1, 3), (-1, 3) and (-1, 4).
    for (GxPoint* labelOffset : labelOffsets)
        if (labelOffset != nullptr)
            labelOffset->add(-1, 3);
    initLabel(text);
}

void GxButton::initLabel(const std::optional<std::string>& text)
{
    if (!text || _destroyed)
        return;
    const GxPoint* normalOffset = !labelOffsets.empty() ? labelOffsets.front() : nullptr;
    const double offsetX = normalOffset != nullptr ? normalOffset->x : 0;
    const double offsetY = normalOffset != nullptr ? normalOffset->y : 0;
    // set_label also fills the label member used below and moves the text to the current status's
    // offset.
    set_label(std::make_shared<GxText>(x + offsetX, y + offsetY, LABEL_WIDTH, text));
    label->setFormat(std::nullopt, LABEL_SIZE, LABEL_COLOR, GxTextAlign::CENTER);
    // The status's factor alone, not times the button's alpha; the next alpha or status change applies the product.
    const bool hasFactor = status >= 0 && static_cast<std::size_t>(status) < labelAlphas.size();
    label->set_alpha(hasFactor ? labelAlphas[static_cast<std::size_t>(status)] : 0);
    label->drawFrame(true);
}

std::optional<std::string> GxButton::get_text() const
{
    if (!label)
        return std::nullopt;
    return label->get_text();
}

std::optional<std::string> GxButton::set_text(const std::optional<std::string>& text)
{
    if (!label)
        initLabel(text);
    else
        label->set_text(text.value_or(""));
    // Returns the argument itself, so null comes back as null even though an existing label now
    // holds the empty text.
    return text;
}

void GxButton::resetHelpers()
{
    GxTypedButton<GxText>::resetHelpers();
    // No label exists until a text has been given.
    if (!label)
        return;
    const std::int32_t buttonWidth = core::toInt32(get_width());
    label->frameWidth = buttonWidth;
    label->set_fieldWidth(buttonWidth);
    // Setting the size again renders the label's text anew.
    label->set_size(label->get_size());
}
