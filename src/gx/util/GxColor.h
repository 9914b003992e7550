// The engine's colour: one 32-bit ARGB word (0xAARRGGBB) with channel access, named colours, text forms and
// the HSB, HSL and CMYK models. A plain value: it converts to and from a 32-bit integer keeping its bits.
#pragma once
#include "gx/tweens/GxEase.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct GxHarmony;
struct GxTriadicHarmony;

class GxColor
{
public:
    static const GxColor TRANSPARENT;
    static const GxColor WHITE;
    static const GxColor GRAY;
    static const GxColor BLACK;
    /// Half-intensity green; full green is LIME.
    static const GxColor GREEN;
    static const GxColor LIME;
    static const GxColor YELLOW;
    static const GxColor ORANGE;
    static const GxColor RED;
    static const GxColor PURPLE;
    static const GxColor BLUE;
    static const GxColor BROWN;
    static const GxColor PINK;
    static const GxColor MAGENTA;
    static const GxColor CYAN;

    /// The colour with those bits; TRANSPARENT by default.
    constexpr GxColor(std::uint32_t value = 0) : _value(value) {}
    constexpr GxColor(std::int32_t value) : _value(static_cast<std::uint32_t>(value)) {}
    /// The bits unchanged; read as signed, WHITE is -1.
    constexpr operator std::uint32_t() const { return _value; }
    [[nodiscard]] constexpr std::int32_t toInt32() const { return static_cast<std::int32_t>(_value); }

    [[nodiscard]] static constexpr GxColor fromInt(std::int32_t value) { return GxColor(value); }
    /// Channels clamped to 0..255.
    [[nodiscard]] static GxColor fromRGB(std::int32_t red, std::int32_t green, std::int32_t blue,
                                         std::int32_t alpha = 255);
    /// Fractions 0..1, each rounded to a channel as floor(f * 255 + 0.5) and clamped.
    [[nodiscard]] static GxColor fromRGBFloat(double red, double green, double blue, double alpha = 1);
    /// "0x"/"#" with six or eight hex digits (six give alpha 255), or a colour name in any case; white space
    /// around is ignored. nullopt for anything else.
    [[nodiscard]] static std::optional<GxColor> fromString(const std::string& text);
    [[nodiscard]] static GxColor fromHSB(double hue, double saturation, double brightness, double alpha = 1);
    [[nodiscard]] static GxColor fromHSL(double hue, double saturation, double lightness, double alpha = 1);
    [[nodiscard]] static GxColor fromCMYK(double cyan, double magenta, double yellow, double black, double alpha = 1);

    /// The name table: upper-case names to colours, in the order of the constants.
    [[nodiscard]] static const std::vector<std::pair<std::string, GxColor>>& colorLookup();
    /// The pattern fromString matches, case-insensitively.
    static constexpr const char* COLOR_REGEX = "^(0x|#)(([A-F0-9]{2}){3,4})$";

    // --- channels: integer 0..255 and fraction 0..1; a setter writes this colour and returns its argument ---

    [[nodiscard]] constexpr std::int32_t get_red() const { return static_cast<std::int32_t>((_value >> 16) & 0xFF); }
    [[nodiscard]] constexpr std::int32_t get_green() const { return static_cast<std::int32_t>((_value >> 8) & 0xFF); }
    [[nodiscard]] constexpr std::int32_t get_blue() const { return static_cast<std::int32_t>(_value & 0xFF); }
    [[nodiscard]] constexpr std::int32_t get_alpha() const { return static_cast<std::int32_t>(_value >> 24); }
    constexpr std::int32_t set_red(std::int32_t value) { return setChannel(16, value); }
    constexpr std::int32_t set_green(std::int32_t value) { return setChannel(8, value); }
    constexpr std::int32_t set_blue(std::int32_t value) { return setChannel(0, value); }
    constexpr std::int32_t set_alpha(std::int32_t value) { return setChannel(24, value); }

    [[nodiscard]] constexpr double get_redFloat() const { return get_red() / 255.0; }
    [[nodiscard]] constexpr double get_greenFloat() const { return get_green() / 255.0; }
    [[nodiscard]] constexpr double get_blueFloat() const { return get_blue() / 255.0; }
    [[nodiscard]] constexpr double get_alphaFloat() const { return get_alpha() / 255.0; }
    double set_redFloat(double value);
    double set_greenFloat(double value);
    double set_blueFloat(double value);
    double set_alphaFloat(double value);

    /// Writes red, green, blue, then alpha; returns this colour.
    GxColor& setRGB(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t alpha = 255);
    GxColor& setRGBFloat(double red, double green, double blue, double alpha = 1);

    [[nodiscard]] static constexpr std::int32_t boundChannel(std::int32_t value)
    {
        return value > 255 ? 255 : (value < 0 ? 0 : value);
    }
    /// A fraction as a channel: floor(f * 255 + 0.5), clamped; NaN gives 0.
    [[nodiscard]] static std::int32_t fractionToChannel(double fraction);

    /// Alpha 0, red, green and blue kept.
    [[nodiscard]] constexpr GxColor to24Bit() const { return GxColor(_value & 0x00FFFFFFu); }
    /// Red, green and blue inverted, alpha kept.
    [[nodiscard]] constexpr GxColor getInverted() const { return GxColor(_value ^ 0x00FFFFFFu); }
    /// "0x" (with prefix), then AA (with alpha), RR, GG, BB in upper-case hex.
    [[nodiscard]] std::string toHexString(bool alpha = true, bool prefix = true) const;
    /// "#RRGGBB".
    [[nodiscard]] std::string toWebString() const;
    [[nodiscard]] constexpr GxColor getThis() const { return *this; }
    void validate() const {}

