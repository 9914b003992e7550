/*
 * Checks the static key lookup: names turn into codes through one map, codes turn back into names
 * through the other, and both are expected to hold 94 entries, as many as the ordered table. A
 * name that is not found yields -1, while a code that is not found yields an empty optional, so
 * the two directions fail differently.
 */
#include "gx/input/keyboard/GxKey.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
TEST(GxKey, NamesAndCodesConvertBothWays)
{
    EXPECT_EQ(GxKey::fromString("enter"), 13) << "names are upper-cased";
    EXPECT_EQ(GxKey::fromString("ENTER"), 13);
    EXPECT_EQ(GxKey::fromString("any"), -2);
    EXPECT_EQ(GxKey::fromString("none"), -1) << "NONE is in neither map";
    EXPECT_EQ(GxKey::fromString(""), -1);
    EXPECT_EQ(GxKey::fromString("numpadmultiply"), 106);
    EXPECT_EQ(GxKey::fromString("a-very-long-name-that-is-no-key"), -1);
    EXPECT_EQ(GxKey::toString(13), "ENTER");
    EXPECT_EQ(GxKey::toString(-2), "ANY");
    EXPECT_EQ(GxKey::toString(301), "PRINTSCREEN");
    EXPECT_EQ(GxKey::toString(-1), std::nullopt);
    EXPECT_EQ(GxKey::toString(233), std::nullopt);
}

TEST(GxKey, TheMapsHoldAnyAndTheNinetyThreeKeysAsExactInverses)
{
    EXPECT_EQ(GxKey::fromStringMap().size(), 94u);
    EXPECT_EQ(GxKey::toStringMap().size(), 94u) << "every code is different";
    // Equal sizes alone would not prove the maps are inverses, so each pair is looked up
    // backwards; at() throws for a missing code, which also fails the test.
    for (const auto& [name, code] : GxKey::fromStringMap())
        EXPECT_EQ(GxKey::toStringMap().at(code), name);
}

TEST(GxKey, TheTableKeepsItsOrder)
{
    const auto names = GxKey::names();
    ASSERT_EQ(names.size(), 94u);
    // The rows sit at the edges of the table's blocks, so a key inserted or removed inside a block
    // shifts a later row: letters fill 1 to 26, digits 27 to 36, function keys 68 to 79.
    const struct
    {
        std::size_t index;
        const char* name;
        std::int32_t code;
    } ROWS[] = {
        {0, "ANY", -2},
        {1, "A", 65},
        {26, "Z", 90},
        {27, "ZERO", 48},
        {36, "NINE", 57},
        {37, "PAGEUP", 33},
        {67, "PRINTSCREEN", 301},
        {68, "F1", 112},
        {79, "F12", 123},
        {80, "NUMPADZERO", 96},
        {93, "NUMPADMULTIPLY", 106},
    };
    for (const auto& row : ROWS)
    {
        EXPECT_STREQ(names[row.index].name, row.name) << row.index;
        EXPECT_EQ(names[row.index].code, row.code) << row.name;
    }
}
} // namespace
