/*
 * Checks a 32-bit colour value laid out as alpha, red, green, blue: its conversions to and from
 * integers, text, fractions and the HSB, HSL and CMYK models, and the blends and harmonies built
 * on them. Most results are compared as hex text, which makes a wrong channel easy to spot.
 * Rounding differs by operation and the expected values depend on it: building from fractions
 * rounds to nearest, while interpolation truncates.
 */
#include "gx/util/GxColor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace
{
// Prints all four channels, so a failed comparison shows both colours in readable form.
std::string hex(std::uint32_t value)
{
    return GxColor(value).toHexString();
}
} // namespace

TEST(GxColor, KeepsItsBitsAsSignedAndUnsignedIntegers)
{
    EXPECT_EQ(GxColor().toInt32(), 0);
    EXPECT_EQ(static_cast<std::uint32_t>(GxColor::fromInt(-1)), 0xFFFFFFFFu);
    EXPECT_EQ(GxColor::WHITE.toInt32(), -1);
    // 0xFFFFA500 read as signed is -(0x10000 - 0xA500) = -23296.
    EXPECT_EQ(GxColor::ORANGE.toInt32(), -23296);
    const auto asSigned = static_cast<std::int32_t>(GxColor::WHITE);
    EXPECT_EQ(asSigned, -1);
    EXPECT_EQ(GxColor::WHITE.get_alpha(), 255);
    EXPECT_DOUBLE_EQ(GxColor::WHITE.get_alphaFloat(), 1.0);
}

TEST(GxColor, BuildsFromChannelsWithClampingAndRounding)
{
    EXPECT_EQ(hex(GxColor::fromRGB(300, -5, 128)), "0xFFFF0080");
    EXPECT_EQ(hex(GxColor::fromRGB(1, 2, 3, 4)), "0x04010203");
    // 0.5 * 255 = 127.5 rounds up to 128, which is 0x80.
    EXPECT_EQ(hex(GxColor::fromRGBFloat(0.5, 0, 1)), "0xFF8000FF");
    // 1.2 * 255 = 306 clamps to 255; -0.1 * 255 rounds to -25 and clamps to 0; NaN and huge values saturate.
    EXPECT_EQ(hex(GxColor::fromRGBFloat(1.2, -0.1, std::numeric_limits<double>::quiet_NaN(), 1e12)), "0xFFFF0000");
}

TEST(GxColor, ChannelSettersClampAndReturnTheirArgument)
{
    GxColor red = GxColor::RED;
    // The setter returns what it was given, 300, while the stored channel is clamped to 255.
    EXPECT_EQ(red.set_alpha(300), 300);
    EXPECT_EQ(red.get_alpha(), 255);
    EXPECT_DOUBLE_EQ(red.set_alphaFloat(0.5), 0.5);
    EXPECT_EQ(red.get_alpha(), 128);
    EXPECT_EQ(red.set_green(-4), -4);
    EXPECT_EQ(red.get_green(), 0);
    EXPECT_EQ(hex(red), "0x80FF0000");
    GxColor c(0x11223344u);
    c.set_blue(0xAB);
    EXPECT_EQ(hex(c), "0x112233AB") << "only the blue byte changes";
}

TEST(GxColor, ParsesHexTextAndNames)
{
    // Six digits get full alpha and eight carry their own. Names ignore case, and white space
    // around the text is dropped.
    const struct
    {
        const char* text;
        std::uint32_t expected;
    } ACCEPTED[] = {
        {"#FF0000", 0xFFFF0000u},    {"0x80ff0000", 0x80FF0000u},  {"0X00FF00", 0xFF00FF00u},
        {"0x0000FF00", 0x0000FF00u}, {"  cyan \t", 0xFF00FFFFu},   {"Orange", 0xFFFFA500u},
        {"transparent", 0u},         {"\n#abcdef\r", 0xFFABCDEFu}, {"GREEN", 0xFF008000u},
    };
    for (const auto& row : ACCEPTED)
    {
        const auto color = GxColor::fromString(row.text);
        ASSERT_TRUE(color.has_value()) << row.text;
        EXPECT_EQ(static_cast<std::uint32_t>(*color), row.expected) << row.text;
    }
    // Digit counts other than six or eight, a space inside the text, letters that are not hex, a
    // name with extra letters and a prefix without its zero all give no colour.
    const char* REJECTED[] = {"#F00", "0x1234567", "# FF0000", "", "0xFF0000FF00", "#GG0000", "redish", "x00FF00"};
    for (const char* text : REJECTED)
        EXPECT_FALSE(GxColor::fromString(text).has_value()) << '"' << text << '"';
}

