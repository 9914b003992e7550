/*
 * Turns text into packed ARGB colours and back, and edits and mixes colours through the HSB, HSL
 * and CMYK models. Only the four 8-bit channels are stored: a model getter computes from them, and
 * a single-component setter reads the other components, swaps in the new one and rewrites the
 * channels, so anything finer than a channel step is lost between calls. HSB and HSL writes meet
 * in setHSChromaMatch, and fractional writes end in fractionToChannel, which rounds and clamps.
 * Calls share the compiled pattern and the name table, both built on first use and only read
 * afterwards.
 */
#include "gx/util/GxColor.h"

#include "gx/math/GxMath.h"

#include "core/Number.h"

// Must be defined before pcre2.h is included; 8 maps the generic pcre2 names to the functions that
// work on byte strings.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

namespace
{
constexpr double SQRT_3 = 1.7320508075688772;
constexpr double RAD_TO_DEG = 180.0 / 3.141592653589793;

using CodePtr = std::unique_ptr<pcre2_code, decltype(&pcre2_code_free)>;
using MatchDataPtr = std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)>;

// Compiled on first use and kept for the run; the pattern is a constant, so compiling cannot fail.
const pcre2_code* colorRegex()
{
    static const CodePtr code = []
    {
        int errorCode = 0;
        PCRE2_SIZE errorOffset = 0;
        // PCRE2_CASELESS lets the upper-case pattern accept "0X" and lower-case digits too. The
        // two error outputs are required by the call but not read.
        return CodePtr(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(GxColor::COLOR_REGEX), PCRE2_ZERO_TERMINATED,
                                     PCRE2_CASELESS, &errorCode, &errorOffset, nullptr),
                       &pcre2_code_free);
    }();
    return code.get();
}

bool isTrimmed(char c)
{
    // Tab, line feed, vertical tab, form feed, carriage return and space. Bytes above 127 fail
    // both tests whether char is signed or not, so UTF-8 text is not cut.
    return (c >= 9 && c <= 13) || c == 32;
}

