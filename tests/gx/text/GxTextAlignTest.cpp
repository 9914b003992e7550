/*
 * Pins down two lookups by string: alignment names to and from the platform, and border styles by
 * name. They treat a miss differently: an unknown alignment falls back to left, an unknown style
 * gives no value.
 */
#include "gx/text/GxTextAlign.h"
#include "gx/text/GxTextBorderStyle.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

TEST(GxTextAlign, MapsTheFourAlignmentsBothWaysAndAnythingElseToLeft)
{
    // The match is exact, so "CENTER" in capitals is as unknown as "middle" and becomes "left".
    const struct
    {
        std::optional<std::string> value;
        std::string expected;
    } CASES[] = {
        {"left", "left"}, {"center", "center"}, {"right", "right"}, {"justify", "justify"}, {std::nullopt, "left"},
        {"", "left"},     {"start", "left"},    {"CENTER", "left"}, {"middle", "left"},
    };
    for (const auto& c : CASES)
    {
        const std::string label = c.value.value_or("(absent)");
        EXPECT_EQ(GxTextAlign::fromPlatform(c.value), c.expected) << label;
        // Only fromPlatform is given an absent value here; toPlatform gets the string itself.
        if (c.value)
        {
            EXPECT_EQ(GxTextAlign::toPlatform(*c.value), c.expected) << label;
        }
    }
}

TEST(GxTextBorderStyle, StylesAreFoundByTheirConstructorNamesOnly)
{
    EXPECT_EQ(textBorderStyleByName("NONE"), GxTextBorderStyle::NONE);
    EXPECT_EQ(textBorderStyleByName("SHADOW"), GxTextBorderStyle::SHADOW);
    EXPECT_EQ(textBorderStyleByName("OUTLINE"), GxTextBorderStyle::OUTLINE);
    EXPECT_EQ(textBorderStyleByName("OUTLINE_FAST"), GxTextBorderStyle::OUTLINE_FAST);
    EXPECT_EQ(textBorderStyleByName("outline"), std::nullopt);
    EXPECT_EQ(textBorderStyleByName(""), std::nullopt);
    EXPECT_EQ(toIndex(GxTextBorderStyle::OUTLINE_FAST), 3);
}
