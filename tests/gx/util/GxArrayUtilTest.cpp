/*
 * Checks list helpers that change a list in place (shorten, remove, clear) and ones that read it
 * (compare, last, flatten). The edge cases get most of the attention: indexes outside the list,
 * absent elements, empty lists and null pointers.
 */
#include "gx/util/GxArrayUtil.h"

#include "core/Dynamic.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Ints = std::vector<int>;

// A length beyond the end (7) or below zero (-1) leaves the list as it is; the helper never pads
// it.
TEST(GxArrayUtil, SetLengthOnlyShortens)
{
    const struct
    {
        int length;
        Ints expected;
    } CASES[] = {{2, {1, 2}}, {7, {1, 2, 3, 4, 5}}, {-1, {1, 2, 3, 4, 5}}, {5, {1, 2, 3, 4, 5}}, {0, {}}};
    for (const auto& c : CASES)
    {
        Ints list{1, 2, 3, 4, 5};
        EXPECT_EQ(GxArrayUtil::setLength(list, c.length), c.expected) << c.length;
    }
}

// Removal does not keep the order: for 'B' the last element 'D' moves into its slot and the end is
// dropped, giving "ADC". The absent 'X' changes nothing.
TEST(GxArrayUtil, FastSpliceSwapsInTheLast)
{
    const struct
    {
        char element;
        std::string expected;
    } CASES[] = {{'B', "ADC"}, {'D', "ABC"}, {'A', "DBC"}, {'X', "ABCD"}};
    for (const auto& c : CASES)
    {
        std::vector<char> list{'A', 'B', 'C', 'D'};
        GxArrayUtil::fastSplice(list, c.element);
        EXPECT_EQ(std::string(list.begin(), list.end()), c.expected) << c.element;
    }
    // Objects by identity: an equal-looking other object is not the element.
    auto a = std::make_shared<int>(1), b = std::make_shared<int>(1);
    std::vector<std::shared_ptr<int>> objects{a};
    GxArrayUtil::fastSplice(objects, b);
    EXPECT_EQ(objects.size(), 1u);
    EXPECT_TRUE(GxArrayUtil::contains(objects, a));
    EXPECT_FALSE(GxArrayUtil::contains(objects, b));
}

TEST(GxArrayUtil, SwapAndPopIgnoresAnIndexOutsideTheList)
{
    for (const int index : {-1, 3, 100})
    {
        Ints list{1, 2, 3};
        EXPECT_EQ(GxArrayUtil::swapAndPop(list, index), (Ints{1, 2, 3})) << index;
    }
    Ints list{1, 2, 3};
    // 3 is copied over the 1 and the last slot is dropped, so {1, 2, 3} becomes {3, 2}.
    EXPECT_EQ(GxArrayUtil::swapAndPop(list, 0), (Ints{3, 2}));
    Ints empty;
    EXPECT_TRUE(GxArrayUtil::swapAndPop(empty, 0).empty());
}

TEST(GxArrayUtil, ClearArrayEmptiesNestedListsOnlyWhenAsked)
{
    // The handles kept here refer to the same arrays as the list entries, so they show whether the
    // nested arrays were emptied as well.
    const core::Dynamic innermost = core::Dynamic::array({3});
    const core::Dynamic nested = core::Dynamic::array({2, innermost});
    std::vector<core::Dynamic> list{1, nested, 4};
    GxArrayUtil::clearArray(list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(nested.size(), 2u);

    list = {1, nested, 4};
    // The flag makes the clearing go down through every level, reaching the innermost array too.
    GxArrayUtil::clearArray(list, true);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(nested.size(), 0u);
    EXPECT_EQ(innermost.size(), 0u);

    // The cast gives the null a list type, without which the template could not be resolved.
    EXPECT_EQ(GxArrayUtil::clearArray(static_cast<Ints*>(nullptr)), nullptr);
}

TEST(GxArrayUtil, EqualsLastAndFlatten)
{
    Ints empty1, empty2;
    EXPECT_TRUE(GxArrayUtil::equals(&empty1, &empty2));
    EXPECT_TRUE(GxArrayUtil::equals(static_cast<Ints*>(nullptr), static_cast<Ints*>(nullptr)));
    // A missing list equals another missing one, but not an empty one.
    EXPECT_FALSE(GxArrayUtil::equals(static_cast<Ints*>(nullptr), &empty1));
    EXPECT_FALSE(GxArrayUtil::equals(Ints{1, 2}, Ints{1}));
    EXPECT_FALSE(GxArrayUtil::equals(Ints{1, 2}, Ints{1, 3}));
    EXPECT_TRUE(GxArrayUtil::equals(std::vector<std::string>{"a"}, std::vector<std::string>{"a"}));

    EXPECT_EQ(GxArrayUtil::last(std::vector<std::shared_ptr<int>>{}), nullptr);
    // With no list to read, the result is the element type's default: 0 for int, as it is null for
    // a pointer above.
    EXPECT_EQ(GxArrayUtil::last(static_cast<Ints*>(nullptr)), 0);
    EXPECT_EQ(GxArrayUtil::last(Ints{4, 5}), 5);

    EXPECT_EQ(GxArrayUtil::flatten2DArray(std::vector<Ints>{{1, 2}, {}, {3}}), (Ints{1, 2, 3}));
}
