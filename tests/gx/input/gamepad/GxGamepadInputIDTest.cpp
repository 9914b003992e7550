/*
 * Checks the lookup between gamepad input names and their numbers in both directions. Reading a
 * name ignores case and gives NONE for whatever it does not know, while a number without a name
 * gives an empty optional.
 */
#include "gx/input/gamepad/GxGamepadInputID.h"

#include <gtest/gtest.h>

namespace
{
using ID = GxGamepadInputID;

TEST(GxGamepadInputID, NamesAreReadWithoutCase)
{
    const struct
    {
        const char* name;
        std::int32_t id;
    } CASES[] = {
        {"dpad_up", 11},
        {"DPad_Up", 11},
        {"left_trigger", 17},
        {"left_trigger_fake", 22},
        {"ANY", -2},
        {"a", 0},
        {"right_stick_digital_left", 41},
        {"NONE", -1},
        {"none", -1},
        {"", -1},
        {"DPAD_UPP", -1},
        {" A", -1},
    };
    // The whole name has to match: left_trigger is 17 and left_trigger_fake 22, while one letter
    // too many or a leading space gives -1.
    for (const auto& c : CASES)
        EXPECT_EQ(ID::fromString(c.name), c.id) << '"' << c.name << '"';
}

TEST(GxGamepadInputID, IdsGiveTheirNamesAndUnnamedOnesNothing)
{
    EXPECT_EQ(ID::toString(-2), "ANY");
    EXPECT_EQ(ID::toString(0), "A");
    EXPECT_EQ(ID::toString(22), "LEFT_TRIGGER_FAKE");
    EXPECT_EQ(ID::toString(41), "RIGHT_STICK_DIGITAL_LEFT");
    for (const std::int32_t unnamed : {-1, -3, 42, 1000})
        EXPECT_FALSE(ID::toString(unnamed).has_value()) << unnamed;
}

// NONE is left out of both maps. The ids from -2 to 41 are 44 numbers, so without -1 there are 43
// entries.
TEST(GxGamepadInputID, BothMapsHoldEveryNameButNoneAndRoundTrip)
{
    EXPECT_EQ(ID::fromStringMap().size(), 43u);
    EXPECT_EQ(ID::toStringMap().size(), 43u);
    EXPECT_FALSE(ID::fromStringMap().contains("NONE"));
    for (std::int32_t id = -2; id <= 41; ++id)
    {
        if (id == ID::NONE)
            continue;
        const auto name = ID::toString(id);
        ASSERT_TRUE(name.has_value()) << id;
        EXPECT_EQ(ID::fromString(*name), id) << *name;
    }
}
} // namespace