std::string trim(const std::string& text)
{
    // end is exclusive. Text of white space alone moves begin up to end and gives an empty string.
    std::size_t begin = 0, end = text.size();
    while (begin < end && isTrimmed(text[begin]))
        ++begin;
    while (end > begin && isTrimmed(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

std::string toUpper(std::string text)
{
    // The cast to unsigned char is needed because std::toupper is undefined for negative values
    // other than EOF.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A truncated or rounded double as a channel: clamped in doubles first, so huge values saturate and NaN is 0.
std::int32_t clampToChannel(double value)
{
    // The negated form is what catches NaN; value <= 0 would be false for it and let it reach the
    // cast.
    if (!(value > 0))
        return 0;
    // The comparison comes before the cast because converting a double outside the int32 range is
    // undefined.
    return value >= 255 ? 255 : static_cast<std::int32_t>(value);
}

void appendHexByte(std::string& out, std::int32_t value)
{
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    // High nibble first: 165 gives 10 and 5, so "A5".
    out += DIGITS[(value >> 4) & 0xF];
    out += DIGITS[value & 0xF];
}

std::int32_t wrapHue(std::int32_t hue)
{
    return GxMath::wrap(hue, 0, 359);
}
} // namespace

GxColor GxColor::fromRGB(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t alpha)
{
    GxColor color;
    color.setRGB(red, green, blue, alpha);
    return color;
}

GxColor GxColor::fromRGBFloat(double red, double green, double blue, double alpha)
{
    GxColor color;
    color.setRGBFloat(red, green, blue, alpha);
    return color;
}

const std::vector<std::pair<std::string, GxColor>>& GxColor::colorLookup()
{
    static const std::vector<std::pair<std::string, GxColor>> table = {
        {"TRANSPARENT", TRANSPARENT},
        {"WHITE", WHITE},
        {"GRAY", GRAY},
        {"BLACK", BLACK},
        {"GREEN", GREEN},
        {"LIME", LIME},
        {"YELLOW", YELLOW},
        {"ORANGE", ORANGE},
        {"RED", RED},
        {"PURPLE", PURPLE},
        {"BLUE", BLUE},
        {"BROWN", BROWN},
        {"PINK", PINK},
        {"MAGENTA", MAGENTA},
        {"CYAN", CYAN},
    };
    return table;
}

// Tries the hex forms first, then the names. The order cannot hide a name, since hex text starts
// with "0x" or "#" and no name in the table does.
std::optional<GxColor> GxColor::fromString(const std::string& text)
{
    const std::string trimmed = trim(text);
    // Sized from the pattern, so there is room for all its groups. Each call has its own match
    // data and shares only the compiled code.
    const MatchDataPtr match(pcre2_match_data_create_from_pattern(colorRegex(), nullptr), &pcre2_match_data_free);
    const int rc = pcre2_match(colorRegex(), reinterpret_cast<PCRE2_SPTR>(trimmed.data()), trimmed.size(), 0, 0,
                               match.get(), nullptr);
    // rc is the highest matched group plus one, or negative when nothing matched; 3 or more means
    // group 2, the digits without their prefix, is set.
    if (rc >= 3)
    {
        // The vector holds start and end offsets in pairs, so group 2 sits at entries 4 and 5.
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(match.get());
        const std::string digits = trimmed.substr(ovector[4], ovector[5] - ovector[4]);
        // The pattern allows at most eight hex digits, so the value always fits in 32 bits and
        // stoul cannot throw.
        GxColor color(static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16)));
        // Six digits leave the top byte 0: "#FFA500" parses to 0x00FFA500 and becomes 0xFFFFA500
        // here. Eight digits keep the alpha they spell, even 00.
        if (digits.size() == 6)
            color.set_alphaFloat(1);
        return color;
    }
    const std::string upper = toUpper(trimmed);
    for (const auto& [name, value] : colorLookup())
        if (name == upper)
            return value;
    return std::nullopt;
}

std::int32_t GxColor::fractionToChannel(double fraction)
{
    // Adding 0.5 before floor rounds halves up: 0.5 * 255 + 0.5 is 128, so half intensity is
    // channel 128.
    return clampToChannel(std::floor(fraction * 255 + 0.5));
}

// The result is the argument, not what was stored: 2.0 stores 255 and still returns 2.0. The other
// three fraction setters do the same.
double GxColor::set_redFloat(double value)
{
    set_red(fractionToChannel(value));
    return value;
}

double GxColor::set_greenFloat(double value)
{
    set_green(fractionToChannel(value));
    return value;
}

double GxColor::set_blueFloat(double value)
{
    set_blue(fractionToChannel(value));
    return value;
}

double GxColor::set_alphaFloat(double value)
{
    set_alpha(fractionToChannel(value));
    return value;
}

GxColor& GxColor::setRGB(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t alpha)
{
    set_red(red);
    set_green(green);
    set_blue(blue);
    set_alpha(alpha);
    return *this;
}

GxColor& GxColor::setRGBFloat(double red, double green, double blue, double alpha)
{
    set_redFloat(red);
    set_greenFloat(green);
    set_blueFloat(blue);
    set_alphaFloat(alpha);
    return *this;
}

std::string GxColor::toHexString(bool alpha, bool prefix) const
{
    std::string out = prefix ? "0x" : "";
    if (alpha)
        appendHexByte(out, get_alpha());
    appendHexByte(out, get_red());
    appendHexByte(out, get_green());
    appendHexByte(out, get_blue());
    return out;
}

// Alpha is left out, so a translucent colour read back through fromString comes out opaque.
std::string GxColor::toWebString() const
{
    std::string web = "#";
    web += toHexString(false, false);
    return web;
}

double GxColor::get_hue() const
{
    const double r = get_redFloat(), g = get_greenFloat(), b = get_blueFloat();
    // Places red, green and blue 120 degrees apart on a plane and takes the angle of their sum.
    // Pure green gives atan2(sqrt 3, -1), 120 degrees; greys give atan2(0, 0), which is 0.
    const double hue = std::atan2(SQRT_3 * (g - b), 2 * r - g - b) * RAD_TO_DEG;
    // atan2 answers in -180..180; pure blue comes out as -120 and becomes 240.
    return hue < 0 ? hue + 360 : hue;
}

double GxColor::maxColor() const
{
    return std::max({get_redFloat(), get_greenFloat(), get_blueFloat()});
}

double GxColor::minColor() const
{
    return std::min({get_redFloat(), get_greenFloat(), get_blueFloat()});
}

double GxColor::get_brightness() const
{
    return maxColor();
}

double GxColor::get_saturation() const
{
    const double max = maxColor();
    // Black has no hue to saturate; 0 keeps every model write of black black.
    return max == 0 ? 0 : (max - minColor()) / max;
}

double GxColor::get_lightness() const
{
    return (maxColor() + minColor()) * 0.5;
}

double GxColor::get_black() const
{
    return 1 - get_brightness();
}

double GxColor::get_cyan() const
{
    const double brightness = get_brightness();
    // With black being 1 - max, this reduces to (max - red) / max, the share of the strongest
    // channel that red lacks. Black itself would divide by zero, hence the test.
    return brightness == 0 ? 0 : (1 - get_redFloat() - get_black()) / brightness;
}

double GxColor::get_magenta() const
{
    const double brightness = get_brightness();
    return brightness == 0 ? 0 : (1 - get_greenFloat() - get_black()) / brightness;
}

double GxColor::get_yellow() const
{
    const double brightness = get_brightness();
    return brightness == 0 ? 0 : (1 - get_blueFloat() - get_black()) / brightness;
}

double GxColor::set_hue(double value)
{
    // The arguments are all read before setHSB writes a channel, so they describe the old colour.
    // Alpha passes through as a fraction and rounds back to the same channel. On a grey the
    // saturation is 0, so a new hue changes nothing and is not remembered.
    setHSB(value, get_saturation(), get_brightness(), get_alphaFloat());
    return value;
}

double GxColor::set_saturation(double value)
{
    setHSB(get_hue(), value, get_brightness(), get_alphaFloat());
    return value;
}

double GxColor::set_brightness(double value)
{
    setHSB(get_hue(), get_saturation(), value, get_alphaFloat());
    return value;
}

double GxColor::set_lightness(double value)
{
    setHSL(get_hue(), get_saturation(), value, get_alphaFloat());
    return value;
}

double GxColor::set_cyan(double value)
{
    setCMYK(value, get_magenta(), get_yellow(), get_black(), get_alphaFloat());
    return value;
}

double GxColor::set_magenta(double value)
{
    setCMYK(get_cyan(), value, get_yellow(), get_black(), get_alphaFloat());
    return value;
}

double GxColor::set_yellow(double value)
{
    setCMYK(get_cyan(), get_magenta(), value, get_black(), get_alphaFloat());
    return value;
}

double GxColor::set_black(double value)
{
    // Black reads as 0 cyan, magenta and yellow, so lowering its black component gives greys, up
    // to white at 0.
    setCMYK(get_cyan(), get_magenta(), get_yellow(), value, get_alphaFloat());
    return value;
}

GxColor& GxColor::setHSB(double hue, double saturation, double brightness, double alpha)
{
    // Chroma is the distance between the strongest and weakest channel, and the third argument
    // below is the weakest, so the strongest equals brightness.
    const double chroma = brightness * saturation;
    return setHSChromaMatch(hue, chroma, brightness - chroma, alpha);
}

GxColor& GxColor::setHSL(double hue, double saturation, double lightness, double alpha)
{
    // Chroma can be widest at lightness 0.5 and shrinks to 0 at 0 and 1, which keeps the channels
    // in range. Lightness 0.75 with saturation 1 gives chroma 0.5 and channels from 0.5 to 1.
    const double chroma = (1 - std::fabs(2 * lightness - 1)) * saturation;
    return setHSChromaMatch(hue, chroma, lightness - chroma / 2, alpha);
}

GxColor& GxColor::setHSChromaMatch(double hue, double chroma, double match, double alpha)
{
    // A hue is an angle: -90 is 270, so negative hues wrap instead of falling outside the six sectors.
    double h = std::fmod(hue, 360.0);
    // fmod keeps the sign of its input, so -90 stays -90 until this adds a turn.
    if (h < 0)
        h += 360;
    // A tiny negative hue plus 360 can round to exactly 360, which would select a seventh sector.
    if (h >= 360)
        h -= 360;
    // Only NaN fails here, from a NaN or infinite hue. It has to leave before the cast to int,
    // which is undefined for NaN.
    if (!(h >= 0))
        return *this;
    const double sixth = h / 60;
    const auto sector = static_cast<int>(sixth);
    const double x = std::fmod(sixth, 2.0);
    // The middle channel climbs from match to top in even sectors and falls back in odd ones. Hue
    // 30 with chroma 1 and match 0 gives sixth 0.5 and mid 0.5, so sector 0 writes 255, 128, 0.
    const double mid = chroma * (1 - std::fabs(x - 1)) + match;
    const double top = chroma + match;
    switch (sector)
    {
    case 0:
        return setRGBFloat(top, mid, match, alpha);
    case 1:
        return setRGBFloat(mid, top, match, alpha);
    case 2:
        return setRGBFloat(match, top, mid, alpha);
    case 3:
        return setRGBFloat(match, mid, top, alpha);
    case 4:
        return setRGBFloat(mid, match, top, alpha);
    case 5:
        return setRGBFloat(top, match, mid, alpha);
    // The wrapped hue yields sectors 0 to 5 only; this leg just completes the switch.
    default:
        return *this;
    }
}

GxColor& GxColor::setCMYK(double cyan, double magenta, double yellow, double black, double alpha)
{
    // Each ink removes its share of the light that black leaves: cyan 0.5 and black 0.5 leave red
    // at 0.25, channel 64.
    set_redFloat((1 - cyan) * (1 - black));
    set_greenFloat((1 - magenta) * (1 - black));
    set_blueFloat((1 - yellow) * (1 - black));
    set_alphaFloat(alpha);
    return *this;
}

GxColor GxColor::fromHSB(double hue, double saturation, double brightness, double alpha)
{
    GxColor color;
    color.setHSB(hue, saturation, brightness, alpha);
    return color;
}

GxColor GxColor::fromHSL(double hue, double saturation, double lightness, double alpha)
{
    GxColor color;
    color.setHSL(hue, saturation, lightness, alpha);
    return color;
}

GxColor GxColor::fromCMYK(double cyan, double magenta, double yellow, double black, double alpha)
{
    GxColor color;
    color.setCMYK(cyan, magenta, yellow, black, alpha);
    return color;
}

GxColor GxColor::interpolate(GxColor color1, GxColor color2, double factor)
{
    // Black to white at 0.5 is 127.5, truncated to 127. A factor outside 0..1 extrapolates and is
    // then clamped per channel.
    const auto channel = [factor](std::int32_t c1, std::int32_t c2)
    { return clampToChannel(std::trunc(c1 + (c2 - c1) * factor)); };
    return fromRGB(channel(color1.get_red(), color2.get_red()), channel(color1.get_green(), color2.get_green()),
                   channel(color1.get_blue(), color2.get_blue()), channel(color1.get_alpha(), color2.get_alpha()));
}

std::vector<GxColor> GxColor::gradient(GxColor color1, GxColor color2, std::int32_t steps, const GxEaseFunction& ease)
{
    std::vector<GxColor> colors;
    if (steps <= 0)
        return colors;
    // One step has no way from 0 to 1 (0 / 0); it is the start colour.
    if (steps == 1)
    {
        colors.push_back(color1);
        return colors;
    }
    colors.reserve(static_cast<std::size_t>(steps));
    for (std::int32_t i = 0; i < steps; ++i)
    {
        // Dividing by steps - 1 makes the last t exactly 1: three steps give 0, 0.5 and 1. An ease
        // that overshoots is clamped in interpolate.
        const double t = static_cast<double>(i) / static_cast<double>(steps - 1);
        colors.push_back(interpolate(color1, color2, ease ? ease(t) : t));
    }
    return colors;
}

GxColor GxColor::multiply(GxColor lhs, GxColor rhs)
{
    // Products are taken on fractions, so white leaves the other colour's channels as they are,
    // and 128 by 128 gives 64.
    return fromRGBFloat(lhs.get_redFloat() * rhs.get_redFloat(), lhs.get_greenFloat() * rhs.get_greenFloat(),
                        lhs.get_blueFloat() * rhs.get_blueFloat());
}

GxColor GxColor::add(GxColor lhs, GxColor rhs)
{
    // Sums are formed in 32 bits and clamped by fromRGB: 200 + 100 gives 255 and does not spill
    // into the next channel.
    return fromRGB(lhs.get_red() + rhs.get_red(), lhs.get_green() + rhs.get_green(), lhs.get_blue() + rhs.get_blue());
}

GxColor GxColor::subtract(GxColor lhs, GxColor rhs)
{
    return fromRGB(lhs.get_red() - rhs.get_red(), lhs.get_green() - rhs.get_green(), lhs.get_blue() - rhs.get_blue());
}

GxColor GxColor::getDarkened(double factor) const
{
    factor = std::clamp(factor, 0.0, 1.0);
    GxColor copy = *this;
    // White at factor 0.2 goes from lightness 1 to 0.8, channels 204; factor 1 gives black. Alpha
    // is kept.
    copy.set_lightness(copy.get_lightness() * (1 - factor));
    return copy;
}

GxColor GxColor::getLightened(double factor) const
{
    factor = std::clamp(factor, 0.0, 1.0);
    GxColor copy = *this;
    const double lightness = copy.get_lightness();
    // Moves by a share of the distance left to white, so factor 1 reaches white and no factor
    // passes it.
    copy.set_lightness(lightness + (1 - lightness) * factor);
    return copy;
}

GxColor GxColor::getComplementHarmony() const
{
    return fromHSB(wrapHue(core::toInt32(get_hue()) + 180), get_saturation(), get_brightness(), get_alphaFloat());
}

GxHarmony GxColor::getAnalogousHarmony(std::int32_t threshold) const
{
    const std::int32_t hue = core::toInt32(get_hue());
    const double s = get_saturation(), b = get_brightness(), a = get_alphaFloat();
    // The order follows GxHarmony's fields: original, then the hue lowered by threshold, then
    // raised. Pure red with 30 gives hues 330 and 30.
    return {*this, fromHSB(wrapHue(hue - threshold), s, b, a), fromHSB(wrapHue(hue + threshold), s, b, a)};
}

GxHarmony GxColor::getSplitComplementHarmony(std::int32_t threshold) const
{
    // The neighbours are spread around the opposite hue, while the first entry stays this colour.
    const std::int32_t opposite = wrapHue(core::toInt32(get_hue()) + 180);
    const double s = get_saturation(), b = get_brightness(), a = get_alphaFloat();
    return {*this, fromHSB(wrapHue(opposite - threshold), s, b, a), fromHSB(wrapHue(opposite + threshold), s, b, a)};
}

GxTriadicHarmony GxColor::getTriadicHarmony() const
{
    const std::int32_t hue = core::toInt32(get_hue());
    const double s = get_saturation(), b = get_brightness(), a = get_alphaFloat();
    const GxColor second = fromHSB(wrapHue(hue + 120), s, b, a);
    // Counted from the hue read back from second, not from hue + 240, so the channel rounding in
    // second carries over into third.
    const GxColor third = fromHSB(wrapHue(core::toInt32(second.get_hue()) + 120), s, b, a);
    return {*this, second, third};
}

std::vector<GxColor> GxColor::getHSBColorWheel(std::int32_t alpha)
{
    std::vector<GxColor> wheel;
    wheel.reserve(360);
    for (std::int32_t i = 0; i < 360; ++i)
    {
        // The index is the hue in degrees, so wheel[120] is pure green.
        GxColor color = fromHSB(i, 1, 1);
        // Set afterwards because fromHSB takes alpha as a fraction, while this parameter is a
        // 0..255 channel.
        color.set_alpha(alpha);
        wheel.push_back(color);
    }
    return wheel;
}

std::string GxColor::getColorInfo() const
{
    // Only the model values, which are fractions or degrees, need rounding; channels are printed
    // as whole numbers.
    const auto decimal = [](double value) { return core::formatNumber(GxMath::roundDecimal(value, 2)); };
    return toHexString() + "\nAlpha: " + std::to_string(get_alpha()) + " Red: " + std::to_string(get_red()) +
           " Green: " + std::to_string(get_green()) + " Blue: " + std::to_string(get_blue()) +
           "\nHue: " + decimal(get_hue()) + " Saturation: " + decimal(get_saturation()) +
           " Brightness: " + decimal(get_brightness()) + " Lightness: " + decimal(get_lightness());
}