TEST(GxColor, NameTableHoldsTheFifteenColoursInOrder)
{
    // The order is part of what is checked, so a new name in the middle would shift the indexes
    // used here.
    const auto& table = GxColor::colorLookup();
    ASSERT_EQ(table.size(), 15u);
    EXPECT_EQ(table.front().first, "TRANSPARENT");
    EXPECT_EQ(table[4].first, "GREEN");
    EXPECT_EQ(static_cast<std::uint32_t>(table[11].second), 0xFF8B4513u);
    EXPECT_EQ(table.back().first, "CYAN");
}

TEST(GxColor, WritesHexAndWebText)
{
    EXPECT_EQ(GxColor(0x0A0B0C0Du).toHexString(), "0x0A0B0C0D");
    EXPECT_EQ(GxColor(0x0A0B0C0Du).toWebString(), "#0B0C0D");
    // The first argument keeps or drops the alpha digits, the second the "0x" prefix.
    EXPECT_EQ(GxColor::RED.toHexString(false, false), "FF0000");
    EXPECT_EQ(GxColor::RED.toHexString(true, false), "FFFF0000");
    EXPECT_EQ(GxColor::ORANGE.toWebString(), "#FFA500");
}

TEST(GxColor, InvertsAndDropsAlpha)
{
    EXPECT_EQ(hex(GxColor::TRANSPARENT.getInverted()), "0x00FFFFFF");
    // Each colour channel becomes 255 minus itself, while alpha stays at 0x80.
    EXPECT_EQ(hex(GxColor(0x80FF0000u).getInverted()), "0x8000FFFF");
    EXPECT_EQ(hex(GxColor(0x80123456u).to24Bit()), "0x00123456");
}

TEST(GxColor, ReadsModelValues)
{
    EXPECT_DOUBLE_EQ(GxColor::CYAN.get_hue(), 180);
    EXPECT_DOUBLE_EQ(GxColor::BLUE.get_hue(), 240);
    EXPECT_DOUBLE_EQ(GxColor::MAGENTA.get_hue(), 300);
    EXPECT_DOUBLE_EQ(GxColor::GRAY.get_hue(), 0);
    // atan2 form, not the hexagonal hue: atan2(sqrt3 * 165/255, 2 - 165/255) = 39.64 degrees.
    EXPECT_NEAR(GxColor::ORANGE.get_hue(), 39.637, 0.001);
    const GxColor c(0x80336699u); // 0.2, 0.4, 0.6
    EXPECT_NEAR(c.get_hue(), 210, 1e-9);
    // (0.6 - 0.2) / 0.6 = 2/3. Lightness is the middle of the extremes, (0.6 + 0.2) / 2 = 0.4, and
    // black is 1 - 0.6 = 0.4.
    EXPECT_NEAR(c.get_saturation(), 2.0 / 3.0, 1e-12);
    EXPECT_NEAR(c.get_brightness(), 0.6, 1e-12);
    EXPECT_NEAR(c.get_lightness(), 0.4, 1e-12);
    EXPECT_NEAR(c.get_black(), 0.4, 1e-12);
    EXPECT_NEAR(c.get_cyan(), (1 - 0.2 - 0.4) / 0.6, 1e-12);
    EXPECT_NEAR(c.get_yellow(), 0, 1e-12);
}

TEST(GxColor, BlackHasNoSaturationAndNoInk)
{
    // The highest channel is 0, so the usual saturation and ink formulas would divide zero by
    // zero; the getters must give 0 instead.
    const GxColor black(0x40000000u);
    EXPECT_EQ(black.get_saturation(), 0);
    EXPECT_EQ(black.get_cyan(), 0);
    EXPECT_EQ(black.get_magenta(), 0);
    EXPECT_EQ(black.get_yellow(), 0);
    EXPECT_EQ(black.get_black(), 1);
    GxColor copy = black;
    copy.set_brightness(0);
    EXPECT_EQ(hex(copy), "0x40000000");
    // 0.2 * 255 = 51, which is 0x33 in all three channels.
    EXPECT_EQ(hex(black.getLightened()), "0x40333333") << "lightness 0.2, no saturation: a dark grey";
    EXPECT_EQ(GxColor::BLACK.getColorInfo(),
              "0xFF000000\nAlpha: 255 Red: 0 Green: 0 Blue: 0\nHue: 0 Saturation: 0 Brightness: 0 Lightness: 0");
}

