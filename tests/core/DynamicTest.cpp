#include "core/Dynamic.h"

#include "core/Error.h"

#include <gtest/gtest.h>

using core::Dynamic;

TEST(Dynamic, MissingFieldsAndOutOfRangeReadsAreNull)
{
    const Dynamic record = Dynamic::object({{"a", 1}, {"list", Dynamic::array({1, 2})}});
    EXPECT_TRUE(record["missing"].isNull());
    EXPECT_TRUE(record["list"][5].isNull());
    EXPECT_TRUE(record["list"][-1].isNull());
    EXPECT_TRUE(record["a"]["deeper"].isNull());
    EXPECT_EQ(record["list"][1].asInt(), 2);
}

TEST(Dynamic, ObjectsKeepFieldOrderAndShareByReference)
{
    Dynamic record = Dynamic::object();
    record.set("z", 1);
    record.set("a", 2);
    record.set("z", 3);
    EXPECT_EQ(record.keys(), (std::vector<std::string>{"z", "a"}));
    Dynamic alias = record;
    alias.set("a", 9);
    EXPECT_EQ(record["a"].asInt(), 9);
    Dynamic copy = record.deepCopy();
    copy.set("a", 1);
    EXPECT_EQ(record["a"].asInt(), 9);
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
    EXPECT_FALSE(Dynamic::array() == Dynamic::array());
    EXPECT_TRUE(Dynamic::array({1}).deepEquals(Dynamic::array({1.0})));
    EXPECT_FALSE(Dynamic(0.0).truthy());
    EXPECT_FALSE(Dynamic("").truthy());
}
