/*
 * Checks that a pair handed back to its pool is emptied, pooled once and lent out again.
 */
#include "gx/util/LabelValuePair.h"

#include <gtest/gtest.h>

TEST(LabelValuePair, PutClearsBothFieldsAndStoresOnce)
{
    LabelValuePair* pair = LabelValuePair::weak("x", 1.5);
    EXPECT_EQ(pair->label, "x");
    EXPECT_EQ(pair->value, core::Dynamic(1.5));
    const auto before = LabelValuePair::get_pool().get_length();
    pair->put();
    EXPECT_FALSE(pair->label.has_value());
    EXPECT_TRUE(pair->value.isNull());
    // Pooling the pair twice would let two later weak() calls share one object.
    pair->put();
    EXPECT_EQ(LabelValuePair::get_pool().get_length(), before + 1);
    EXPECT_EQ(LabelValuePair::weak("y", 2), pair) << "the pool lends the pair it got back last";
    pair->put();
}
