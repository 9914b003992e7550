/*
 * Checks the comparison functions that sort numbers and objects, first by their direct results and
 * then inside a standard stable sort. The order argument decides which side comes first, and a
 * result of 0 leaves a pair as it was.
 */
#include "gx/util/GxSort.h"

#include "gx/GxObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <cmath>
#include <utility>
#include <vector>

TEST(GxSort, ByValues)
{
    // The order value itself is returned when a is smaller, which is why order 2 gives 2. NaN is
    // neither smaller nor greater than 1, so it gives 0.
    const struct
    {
        int order;
        double a, b;
        int expected;
    } CASES[] = {
        {GxSort::ASCENDING, 1, 2, -1},
        {GxSort::ASCENDING, 2, 1, 1},
        {GxSort::DESCENDING, 1, 2, 1},
        {GxSort::DESCENDING, 2, 1, -1},
        {GxSort::ASCENDING, 3, 3, 0},
        {GxSort::DESCENDING, 3, 3, 0},
        {GxSort::ASCENDING, std::nan(""), 1, 0},
        {GxSort::ASCENDING, 1, std::nan(""), 0},
        {0, 1, 2, 0},
        {2, 1, 2, 2},
    };
    for (const auto& c : CASES)
        EXPECT_EQ(GxSort::byValues(c.order, c.a, c.b), c.expected) << c.order << ' ' << c.a << ' ' << c.b;
}

TEST(GxSort, AStableSortKeepsTiesInOrder)
{
    // (value, original position)
    std::vector<std::pair<double, int>> items{{3, 0}, {1, 1}, {3, 2}, {2, 3}, {1, 4}};
    // Testing for below 0 makes equal values false both ways, the strict ordering std::stable_sort
    // requires.
    const auto sortBy = [&](int order)
    {
        std::stable_sort(items.begin(), items.end(),
                         [order](const auto& a, const auto& b)
                         { return GxSort::byValues(order, a.first, b.first) < 0; });
    };
    sortBy(GxSort::ASCENDING);
    EXPECT_EQ(items, (std::vector<std::pair<double, int>>{{1, 1}, {1, 4}, {2, 3}, {3, 0}, {3, 2}}));
    // Not a mirror of the ascending list: 3 at position 0 still precedes 3 at position 2.
    sortBy(GxSort::DESCENDING);
    EXPECT_EQ(items, (std::vector<std::pair<double, int>>{{3, 0}, {3, 2}, {2, 3}, {1, 1}, {1, 4}}));
}

TEST(GxSort, ByYPutsTheUpperObjectFirst)
{
    auto upper = std::make_shared<GxObject>(0, 10);
    auto lower = std::make_shared<GxObject>(0, 20);
    EXPECT_EQ(GxSort::byY(GxSort::ASCENDING, upper, lower), -1);
    EXPECT_EQ(GxSort::byY(GxSort::DESCENDING, upper, lower), 1);
    EXPECT_EQ(GxSort::byY(GxSort::ASCENDING, *lower, *lower), 0);
}
