/*
 * Checks that requests for the same region of a graphic lead to one shared single-frame
 * collection. A request first has its region settled, then looks through the graphic's IMAGE
 * collections, and makes a new one only on a miss. The tests therefore compare pointers for
 * sharing and count the filed collections for growth. Bordered images come in two forms: addBorder
 * shrinks the region within the same image, while fromBitmapAddSpacesAndBorders makes an enlarged
 * copy in the bitmap cache.
 */
#include "gx/graphics/frames/GxImageFrame.h"

#include "gx/graphics/GraphicsFixture.h"
#include "gx/graphics/frames/GxFrame.h"
#include "gx/math/GxPoint.h"
#include "gx/math/GxRect.h"

namespace
{
class GxImageFrameTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        graphic = GxGraphic::createGraphic(gradient(32, 32), std::string("img"));
    }

    // Counts the collections filed with the graphic as IMAGE, which shows whether a request found
    // an existing one or added another.
    [[nodiscard]] std::size_t imageCollections() const
    {
        return graphic->getFramesCollections(GxFrameCollectionType::IMAGE).size();
    }

    std::shared_ptr<GxGraphic> graphic;
};

// The rectangle (0, 0, 32, 32) equals the whole image, so it has to lead to the same object as a
// request without a region.
TEST_F(GxImageFrameTest, EqualRequestsShareOneCollection)
{
    auto whole = GxImageFrame::fromGraphic(graphic);
    EXPECT_EQ(GxImageFrame::fromGraphic(graphic), whole);
    EXPECT_EQ(GxImageFrame::fromRectangle(graphic, GxRect::get(0, 0, 32, 32)), whole);
    EXPECT_EQ(GxImageFrame::fromImage(graphic), whole);
    EXPECT_EQ(graphic->get_imageFrame(), whole);
    EXPECT_EQ(imageCollections(), 1u);
}

TEST_F(GxImageFrameTest, RectanglesWithinTheToleranceFindTheSameCollection)
{
    auto part = GxImageFrame::fromGraphic(graphic, GxRect::get(4, 4, 8, 8));
    EXPECT_EQ(GxImageFrame::fromGraphic(graphic, GxRect::get(4 + 5e-8, 4, 8, 8 - 5e-8)), part);
    EXPECT_NE(GxImageFrame::fromGraphic(graphic, GxRect::get(4.001, 4, 8, 8)), part);
}

// A 0 x 0 region stands for the whole image, and one that reaches too far is cut, here 24 + 16 =
// 40 down to 32. Searching with the raw rectangle would miss the stored, settled one and add a
// collection on each call. The count of 2 is one whole image and one clamped part.
TEST_F(GxImageFrameTest, ZeroSizedAndOversizedRegionsAreSettledBeforeTheLookup)
{
    auto completed = GxImageFrame::fromGraphic(graphic, GxRect::get(0, 0, 0, 0));
    EXPECT_EQ(completed->get_frame()->frame->toString(), "(x: 0 | y: 0 | w: 32 | h: 32)");
    EXPECT_EQ(GxImageFrame::fromGraphic(graphic, GxRect::get(0, 0, 0, 0)), completed);

    auto clamped = GxImageFrame::fromGraphic(graphic, GxRect::get(24, 24, 16, 16));
    EXPECT_EQ(clamped->get_frame()->frame->toString(), "(x: 24 | y: 24 | w: 8 | h: 8)");
    EXPECT_EQ(GxImageFrame::fromGraphic(graphic, GxRect::get(24, 24, 16, 16)), clamped);
    EXPECT_EQ(imageCollections(), 2u) << "repeated requests do not grow the registry";
}

// Empty frames are matched by size alone, so the position (100, 100) makes no difference. The kind
// must be checked as well: an empty frame would otherwise answer a search for a 0 x 0 rectangle,
// and the whole image a search for an empty 32 x 32.
TEST_F(GxImageFrameTest, EmptyAndPlainFramesNeverMatchEachOther)
{
    auto empty = GxImageFrame::fromEmptyFrame(graphic, GxRect::weak(0, 0, 40, 20));
    EXPECT_EQ(GxImageFrame::fromEmptyFrame(graphic, GxRect::weak(100, 100, 40, 20)), empty);
    EXPECT_EQ(GxImageFrame::findFrame(graphic, GxRect::weak(0, 0, 0, 0)), nullptr);
    auto whole = GxImageFrame::fromGraphic(graphic);
    EXPECT_EQ(GxImageFrame::findEmptyFrame(graphic, GxRect(0, 0, 32, 32)), nullptr);
    EXPECT_EQ(GxImageFrame::findFrame(graphic, GxRect::weak(0, 0, 32, 32)), whole);
    EXPECT_EQ(GxImageFrame::fromEmptyFrame(nullptr, nullptr), nullptr);
    EXPECT_EQ(GxImageFrame::fromGraphic(nullptr), nullptr);
}

