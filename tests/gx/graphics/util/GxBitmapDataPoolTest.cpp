/*
 * Checks the pool that lends out bitmaps for reuse instead of allocating new ones. Putting a
 * bitmap hands it to the pool, which may dispose it to stay within its maximum length; getting one
 * searches the newest entries first and makes a new bitmap if none fits. The pool is static, so
 * contents and limit carry over from one test to the next unless they are put back.
 */
#include "gx/util/GxBitmapDataPool.h"

#include "kit/BitmapData.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Empties the shared pool and sets its limit to 8 on both sides of each test, since a test may
// lower the limit or leave bitmaps behind.
class GxBitmapDataPoolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GxBitmapDataPool::clear();
        GxBitmapDataPool::set_maxLength(8);
    }
    void TearDown() override
    {
        GxBitmapDataPool::clear();
        GxBitmapDataPool::set_maxLength(8);
    }
    // The fill colour is neither the pool's default white nor a colour requested below, so pixels
    // the pool left alone can be recognised.
    static std::shared_ptr<kit::BitmapData> bitmap(int w, int h, bool transparent = true)
    {
        return std::make_shared<kit::BitmapData>(w, h, transparent, 0xFF123456u);
    }
};

TEST_F(GxBitmapDataPoolTest, AnEmptyPoolMakesAWhiteBitmap)
{
    auto made = GxBitmapDataPool::get(10, 10);
    EXPECT_EQ(made->get_width(), 10);
    EXPECT_TRUE(made->get_transparent());
    EXPECT_EQ(made->getPixel32(9, 9), 0xFFFFFFFFu);
    // A newly made bitmap belongs to the caller and is not counted until it is put.
    EXPECT_EQ(GxBitmapDataPool::get_length(), 0);
}

// A 20 x 20 bitmap may serve a 10 x 10 request, so the borrower can receive more pixels than it
// asked for. Asking for an exact size or for an opaque bitmap passes it over and leaves it pooled.
TEST_F(GxBitmapDataPoolTest, ALargeEnoughBitmapOfTheSameKindIsLentBack)
{
    auto large = bitmap(20, 20);
    GxBitmapDataPool::put(large);
    auto exact = GxBitmapDataPool::get(10, 10, true, std::nullopt, true);
    EXPECT_NE(exact, large);
    EXPECT_EQ(GxBitmapDataPool::get_length(), 1);
    EXPECT_NE(GxBitmapDataPool::get(10, 10, false), large) << "an opaque request skips transparent bitmaps";
    auto lent = GxBitmapDataPool::get(10, 10, true, 0xFF00FF00u);
    EXPECT_EQ(lent, large);
    EXPECT_EQ(GxBitmapDataPool::get_length(), 0);
    EXPECT_EQ(lent->getPixel32(9, 9), 0xFF00FF00u);
    EXPECT_EQ(lent->getPixel32(10, 10), 0xFF123456u) << "only the asked rectangle is filled";
}

TEST_F(GxBitmapDataPoolTest, TheMostRecentlyPooledFitIsLentFirst)
{
    auto older = bitmap(16, 16);
    auto newer = bitmap(16, 16);
    GxBitmapDataPool::put(older);
    GxBitmapDataPool::put(newer);
    GxBitmapDataPool::put(newer);
    EXPECT_EQ(GxBitmapDataPool::get_length(), 2) << "a bitmap already pooled is not pooled twice";
    EXPECT_EQ(GxBitmapDataPool::get(8, 8), newer);
    EXPECT_EQ(GxBitmapDataPool::get(8, 8), older);
}

TEST_F(GxBitmapDataPoolTest, AFullPoolDropsItsOldest)
{
    // Keeping references here lets the test ask each bitmap whether it was disposed after the pool
    // has dropped it.
    std::vector<std::shared_ptr<kit::BitmapData>> all;
    for (int i = 0; i < 9; ++i)
    {
        all.push_back(bitmap(4, 4));
        GxBitmapDataPool::put(all.back());
    }
    EXPECT_EQ(GxBitmapDataPool::get_length(), 8);
    EXPECT_TRUE(all[0]->isDisposed());
    EXPECT_FALSE(all[1]->isDisposed());

    // Lowering the limit trims at once. The pool held numbers 1 to 8, so the five oldest go and 6
    // to 8 remain.
    GxBitmapDataPool::set_maxLength(3);
    EXPECT_EQ(GxBitmapDataPool::get_length(), 3);
    for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE(all[static_cast<std::size_t>(i)]->isDisposed()) << i;
    EXPECT_FALSE(all[6]->isDisposed());

    GxBitmapDataPool::set_maxLength(1);
    auto last = bitmap(4, 4);
    GxBitmapDataPool::put(last);
    EXPECT_EQ(GxBitmapDataPool::get_length(), 1);
    // At a limit of 1 a put replaces the only entry, which by then was number 8.
    EXPECT_TRUE(all[8]->isDisposed());
    EXPECT_EQ(GxBitmapDataPool::get(1, 1), last);
}

// With a limit of 0 nothing can be kept, so a bitmap is disposed as soon as it is put, and the
// caller must not use it afterwards.
TEST_F(GxBitmapDataPoolTest, APoolWithoutRoomDisposesWhatIsPut)
{
    GxBitmapDataPool::set_maxLength(0);
    auto b = bitmap(4, 4);
    GxBitmapDataPool::put(b);
    EXPECT_EQ(GxBitmapDataPool::get_length(), 0);
    EXPECT_TRUE(b->isDisposed());
    // A null bitmap is ignored.
    GxBitmapDataPool::put(nullptr);
}

TEST_F(GxBitmapDataPoolTest, ClearDisposesEverything)
{
    GxBitmapDataPool::clear();
    auto b = bitmap(4, 4);
    GxBitmapDataPool::put(b);
    GxBitmapDataPool::clear();
    EXPECT_EQ(GxBitmapDataPool::get_length(), 0);
    EXPECT_TRUE(b->isDisposed());
}
} // namespace
