/*
 * Checks the shared behaviour of a frames collection: how it is filed with its graphic, how frames
 * are added and clamped, and how they are found again. SetUp makes a 100 x 50 graphic and one
 * collection of a user kind, which the tests then fill. Index lookups rely on frames keeping the
 * order in which they were added. Pooled rectangles and points passed in raise the question of
 * ownership, so several tests follow them until they return to the pool.
 */
#include "gx/graphics/frames/GxFramesCollection.h"

#include "gx/graphics/GraphicsFixture.h"
#include "gx/graphics/frames/GxFrame.h"
#include "gx/math/GxPoint.h"
#include "gx/math/GxRect.h"

#include "core/Error.h"

namespace
{
class GxFramesCollectionTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, before the graphic is created.
        GraphicsTest::SetUp();
        graphic = cachedGraphic("sheet", 100, 50);
        collection = GxFramesCollection::create<GxFramesCollection>(graphic, GxFrameCollectionType::USER("test"));
    }

    std::shared_ptr<GxGraphic> graphic;
    std::shared_ptr<GxFramesCollection> collection;
};

// The kind is built anew for the lookup, so kinds have to match by value and not by identity. The
// loop goes through all lists on the graphic, because a collection without a kind could otherwise
// be filed under an unexpected one.
TEST_F(GxFramesCollectionTest, IsFiledWithItsGraphicUnderItsKind)
{
    auto& list = graphic->getFramesCollections(GxFrameCollectionType::USER("test"));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.front(), collection);
    EXPECT_TRUE(graphic->getFramesCollections(GxFrameCollectionType::USER("other")).empty());
    // A collection without a kind is not filed.
    auto untyped = GxFramesCollection::create<GxFramesCollection>(graphic);
    for (const auto& [type, filed] : graphic->frameCollections)
        for (const auto& c : filed)
            EXPECT_NE(c, untyped);
}

// Clamping moves the edges and not the whole rectangle: x from -5 to 15 becomes 0 to 15, so the
// width drops from 20 to 15, and the bottom edge 110 is cut to 50. A rectangle wholly outside ends
// with width 0.
TEST_F(GxFramesCollectionTest, CheckFrameClampsIntoTheImage)
{
    GxRect rect(-5, 10, 20, 100);
    collection->checkFrame(&rect);
    EXPECT_EQ(rect.toString(), "(x: 0 | y: 10 | w: 15 | h: 40)");
    GxRect outside(200, 0, 10, 10);
    collection->checkFrame(&outside);
    EXPECT_EQ(outside.width, 0);
}

TEST_F(GxFramesCollectionTest, ASpriteSheetCellIsClampedAndKeepsTheRectangle)
{
    GxRect* region = GxRect::get(90, 0, 20, 20);
    auto frame = collection->addSpriteSheetFrame(region);
    // The frame holds the very rectangle passed in, not a copy, so the caller must not put it
    // back. It is also clamped in place, and the source size follows the clamped 10 x 20.
    EXPECT_EQ(frame->frame, region);
    EXPECT_EQ(region->toString(), "(x: 90 | y: 0 | w: 10 | h: 20)");
    EXPECT_EQ(frame->sourceSize->toString(), "(x: 10 | y: 20)");
    // Unnamed frames are always appended, even with equal rectangles.
    collection->addSpriteSheetFrame(GxRect::get(90, 0, 20, 20));
    EXPECT_EQ(collection->get_numFrames(), 2);
}

