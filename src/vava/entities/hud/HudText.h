// The look and the value texts the two player panels share: their font, sizes and colours, and the
// reputation and wealth texts written into a reused buffer.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

class GxSprite;
class GxText;

namespace vava
{
class HudText
{
public:
    static constexpr std::int32_t TEXT_WIDTH = 300;
    static constexpr std::int32_t TEXT_SIZE = 36;
    static constexpr std::uint32_t REP_COLOR = 0xff69524b;
    static constexpr std::uint32_t REPVAL_COLOR = 0xff8f664a;
    static constexpr std::uint32_t WEALTH_COLOR = 0xffd2936a;
    /// Smallest size a value text is shrunk to.
    static constexpr std::int32_t MIN_SIZE = 12;

    /// A panel text: 300 wide, the panel font, then colour and angle in that order.
    [[nodiscard]] static std::shared_ptr<GxText> make(double textX, double textY, const std::string& value,
                                                      std::int32_t size, std::uint32_t color, double angle);
    /// The reputation (0..20) as a truncated percentage with "%" into buffer: 7 gives "35%".
    static const std::string& writeRep(std::string& buffer, std::int32_t reputation);
    /// "$" and the wealth in decimal into buffer: -3 gives "$-3".
    static const std::string& writeWealth(std::string& buffer, std::int32_t wealth);
    /// Shows value unless the text shows it already; a new value is fitted (fit).
    static void setFitted(GxText& text, const std::string& value, double maxWidth);
    /// TEXT_SIZE, or smaller in 1-pt steps down to MIN_SIZE until the text is at most maxWidth wide, so a value
    /// stays on its plate; the middle of its line stays where it is at TEXT_SIZE.
    static void fit(GxText& text, double maxWidth);
    /// Loads the picture into the sprite unless it shows it already.
    static void show(GxSprite& sprite, const std::string& picture);
};
} // namespace vava
