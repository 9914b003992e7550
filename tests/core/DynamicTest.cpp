/*
 * Tests the Dynamic value: lenient reads, strict conversions, shared records, field order and the
 * two forms of equality. Reading with [] gives null when nothing is there, so a path can be
 * followed without checks. Converting to the wrong kind or writing past the end throws core::Error
 * instead.
 */
#include "core/Dynamic.h"

#include "core/Error.h"

#include <gtest/gtest.h>

#include <ctime>

using core::Dynamic;

TEST(Dynamic, MissingFieldsAndOutOfRangeReadsAreNull)
{
    const Dynamic record = Dynamic::object({{"a", 1}, {"list", Dynamic::array({1, 2})}});
    EXPECT_TRUE(record["missing"].isNull());
    EXPECT_TRUE(record["list"][5].isNull());
    EXPECT_TRUE(record["list"][-1].isNull());
    // The field a holds an Int, and looking up a name in it gives null rather than an error.
    EXPECT_TRUE(record["a"]["deeper"].isNull());
    EXPECT_EQ(record["list"][1].asInt(), 2);
}

TEST(Dynamic, ObjectsKeepFieldOrderAndShareByReference)
{
    Dynamic record = Dynamic::object();
    record.set("z", 1);
    record.set("a", 2);
    // Writing z again changes its value but not its place, so the keys stay z, a.
    record.set("z", 3);
    EXPECT_EQ(record.keys(), (std::vector<std::string>{"z", "a"}));
    Dynamic alias = record;
    alias.set("a", 9);
    EXPECT_EQ(record["a"].asInt(), 9);
    Dynamic copy = record.deepCopy();
    // The deep copy ends the sharing: this write stays in copy, and record keeps the 9 set through
    // alias.
    copy.set("a", 1);
    EXPECT_EQ(record["a"].asInt(), 9);
}

TEST(Dynamic, LargeRecordsFillInConstantTimeAndKeepTheirOrder)
{
    Dynamic record = Dynamic::object();
    const std::clock_t start = std::clock(); // processor time: other work on the machine does not count
    for (int i = 0; i < 200000; ++i)
        record.set("k" + std::to_string(i), i);
    for (int i = 0; i < 200000; i += 2)
        record.set("k" + std::to_string(i), -i); // replaced in place
    // The loops make 300,000 writes; a scan of the earlier fields on each would take billions of
    // comparisons.
    EXPECT_LT(static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC, 10);
    ASSERT_EQ(record.size(), 200000u);
    EXPECT_EQ(record["k199998"].asInt(), -199998);
    EXPECT_EQ(record["k199999"].asInt(), 199999);

    // Removal keeps the order of the rest, and a name written again goes to the end.
    EXPECT_TRUE(record.remove("k1"));
    EXPECT_FALSE(record.remove("k1"));
    EXPECT_FALSE(record.has("k1"));
    EXPECT_EQ(record.fields()[1].first, "k2");
    EXPECT_EQ(record["k3"].asInt(), 3);
    record.set("k1", 1);
    EXPECT_EQ(record.fields().back().first, "k1");
    EXPECT_EQ(record["k1"].asInt(), 1);

    // The same for a small record, which keeps no index, as it grows past the size that makes one.
    Dynamic small = Dynamic::object();
    for (int i = 20; i > 0; --i)
        small.set(std::to_string(i), i);
    // The keys run from 20 down to 1, so removing the first one shifts all the others, and the
    // lookups below must follow the shift.
    small.remove("20");
    small.set("5", 50);
    EXPECT_EQ(small.keys().front(), "19");
    EXPECT_EQ(small.keys().back(), "1");
    EXPECT_EQ(small["5"].asInt(), 50);
    for (int i = 1; i < 20; ++i)
        EXPECT_TRUE(small.has(std::to_string(i))) << i;
}

TEST(Dynamic, WrongKindThrowsAClearMessage)
{
    try
    {
        (void)Dynamic("text").asInt();
        FAIL() << "no throw";
    }
    catch (const core::Error& e)
    {
        EXPECT_STREQ(e.what(), "expected Int, found String");
    }
    Dynamic list = Dynamic::array();
    // Writing at index 0 of an empty list adds the element. Index 2 on a list of one would leave a
    // gap at 1, so it throws.
    list.setAt(0, 1);
    EXPECT_THROW(list.setAt(2, 1), core::Error);
}

TEST(Dynamic, TextFormsAndEquality)
{
    EXPECT_EQ(Dynamic().toString(), "null");
    EXPECT_EQ(Dynamic(2.0).toString(), "2");
    EXPECT_EQ(Dynamic(true).toString(), "true");
    EXPECT_EQ(Dynamic::array({1, "a"}).toString(), "[1,a]");
    EXPECT_TRUE(Dynamic(1) == Dynamic(1.0));
    // Two arrays made separately are unequal under ==, even when both are empty; deepEquals looks
    // at the contents, where 1 matches 1.0.
    EXPECT_FALSE(Dynamic::array() == Dynamic::array());
    EXPECT_TRUE(Dynamic::array({1}).deepEquals(Dynamic::array({1.0})));
    EXPECT_FALSE(Dynamic(0.0).truthy());
    EXPECT_FALSE(Dynamic("").truthy());
}
