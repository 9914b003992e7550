/*
 * Checks the release helpers that clean up an object and return null, so that a caller can clear
 * its own variable in the same statement. Small fakes count or flag the calls they receive, and
 * the tests compare those records with the returned pointers. Covered are single objects, lists
 * with gaps, bitmaps kept when their size fits, and children taken out of a parent.
 */
#include "gx/util/GxDestroyUtil.h"

#include "gx/util/IGxDestroyable.h"
#include "gx/util/IGxPooled.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
struct Destroyable : IGxDestroyable
{
    void destroy() override { ++destroyed; }
    int destroyed = 0;
};

struct Pooled : IGxPooled
{
    void destroy() override {}
    void put() override { ++puts; }
    int puts = 0;
};

// Carries the members the dispose helpers work through, without a base class. The flag records the
// release while the object itself lives on, so it can be inspected afterwards.
struct Bitmap
{
    int get_width() const { return width; }
    int get_height() const { return height; }
    void dispose() { disposed = true; }
    int width = 16, height = 16;
    bool disposed = false;
};

// Child and Container name each other, so the pointer in Child needs this forward declaration.
struct Container;
struct Child
{
    Container* get_parent() const { return parent; }
    Container* parent = nullptr;
};
struct Container
{
    void removeChild(Child* child)
    {
        ++removals;
        child->parent = nullptr;
    }
    int removals = 0;
};
} // namespace

TEST(GxDestroyUtil, EveryFunctionTakesNullAndReturnsNull)
{
    // A bare nullptr names no pointee type, so the casts state which kind of object is meant.
    EXPECT_EQ(GxDestroyUtil::destroy(static_cast<Destroyable*>(nullptr)), nullptr);
    EXPECT_EQ(GxDestroyUtil::destroy(std::shared_ptr<Destroyable>()), nullptr);
    EXPECT_EQ(GxDestroyUtil::destroyArray(static_cast<std::vector<Destroyable*>*>(nullptr)), nullptr);
    EXPECT_EQ(GxDestroyUtil::put(static_cast<Pooled*>(nullptr)), nullptr);
    EXPECT_EQ(GxDestroyUtil::putArray(static_cast<std::vector<Pooled*>*>(nullptr)), nullptr);
    EXPECT_EQ(GxDestroyUtil::dispose(static_cast<Bitmap*>(nullptr)), nullptr);
    EXPECT_EQ(GxDestroyUtil::disposeIfNotEqual(static_cast<Bitmap*>(nullptr), 1, 1), nullptr);
    Container container;
    Child child;
    EXPECT_EQ(GxDestroyUtil::removeChild(static_cast<Container*>(nullptr), &child), nullptr);
    EXPECT_EQ(GxDestroyUtil::removeChild(&container, static_cast<Child*>(nullptr)), nullptr);
    EXPECT_EQ(container.removals, 0);
}

TEST(GxDestroyUtil, ReleasesAndClearsInOneStatement)
{
    auto field = std::make_shared<Destroyable>();
    // A second owner keeps the object alive once field is overwritten, so its counter can still be
    // read.
    const auto kept = field;
    field = GxDestroyUtil::destroy(field);
    EXPECT_EQ(field, nullptr);
    EXPECT_EQ(kept->destroyed, 1);

    Pooled pooled;
    Pooled* slot = &pooled;
    slot = GxDestroyUtil::put(slot);
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(pooled.puts, 1);
}

TEST(GxDestroyUtil, ArraysSkipNullsAndEndEmpty)
{
    Destroyable a, b;
    std::vector<Destroyable*> list{&a, nullptr, &b, nullptr};
    GxDestroyUtil::destroyArray(list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(a.destroyed, 1);
    EXPECT_EQ(b.destroyed, 1);

    Pooled p, q;
    std::vector<Pooled*> pooled{&p, nullptr, &q};
    EXPECT_EQ(GxDestroyUtil::putArray(&pooled), nullptr);
    EXPECT_TRUE(pooled.empty()) << "the list itself is emptied, not a copy";
    EXPECT_EQ(p.puts + q.puts, 2);
}

TEST(GxDestroyUtil, DisposeIfNotEqualKeepsABitmapOfTheRightSize)
{
    Bitmap bitmap;
    EXPECT_EQ(GxDestroyUtil::disposeIfNotEqual(&bitmap, 16, 16), &bitmap);
    EXPECT_FALSE(bitmap.disposed);
    // One differing side is enough: width 16 matches, height 17 does not, so the bitmap is
    // disposed and null comes back.
    EXPECT_EQ(GxDestroyUtil::disposeIfNotEqual(&bitmap, 16, 17), nullptr);
    EXPECT_TRUE(bitmap.disposed);

    auto shared = std::make_shared<Bitmap>();
    EXPECT_EQ(GxDestroyUtil::disposeIfNotEqual(shared, 16, 16), shared);
    EXPECT_EQ(GxDestroyUtil::dispose(shared), nullptr);
    EXPECT_TRUE(shared->disposed);
}

TEST(GxDestroyUtil, RemoveChildOnlyTakesDirectChildren)
{
    Container container, other;
    Child child;
    // A child of another parent must be left alone: no removal is counted and its parent pointer
    // stays.
    child.parent = &other;
    EXPECT_EQ(GxDestroyUtil::removeChild(&container, &child), nullptr);
    EXPECT_EQ(container.removals, 0);
    EXPECT_EQ(child.parent, &other);

    child.parent = &container;
    GxDestroyUtil::removeChild(&container, &child);
    EXPECT_EQ(container.removals, 1);
    EXPECT_EQ(child.parent, nullptr);
}