    // --- colour models: computed from the channels on each read; each setter rebuilds the channels ---

    /// Degrees in [0, 360), from the chromaticity plane; 0 for greys.
    [[nodiscard]] double get_hue() const;
    [[nodiscard]] double get_brightness() const;
    /// (max - min) / max, shared by HSB and HSL; 0 for black.
    [[nodiscard]] double get_saturation() const;
    [[nodiscard]] double get_lightness() const;
    [[nodiscard]] double get_black() const;
    /// 0 for black, as are magenta and yellow.
    [[nodiscard]] double get_cyan() const;
    [[nodiscard]] double get_magenta() const;
    [[nodiscard]] double get_yellow() const;
    double set_hue(double value);
    double set_saturation(double value);
    double set_brightness(double value);
    double set_lightness(double value);
    double set_cyan(double value);
    double set_magenta(double value);
    double set_yellow(double value);
    double set_black(double value);
    [[nodiscard]] double maxColor() const;
    [[nodiscard]] double minColor() const;

    GxColor& setHSB(double hue, double saturation, double brightness, double alpha);
    GxColor& setHSL(double hue, double saturation, double lightness, double alpha);
    /// The common step of HSB and HSL: any hue is taken modulo 360 (negative ones too); a NaN hue changes nothing.
    GxColor& setHSChromaMatch(double hue, double chroma, double match, double alpha);
    GxColor& setCMYK(double cyan, double magenta, double yellow, double black, double alpha = 1);

    // --- mixing ---

    /// Per channel c1 + (c2 - c1) * factor, truncated and clamped; alpha too.
    [[nodiscard]] static GxColor interpolate(GxColor color1, GxColor color2, double factor = 0.5);
    /// steps colours from color1 to color2 along ease (linear when null); one step gives color1.
    [[nodiscard]] static std::vector<GxColor> gradient(GxColor color1, GxColor color2, std::int32_t steps,
                                                       const GxEaseFunction& ease = nullptr);
    /// Channel-wise products, sums and differences of red, green and blue; always opaque.
    [[nodiscard]] static GxColor multiply(GxColor lhs, GxColor rhs);
    [[nodiscard]] static GxColor add(GxColor lhs, GxColor rhs);
    [[nodiscard]] static GxColor subtract(GxColor lhs, GxColor rhs);
    /// A copy with lightness * (1 - factor); factor clamped to 0..1.
    [[nodiscard]] GxColor getDarkened(double factor = 0.2) const;
    /// A copy with lightness + (1 - lightness) * factor; factor clamped to 0..1.
    [[nodiscard]] GxColor getLightened(double factor = 0.2) const;
    [[nodiscard]] GxColor getComplementHarmony() const;
    [[nodiscard]] GxHarmony getAnalogousHarmony(std::int32_t threshold = 30) const;
    [[nodiscard]] GxHarmony getSplitComplementHarmony(std::int32_t threshold = 30) const;
    [[nodiscard]] GxTriadicHarmony getTriadicHarmony() const;
    /// 360 fully saturated, full-brightness colours by hue, each with the given alpha channel (clamped).
    [[nodiscard]] static std::vector<GxColor> getHSBColorWheel(std::int32_t alpha = 255);
    /// Three lines: hex text; alpha, red, green, blue; hue, saturation, brightness, lightness to two decimals.
    [[nodiscard]] std::string getColorInfo() const;

private:
    constexpr std::int32_t setChannel(int shift, std::int32_t value)
    {
        const auto channel = static_cast<std::uint32_t>(boundChannel(value));
        _value = (_value & ~(0xFFu << shift)) | (channel << shift);
        return value;
    }

    std::uint32_t _value = 0;
};

inline constexpr GxColor GxColor::TRANSPARENT{0x00000000u};
inline constexpr GxColor GxColor::WHITE{0xFFFFFFFFu};
inline constexpr GxColor GxColor::GRAY{0xFF808080u};
inline constexpr GxColor GxColor::BLACK{0xFF000000u};
inline constexpr GxColor GxColor::GREEN{0xFF008000u};
inline constexpr GxColor GxColor::LIME{0xFF00FF00u};
inline constexpr GxColor GxColor::YELLOW{0xFFFFFF00u};
inline constexpr GxColor GxColor::ORANGE{0xFFFFA500u};
inline constexpr GxColor GxColor::RED{0xFFFF0000u};
inline constexpr GxColor GxColor::PURPLE{0xFF800080u};
inline constexpr GxColor GxColor::BLUE{0xFF0000FFu};
inline constexpr GxColor GxColor::BROWN{0xFF8B4513u};
inline constexpr GxColor GxColor::PINK{0xFFFFC0CBu};
inline constexpr GxColor GxColor::MAGENTA{0xFFFF00FFu};
inline constexpr GxColor GxColor::CYAN{0xFF00FFFFu};

/// Three colours around one: the colour itself, a warmer and a colder neighbour.
struct GxHarmony
{
    GxColor original;
    GxColor warmer;
    GxColor colder;
};

/// A colour and the two colours a third of the wheel away from it.
struct GxTriadicHarmony
{
    GxColor color1;
    GxColor color2;
    GxColor color3;
};