// Lookups that find nothing return null or -1 instead of throwing, and the index just past the end
// counts as a miss. A null name is a real key that matches unnamed frames, so it gives -1 when all
// frames are named.
TEST_F(GxFramesCollectionTest, LookupsByIndexNameAndIdentity)
{
    auto unnamed = collection->addSpriteSheetFrame(GxRect::get(0, 0, 10, 10));
    auto walk = collection->addAtlasFrame(GxRect::get(10, 0, 10, 10), GxPoint::get(10, 10), GxPoint::get(0, 0),
                                          std::string("walk"));
    EXPECT_EQ(collection->getByIndex(-1), nullptr);
    EXPECT_EQ(collection->getByIndex(collection->get_numFrames()), nullptr);
    EXPECT_EQ(collection->getByIndex(1), walk);
    EXPECT_EQ(collection->getByName("walk"), walk);
    EXPECT_EQ(collection->getByName("run"), nullptr);
    EXPECT_EQ(collection->getIndexByName(std::nullopt), 0) << "a null name finds the first unnamed frame";
    EXPECT_EQ(collection->getIndexByName(std::string("walk")), 1);
    EXPECT_EQ(collection->getFrameIndex(walk.get()), 1);
    EXPECT_EQ(collection->getFrameIndex(nullptr), -1);

    auto namedOnly = GxFramesCollection::create<GxFramesCollection>(graphic, GxFrameCollectionType::USER("b"));
    namedOnly->addAtlasFrame(GxRect::get(0, 0, 1, 1), GxPoint::get(1, 1), GxPoint::get(0, 0), std::string("x"));
    EXPECT_EQ(namedOnly->getIndexByName(std::nullopt), -1);
    (void)unnamed;
}

TEST_F(GxFramesCollectionTest, ARegisteredNameReturnsTheFirstFrameAndLeavesTheArgumentsAlone)
{
    auto first = collection->addAtlasFrame(GxRect::get(0, 0, 10, 10), GxPoint::get(12, 12), GxPoint::get(1, 1),
                                           std::string("idle"), GxFrameRotation::ROTATION_MINUS_90);
    EXPECT_EQ(first->angle, GxFrameRotation::ROTATION_MINUS_90);
    EXPECT_EQ(first->offset->toString(), "(x: 1 | y: 1)");
    GxRect* rect = GxRect::get(20, 0, 10, 10);
    GxPoint* size = GxPoint::get(10, 10);
    GxPoint* offset = GxPoint::get(0, 0);
    // The name alone decides: the other rectangle is ignored and no second frame is added. Size
    // and offset stay out of the pool, so the caller still owns them and puts them back below.
    EXPECT_EQ(collection->addAtlasFrame(rect, size, offset, std::string("idle")), first);
    EXPECT_EQ(collection->get_numFrames(), 1);
    EXPECT_FALSE(size->_inPool);
    EXPECT_FALSE(offset->_inPool);
    rect->put();
    size->put();
    offset->put();
}

// Width and height become the source size; the position (5, 5) is dropped.
TEST_F(GxFramesCollectionTest, AnEmptyFrameHasOnlyASize)
{
    GxRect size(5, 5, 40, 20);
    auto frame = collection->addEmptyFrame(size);
    EXPECT_EQ(frame->type, GxFrameKind::EMPTY);
    EXPECT_EQ(frame->sourceSize->toString(), "(x: 40 | y: 20)");
    EXPECT_EQ(frame->frame->toString(), "(x: 0 | y: 0 | w: 0 | h: 0)");
}

TEST_F(GxFramesCollectionTest, TheBaseCannotAddABorder)
{
    try
    {
        (void)collection->addBorder(GxPoint::weak(1, 1));
        // FAIL returns from the test and is reached only if addBorder did not throw.
        FAIL() << "expected an error";
    }
    catch (const core::Error& e)
    {
        EXPECT_STREQ(e.what(), "To be overriden in subclasses");
    }
}

// Holding the frame keeps it alive after the list is emptied, which makes it possible to see that
// the collection destroyed it and did not merely drop it. The border pointer is saved for the same
// reason, and the second destroy must not give it back again.
TEST_F(GxFramesCollectionTest, DestroyReleasesFramesAndBorderOnce)
{
    auto frame = collection->addSpriteSheetFrame(GxRect::get(0, 0, 10, 10));
    GxPoint* border = collection->border;
    collection->destroy();
    EXPECT_TRUE(collection->frames.empty());
    EXPECT_EQ(frame->frame, nullptr);
    EXPECT_TRUE(border->_inPool);
    EXPECT_EQ(collection->type, std::nullopt);
    collection->destroy();
}
} // namespace