// The new frame starts from the stored rectangle alone, so its source size is 10 x 20 as stored
// and not the 24 x 12 of the original. Angle, flip, offset and name are not carried over.
TEST_F(GxImageFrameTest, FromFrameTakesOnlyTheRectangleOfATurnedFrame)
{
    GxFrame turned(graphic, GxFrameRotation::ROTATION_MINUS_90, true, false);
    turned.set_frame(GxRect::get(2, 3, 10, 20));
    turned.sourceSize->set(24, 12);
    turned.offset->set(1, 1);
    turned.name = "turned";
    auto image = GxImageFrame::fromFrame(turned);
    auto frame = image->get_frame();
    EXPECT_EQ(frame->frame->toString(), "(x: 2 | y: 3 | w: 10 | h: 20)");
    EXPECT_EQ(frame->angle, GxFrameRotation::ROTATION_0);
    EXPECT_FALSE(frame->flipX);
    EXPECT_EQ(frame->name, std::nullopt);
    EXPECT_EQ(frame->sourceSize->toString(), "(x: 10 | y: 20)");
    EXPECT_EQ(frame->offset->toString(), "(x: 0 | y: 0)");
}

TEST_F(GxImageFrameTest, AddBorderShrinksTheFrameAndIsShared)
{
    auto whole = GxImageFrame::fromGraphic(graphic);
    // A zero border changes nothing, so the collection itself is returned instead of a duplicate.
    EXPECT_EQ(whole->addBorder(GxPoint::weak(0, 0)), whole);
    // static_pointer_cast does no check at run time; it relies on addBorder returning a
    // GxImageFrame here. The border comes off both sides: 32 - 2 * 2 = 28.
    auto bordered = std::static_pointer_cast<GxImageFrame>(whole->addBorder(GxPoint::weak(2, 2)));
    ASSERT_NE(bordered, whole);
    EXPECT_EQ(bordered->get_frame()->sourceSize->toString(), "(x: 28 | y: 28)");
    EXPECT_EQ(bordered->get_frame()->frame->toString(), "(x: 2 | y: 2 | w: 28 | h: 28)");
    EXPECT_EQ(bordered->border->toString(), "(x: 2 | y: 2)");
    EXPECT_EQ(whole->addBorder(GxPoint::weak(2, 2)), bordered) << "looked up by the reduced rectangle";
    EXPECT_EQ(whole->get_frame()->frame->width, 32) << "the source collection is unchanged";
}

TEST_F(GxImageFrameTest, SpacesAndBordersMakeACachedBorderedCopy)
{
    auto source = GxGraphic::createGraphic(gradient(30, 20), std::string("panel"));
    GxPoint border(1, 1);
    auto image = GxImageFrame::fromBitmapAddSpacesAndBorders(source, border);
    // The cache key joins the source key and the border, which is how a repeated call finds the
    // finished copy.
    auto copy = GxG::bitmap->get("panel_Border:1_1");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->width, 32);
    EXPECT_EQ(copy->height, 22);
    EXPECT_EQ(image->get_parent(), copy);
    // The frame leaves the border out: the copy is 30 + 2 by 20 + 2, and the original pixels start
    // at (1, 1).
    EXPECT_EQ(image->get_frame()->frame->toString(), "(x: 1 | y: 1 | w: 30 | h: 20)");
    // The border repeats the edge pixels, corners included.
    EXPECT_EQ(copy->bitmap->getPixel32(0, 5), coded(0, 4));
    // Pixel (31, 21) is the copy's bottom-right corner and repeats the source's last pixel (29,
    // 19).
    EXPECT_EQ(copy->bitmap->getPixel32(31, 21), coded(29, 19));
    EXPECT_EQ(GxImageFrame::fromBitmapAddSpacesAndBorders(source, border), image);
    EXPECT_EQ(GxImageFrame::fromBitmapAddSpacesAndBorders("missing.png", border), nullptr);
}

// Without a key both sources would produce the same cache key, and the second would get the first
// one's pixels. The first copy takes the plain "null" form, and the second must get a longer,
// distinct key. Equal sizes are used so that size cannot tell the two apart.
TEST_F(GxImageFrameTest, ImagesWithoutKeysNeverShareABorderedCopy)
{
    auto first = GxGraphic::createGraphic(gradient(30, 20), std::string("first"));
    auto second = GxGraphic::createGraphic(gradient(30, 20), std::string("second"));
    first->key.reset();
    second->key.reset();
    GxPoint border(1, 1);
    auto a = GxImageFrame::fromBitmapAddSpacesAndBorders(first, border);
    auto b = GxImageFrame::fromBitmapAddSpacesAndBorders(second, border);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(a->get_parent(), b->get_parent());
    EXPECT_EQ(a->get_parent()->key, std::optional<std::string>("null_Border:1_1"));
    ASSERT_TRUE(b->get_parent()->key.has_value());
    EXPECT_TRUE(b->get_parent()->key->starts_with("null_Border:1_1"));
    EXPECT_NE(b->get_parent()->key, a->get_parent()->key);
    EXPECT_EQ(a->get_frame()->frame->toString(), "(x: 1 | y: 1 | w: 30 | h: 20)");
}
} // namespace
