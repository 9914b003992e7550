/*
 * Checks a pool that lends out objects and takes them back, using a type that counts its destroy()
 * calls. Free objects form a stack whose length falls on get while the slot keeps its old pointer,
 * so entries past the length are stale. The tests cover that bookkeeping, the checked and
 * unchecked ways of returning an object, preallocation and clearing.
 */
#include "gx/util/GxPool.h"

#include "gx/util/IGxDestroyable.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// Counts destroy() calls so a test can see when the pool ran it.
struct Counted : IGxDestroyable
{
    void destroy() override { ++destroyed; }
    int destroyed = 0;
};
} // namespace

TEST(GxPool, GetOnAnEmptyPoolCreatesWithoutKeepingItFree)
{
    GxPool<Counted> pool;
    Counted* made = pool.get();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->destroyed, 0);
    EXPECT_EQ(pool.get_length(), 0);
    EXPECT_NE(pool.get(), made) << "a lent object is not free";
}

TEST(GxPool, HandsObjectsBackLastInFirstOut)
{
    GxPool<Counted> pool;
    Counted a, b;
    pool.put(&a);
    pool.put(&b);
    EXPECT_EQ(pool.get(), &b);
    EXPECT_EQ(pool.get(), &a);
}

TEST(GxPool, PutRefusesAnObjectThatIsAlreadyFree)
{
    GxPool<Counted> pool;
    Counted a;
    pool.put(&a);
    pool.put(&a);
    // Still 1: the second put is turned away before destroy() runs again.
    EXPECT_EQ(a.destroyed, 1);
    EXPECT_EQ(pool.get_length(), 1);
}

TEST(GxPool, PutAcceptsAnObjectWhoseOnlyEntryIsStale)
{
    GxPool<Counted> pool;
    Counted a;
    pool.put(&a);
    ASSERT_EQ(pool.get(), &a); // its entry at index 0 is now stale
    pool.put(&a);
    EXPECT_EQ(a.destroyed, 2);
    EXPECT_EQ(pool.get_length(), 1);
}

TEST(GxPool, PutUnsafeStoresTwiceSoTwoGetsShareOneObject)
{
    GxPool<Counted> pool;
    Counted a;
    pool.putUnsafe(&a);
    pool.putUnsafe(&a);
    EXPECT_EQ(pool.get_length(), 2);
    // No duplicate check here, so destroy() ran on both calls and two slots hold the same pointer.
    EXPECT_EQ(a.destroyed, 2);
    EXPECT_EQ(pool.get(), &a);
    EXPECT_EQ(pool.get(), &a);
}

TEST(GxPool, NullIsIgnored)
{
    GxPool<Counted> pool;
    pool.put(nullptr);
    pool.putUnsafe(nullptr);
    EXPECT_EQ(pool.get_length(), 0);
}

TEST(GxPool, PreAllocateStoresDistinctUndestroyedObjects)
{
    GxPool<Counted> pool;
    pool.preAllocate(0);
    pool.preAllocate(-1);
    EXPECT_EQ(pool.get_length(), 0);
    pool.preAllocate(3);
    EXPECT_EQ(pool.get_length(), 3);
    std::set<Counted*> seen;
    for (int i = 0; i < 3; ++i)
    {
        Counted* c = pool.get();
        // Preallocated objects go in without destroy(), unlike those handed back through put.
        EXPECT_EQ(c->destroyed, 0);
        seen.insert(c);
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST(GxPool, ClearHandsOverTheStorageStaleEntriesIncluded)
{
    GxPool<Counted> pool;
    Counted a, b;
    pool.put(&a);
    pool.put(&b);
    ASSERT_EQ(pool.get(), &b);
    // Only a is free by now, but the slot of b at index 1 was not erased, so the returned storage
    // has two entries.
    const auto old = pool.clear();
    ASSERT_EQ(old.size(), 2u);
    EXPECT_EQ(old[0], &a);
    EXPECT_EQ(old[1], &b);
    EXPECT_EQ(pool.get_length(), 0);
    Counted* fresh = pool.get();
    EXPECT_NE(fresh, &a);
    EXPECT_NE(fresh, &b);
}