TEST(GxColor, BuildsFromHsbHslAndCmyk)
{
    // "hsl 200" worked through: the spread is 0.5 and the lowest channel 0.25, so red is 63.75 ->
    // 64 (0x40), blue 191.25 -> 191 (0xBF) and green 0.5833 * 255 = 148.75 -> 149 (0x95). Hue 750
    // is two turns plus 30. A NaN hue gives 0, alpha included.
    const struct
    {
        const char* label;
        GxColor color;
        std::uint32_t expected;
    } ROWS[] = {
        {"hsb 0", GxColor::fromHSB(0, 1, 1), 0xFFFF0000u},
        {"hsb 360", GxColor::fromHSB(360, 1, 1), 0xFFFF0000u},
        {"hsb 120", GxColor::fromHSB(120, 1, 1), 0xFF00FF00u},
        {"hsb 60 half", GxColor::fromHSB(60, 1, 0.5), 0xFF808000u},
        // Negative hues are angles like any other: -30 is 330 and -90 is 270.
        {"hsb -30", GxColor::fromHSB(-30, 1, 1), 0xFFFF0080u},
        {"hsb -90", GxColor::fromHSB(-90, 1, 1), 0xFF8000FFu},
        {"hsb 750", GxColor::fromHSB(750, 1, 1), 0xFFFF8000u},
        {"hsb nan", GxColor::fromHSB(std::numeric_limits<double>::quiet_NaN(), 1, 1), 0u},
        {"hsl 120 quarter", GxColor::fromHSL(120, 1, 0.25), 0xFF008000u},
        {"hsl 200", GxColor::fromHSL(200, 0.5, 0.5), 0xFF4095BFu},
        {"cmyk red", GxColor::fromCMYK(0, 1, 1, 0), 0xFFFF0000u},
        {"cmyk half black", GxColor::fromCMYK(0, 0, 0, 0.5, 0.5), 0x80808080u},
    };
    for (const auto& row : ROWS)
        EXPECT_EQ(hex(row.color), hex(row.expected)) << row.label;
}

TEST(GxColor, ModelSettersKeepTheOtherValues)
{
    // The steps build on each other: the brightness is halved on the green that the hue change
    // produced.
    GxColor c = GxColor::RED;
    EXPECT_DOUBLE_EQ(c.set_hue(120), 120);
    EXPECT_EQ(hex(c), "0xFF00FF00");
    c.set_brightness(0.5);
    EXPECT_EQ(hex(c), "0xFF008000");
    GxColor d(0x80FF0000u);
    d.set_saturation(0);
    EXPECT_EQ(hex(d), "0x80FFFFFF") << "alpha kept";
    GxColor e = GxColor::WHITE;
    // Full cyan takes all red out of white; half black then brings green and blue down to 0x80.
    e.set_cyan(1);
    EXPECT_EQ(hex(e), "0xFF00FFFF");
    e.set_black(0.5);
    EXPECT_EQ(hex(e), "0xFF008080");
}

TEST(GxColor, InterpolatesByTruncation)
{
    EXPECT_EQ(hex(GxColor::interpolate(GxColor::BLACK, GxColor::WHITE)), "0xFF7F7F7F");
    // Alpha is interpolated like the other channels.
    EXPECT_EQ(hex(GxColor::interpolate(0u, GxColor::WHITE)), "0x7F7F7F7F");
    // Red is 255 * 0.25 = 63.75 -> 63 (0x3F) and blue 255 - 63.75 = 191.25 -> 191 (0xBF).
    EXPECT_EQ(hex(GxColor::interpolate(GxColor::BLUE, GxColor::RED, 0.25)), "0xFF3F00BF");
    EXPECT_EQ(hex(GxColor::interpolate(GxColor::BLACK, GxColor::WHITE, 2)), "0xFFFFFFFF") << "extrapolates, clamps";
}

TEST(GxColor, GradientSteps)
{
    const auto three = GxColor::gradient(GxColor::BLACK, GxColor::WHITE, 3);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(hex(three[0]), "0xFF000000");
    EXPECT_EQ(hex(three[1]), "0xFF7F7F7F");
    EXPECT_EQ(hex(three[2]), "0xFFFFFFFF");
    EXPECT_TRUE(GxColor::gradient(GxColor::BLACK, GxColor::WHITE, 0).empty());
    EXPECT_TRUE(GxColor::gradient(GxColor::BLACK, GxColor::WHITE, -2).empty());
    const auto one = GxColor::gradient(GxColor::RED, GxColor::WHITE, 1);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(hex(one[0]), "0xFFFF0000") << "one step is the first colour";
    // The easing reshapes the position between the ends: the middle step at 0.5 becomes 0.25.
    const GxEaseFunction square = [](double t) { return t * t; };
    const auto eased = GxColor::gradient(GxColor::BLACK, GxColor::WHITE, 3, square);
    EXPECT_EQ(hex(eased[1]), "0xFF3F3F3F") << "255 * 0.25 = 63.75, truncated";
}

