// The button the game's screens are built with: a GxTypedButton whose label is a GxText, 80 pixels wide,
// size 8, colour 0x333333, centred, one pixel left of and three below the button. The label is made with the
// first text that is not null, and its field takes the button's width whenever the button's frames change.
#pragma once
#include "gx/text/GxText.h"
#include "gx/ui/GxTypedButton.h"

#include <optional>
#include <string>

class GxButton : public GxTypedButton<GxText>
{
public:
    /// A button at (x, y) with a label when text is not null; onClick becomes onUp's callback.
    explicit GxButton(double buttonX = 0, double buttonY = 0, const std::optional<std::string>& text = std::nullopt,
                      Callback onClick = nullptr);

    /// Makes and formats the label; nothing for a null text (or on a destroyed button).
    void initLabel(const std::optional<std::string>& text);
    /// The label's text; null without a label.
    [[nodiscard]] std::optional<std::string> get_text() const;
    /// Without a label, initLabel(text); with one, the label's text (the empty text for null). Returns text.
    std::optional<std::string> set_text(const std::optional<std::string>& text);
    /// The sprite's behaviour, then the label's field (and frame) width becomes the button's width.
    void resetHelpers() override;

    /// The label's field width until the button's frames first change.
    static constexpr double LABEL_WIDTH = 80;
    static constexpr std::int32_t LABEL_SIZE = 8;
    static constexpr std::uint32_t LABEL_COLOR = 0x333333;
};
