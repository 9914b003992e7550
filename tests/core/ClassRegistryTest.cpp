/*
 * Checks class descriptors from makeClassInfo on a two-level hierarchy: full and short names, the
 * subclass test in both directions, and creating an object from the descriptor alone.
 */
#include "core/ClassRegistry.h"

#include <gtest/gtest.h>

namespace
{
struct Base
{
    virtual ~Base() = default;
    virtual int id() const { return 1; }
};
struct Derived : Base
{
    int id() const override { return 2; }
};
} // namespace

TEST(ClassRegistry, NamesFactoriesAndInstanceOf)
{
    static const core::ClassInfo BASE = core::makeClassInfo<Base>("gx.util.Base", nullptr);
    // The parent is passed by address, so BASE has to be declared first.
    static const core::ClassInfo DERIVED = core::makeClassInfo<Derived>("gx.util.Derived", &BASE);
    EXPECT_EQ(DERIVED.name(), "gx.util.Derived");
    EXPECT_EQ(DERIVED.simpleName(), "Derived");
    EXPECT_TRUE(DERIVED.isSubclassOf(BASE));
    EXPECT_FALSE(BASE.isSubclassOf(DERIVED));
    // The factory builds the derived type; the cast goes through its own type first.
    auto made = std::static_pointer_cast<Derived>(DERIVED.create());
    EXPECT_EQ(made->id(), 2);
}