TEST(GxColor, MixesChannelsIntoOpaqueColours)
{
    // 128 * 128 / 255 = 64.25 gives 0x40. The alphas of the inputs are ignored in all four
    // results.
    EXPECT_EQ(hex(GxColor::multiply(0xFFFF8000u, 0xFF808080u)), "0xFF804000");
    // 128 + 160 = 288 is clamped to 255; the subtraction below goes negative and is clamped to 0.
    EXPECT_EQ(hex(GxColor::add(0x10808080u, 0x20A0A0A0u)), "0xFFFFFFFF");
    EXPECT_EQ(hex(GxColor::subtract(0x10808080u, 0x20A0A0A0u)), "0xFF000000");
    EXPECT_EQ(hex(GxColor::add(0x00010203u, 0x00010101u)), "0xFF020304");
}

TEST(GxColor, DarkensAndLightens)
{
    // The default factor is 0.2, so 255 * 0.8 = 204, which is 0xCC.
    EXPECT_EQ(hex(GxColor::RED.getDarkened()), "0xFFCC0000");
    EXPECT_EQ(hex(GxColor(0xFF808080u).getDarkened()), "0xFF666666");
    EXPECT_EQ(hex(GxColor(0x80FF0000u).getDarkened(1)), "0x80000000");
    EXPECT_EQ(hex(GxColor(0x80FF0000u).getDarkened(5)), "0x80000000") << "factor clamped to 1";
    // Lightness goes a fifth of the way from 0.5 to 1, reaching 0.6, which lifts green and blue to
    // 0.2 * 255 = 51 (0x33).
    EXPECT_EQ(hex(GxColor::RED.getLightened()), "0xFFFF3333");
    EXPECT_EQ(hex(GxColor::RED.getLightened(-1)), "0xFFFF0000") << "factor clamped to 0";
}

TEST(GxColor, Harmonies)
{
    EXPECT_EQ(hex(GxColor::RED.getComplementHarmony()), "0xFF00FFFF");
    EXPECT_EQ(hex(GxColor(0xFF800000u).getComplementHarmony()), "0xFF008080");
    // Warmer turns the hue back by 30 and colder forward by 30, so from red they land on 330 and
    // 30.
    const GxHarmony analogous = GxColor::RED.getAnalogousHarmony();
    EXPECT_EQ(hex(analogous.original), "0xFFFF0000");
    EXPECT_EQ(hex(analogous.warmer), "0xFFFF0080");
    EXPECT_EQ(hex(analogous.colder), "0xFFFF8000");
    // These lie 30 degrees either side of the complement at 180: warmer at 150, colder at 210.
    const GxHarmony split = GxColor::RED.getSplitComplementHarmony();
    EXPECT_EQ(hex(split.warmer), "0xFF00FF80");
    EXPECT_EQ(hex(split.colder), "0xFF0080FF");
    const GxTriadicHarmony triad = GxColor::RED.getTriadicHarmony();
    EXPECT_EQ(hex(triad.color1), "0xFFFF0000");
    EXPECT_EQ(hex(triad.color2), "0xFF00FF00");
    EXPECT_EQ(hex(triad.color3), "0xFF0000FF");
    // 0xFFFF2B00 reads hue atan2(sqrt3 * 43/255, 2 - 43/255) = 9.06, truncated to 9; 9 - 30 wraps to 339:
    // sector 5, x = 1.65, blue = 1 - 0.65 = 0.35 -> floor(89.25 + 0.5) = 89.
    EXPECT_EQ(hex(GxColor(0xFFFF2B00u).getAnalogousHarmony().warmer), "0xFFFF0059");
}

TEST(GxColor, ColourWheel)
{
    // One colour per degree, so the index is the hue; the argument is the alpha, clamped to 255.
    const auto wheel = GxColor::getHSBColorWheel(128);
    ASSERT_EQ(wheel.size(), 360u);
    EXPECT_EQ(hex(wheel[0]), "0x80FF0000");
    EXPECT_EQ(hex(wheel[120]), "0x8000FF00");
    EXPECT_EQ(hex(wheel[240]), "0x800000FF");
    EXPECT_EQ(GxColor::getHSBColorWheel()[359].get_alpha(), 255);
    EXPECT_EQ(GxColor::getHSBColorWheel(999)[1].get_alpha(), 255);
}

TEST(GxColor, DescribesItselfInThreeLines)
{
    EXPECT_EQ(GxColor::RED.getColorInfo(),
              "0xFFFF0000\nAlpha: 255 Red: 255 Green: 0 Blue: 0\nHue: 0 Saturation: 1 Brightness: 1 Lightness: 0.5");
    // Fractions are shown with at most two decimals, so 2/3 reads 0.67, and whole numbers have no
    // decimal part.
    EXPECT_EQ(GxColor(0x80336699u).getColorInfo(), "0x80336699\nAlpha: 128 Red: 51 Green: 102 Blue: 153\n"
                                                   "Hue: 210 Saturation: 0.67 Brightness: 0.6 Lightness: 0.4");
}
