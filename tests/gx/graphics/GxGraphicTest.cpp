/*
 * Exercises how graphics are created, keyed, cached, counted and destroyed, and how the frame
 * collections hanging on them follow along. Graphics come from the GxGraphic factories or from
 * GxG::bitmap, and unless told otherwise they end up in that one shared cache, where the key
 * decides whether a request finds an existing graphic or makes a new one. The cache lives through
 * a whole test, so an earlier request can change the key or the object that a later one gets.
 */
#include "gx/graphics/GxGraphic.h"

#include "gx/graphics/GraphicsFixture.h"
#include "gx/graphics/GxImageSource.h"
#include "gx/graphics/frames/GxFrame.h"
#include "gx/graphics/frames/GxImageFrame.h"
#include "gx/graphics/frames/GxTileFrames.h"
#include "gx/math/GxPoint.h"
#include "gx/math/GxRect.h"

#include "kit/BuiltInAssets.h"
#include "kit/Tilesheet.h"

#include "core/ClassRegistry.h"

namespace
{
class GxGraphicTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first: it creates the library that the next line fills.
        GraphicsTest::SetUp();
        library->bitmaps["hero.png"] = gradient(8, 4);
    }
};

TEST_F(GxGraphicTest, AnAssetLoadsOnceUnlessAUniqueCopyIsAsked)
{
    auto first = GxGraphic::fromAssetKey("hero.png");
    auto again = GxGraphic::fromAssetKey("hero.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(again, first);
    EXPECT_EQ(first->key, std::optional<std::string>("hero.png"));
    EXPECT_EQ(first->assetsKey, std::optional<std::string>("hero.png"));
    EXPECT_EQ(first->width, 8);

    // Emptying the cache frees the plain key. With "hero.png" still taken, the first unique copy
    // would already be called "hero.png1".
    GxG::bitmap->reset();
    auto uniqueOne = GxGraphic::fromAssetKey("hero.png", true);
    auto uniqueTwo = GxGraphic::fromAssetKey("hero.png", true);
    ASSERT_NE(uniqueOne, uniqueTwo);
    EXPECT_EQ(uniqueOne->key, std::optional<std::string>("hero.png"));
    EXPECT_EQ(uniqueTwo->key, std::optional<std::string>("hero.png1"));
    EXPECT_NE(uniqueOne->bitmap, uniqueTwo->bitmap);
    EXPECT_TRUE(uniqueTwo->unique);
}

TEST_F(GxGraphicTest, AMissingAssetGivesNullAndCachesNothing)
{
    EXPECT_EQ(GxGraphic::fromAssetKey("nope.png"), nullptr);
    EXPECT_EQ(GxGraphic::fromAssetKey("nope.png", false, std::nullopt, false), nullptr);
    EXPECT_EQ(GxG::bitmap->numGraphics(), 0u);
}

TEST_F(GxGraphicTest, AnUncachedGraphicHasNoKeyAndSurvivesAUseCountOfZero)
{
    // The last argument turns caching off, and the requested key is then dropped, since a key
    // names a place in the cache.
    auto graphic = GxGraphic::fromAssetKey("hero.png", false, std::string("ignored"), false);
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(graphic->key, std::nullopt);
    EXPECT_FALSE(GxG::bitmap->checkCache("hero.png"));
    // For a cached graphic this count would mean removal and destruction; outside the cache the
    // holder of the pointer decides.
    graphic->set_useCount(0);
    EXPECT_FALSE(graphic->isDestroyed());
    EXPECT_FALSE(graphic->bitmap->isDisposed());
}

TEST_F(GxGraphicTest, ARectangleIsCachedUnderItsSizeAndSignedColour)
{
    auto white = GxGraphic::fromRectangle(10, 10, 0xFFFFFFFF);
    // The key is the width, an x, the height, a colon and the colour read as a signed 32-bit
    // number: 0xFFFFFFFF becomes -1 and, below, 0x80000000 becomes -2147483648.
    EXPECT_EQ(white->key, std::optional<std::string>("10x10:-1"));
    EXPECT_EQ(GxGraphic::fromRectangle(10, 10, 0xFFFFFFFF), white);
    EXPECT_EQ(white->bitmap->getPixel32(9, 9), 0xFFFFFFFFu);
    EXPECT_EQ(GxGraphic::fromRectangle(3, 2, 0x80000000u)->key, std::optional<std::string>("3x2:-2147483648"));
}

TEST_F(GxGraphicTest, FromGraphicIsTheSameGraphicOrAUniqueCopyWithItsReloadSource)
{
    auto source = GxGraphic::fromAssetKey("hero.png");
    EXPECT_EQ(GxGraphic::fromGraphic(source), source);
    auto copy = GxGraphic::fromGraphic(source, true);
    ASSERT_NE(copy, source);
    EXPECT_TRUE(copy->unique);
    EXPECT_NE(copy->bitmap, source->bitmap);
    EXPECT_EQ(copy->bitmap->getPixel32(3, 2), source->bitmap->getPixel32(3, 2));
    // The copy keeps the asset id beside its own key, so it can be reloaded although "hero.png1"
    // names no asset.
    EXPECT_EQ(copy->assetsKey, std::optional<std::string>("hero.png"));
    EXPECT_EQ(copy->key, std::optional<std::string>("hero.png1"));
}

TEST_F(GxGraphicTest, AFrameWithoutANameIsKeyedByItsRectangle)
{
    auto parent = GxGraphic::createGraphic(gradient(32, 32), std::string("img"));
    GxFrame frame(parent, 0, 0, 16, 16);
    auto graphic = GxGraphic::fromFrame(frame);
    // The key is the parent's key, a colon and the frame's name, or its rectangle when it has no
    // name.
    EXPECT_EQ(graphic->key, std::optional<std::string>("img:(x: 0 | y: 0 | w: 16 | h: 16)"));
    EXPECT_EQ(graphic->width, 16);
    EXPECT_EQ(graphic->bitmap->getPixel32(5, 6), coded(5, 6));
    EXPECT_EQ(GxGraphic::fromFrame(frame), graphic);

    frame.name = "head";
    EXPECT_EQ(GxGraphic::fromFrame(frame)->key, std::optional<std::string>("img:head"));
}

TEST_F(GxGraphicTest, FramesOfKeylessGraphicsNeverShareAGraphic)
{
    auto red = GxGraphic::createGraphic(std::make_shared<kit::BitmapData>(4, 4, true, 0xFFFF0000u), std::nullopt, false,
                                        false);
    auto blue = GxGraphic::createGraphic(std::make_shared<kit::BitmapData>(4, 4, true, 0xFF0000FFu), std::nullopt,
                                         false, false);
    GxFrame redFrame(red, 0, 0, 4, 4);
    GxFrame blueFrame(blue, 0, 0, 4, 4);
    redFrame.name = blueFrame.name = "tile";
    auto fromRed = GxGraphic::fromFrame(redFrame);
    auto fromBlue = GxGraphic::fromFrame(blueFrame);
    // A missing parent key is written as "null", so both frames ask for the key "null:tile". The
    // key alone therefore cannot tell whether a cached graphic fits, and the blue pixel below
    // shows that the second call cut its own bitmap.
    EXPECT_EQ(fromRed->key, std::optional<std::string>("null:tile"));
    ASSERT_NE(fromBlue, fromRed);
    EXPECT_EQ(fromBlue->bitmap->getPixel32(0, 0), 0xFF0000FFu);
}

TEST_F(GxGraphicTest, AUseCountOfZeroRemovesAndDestroysUnlessPersistent)
{
    auto graphic = cachedGraphic("a", 4, 4);
    graphic->set_useCount(1);
    graphic->set_useCount(0);
    EXPECT_TRUE(graphic->isDestroyed());
    EXPECT_FALSE(GxG::bitmap->checkCache("a"));
    EXPECT_EQ(graphic->key, std::nullopt);
    EXPECT_TRUE(graphic->bitmap->isDisposed()) << "bitmap still names the disposed bitmap";

    auto kept = cachedGraphic("b", 4, 4);
    kept->persist = true;
    kept->set_useCount(0);
    EXPECT_EQ(kept->get_useCount(), 0);
    EXPECT_TRUE(GxG::bitmap->checkCache("b"));
}

TEST_F(GxGraphicTest, TurningDestroyOnNoUseOnFreesAnUnusedGraphic)
{
    auto graphic = cachedGraphic("a", 4, 4);
    graphic->set_destroyOnNoUse(false);
    graphic->set_useCount(0);
    EXPECT_TRUE(GxG::bitmap->checkCache("a"));
    // Switching the flag on checks the count again. The count is already 0, so without that check
    // the graphic would stay in the cache.
    graphic->set_destroyOnNoUse(true);
    EXPECT_FALSE(GxG::bitmap->checkCache("a"));
    EXPECT_TRUE(graphic->isDestroyed());
}

TEST_F(GxGraphicTest, TheUseCountRuleRemovesOnlyThatVeryGraphic)
{
    auto old = cachedGraphic("k", 4, 4);
    // Built with the constructor, this graphic is not in the cache until addGraphic puts it there,
    // in place of the old holder of "k".
    auto newer = std::make_shared<GxGraphic>(std::string("k"), std::make_shared<kit::BitmapData>(4, 4));
    GxG::bitmap->addGraphic(newer);
    // The old graphic was made with the key "k" too. Removal by key alone would throw out the
    // newer one, so the rule has to compare the objects.
    old->set_useCount(0);
    EXPECT_EQ(GxG::bitmap->get("k"), newer);
    EXPECT_FALSE(newer->isDestroyed());
}

TEST_F(GxGraphicTest, ABitmapSharedByTwoGraphicsLivesUntilTheLastIsDestroyed)
{
    auto first = GxGraphic::fromBitmapData(gradient(4, 4), false, std::string("first"));
    auto second = GxG::bitmap->add(first->bitmap, false, std::string("second"));
    ASSERT_NE(second, first);
    ASSERT_EQ(second->bitmap, first->bitmap);
    // Each removal destroys one graphic, but the pixels must stay while another graphic uses them:
    // alive after "first" goes, disposed after "second".
    GxG::bitmap->removeByKey("first");
    EXPECT_FALSE(second->bitmap->isDisposed());
    EXPECT_EQ(second->bitmap->getPixel32(1, 2), coded(1, 2));
    GxG::bitmap->removeByKey("second");
    EXPECT_TRUE(second->bitmap->isDisposed());
}

TEST_F(GxGraphicTest, OnContextDoesNothingToANeverDumpedGraphic)
{
    auto graphic = GxGraphic::fromAssetKey("hero.png");
    auto bitmap = graphic->bitmap;
    graphic->onContext();
    EXPECT_EQ(graphic->bitmap, bitmap);
    graphic->dump();
    EXPECT_TRUE(graphic->isDumped);
    graphic->onContext();
    EXPECT_TRUE(graphic->isDumped);
    EXPECT_NE(graphic->bitmap, bitmap) << "reloaded from the asset";
}

TEST_F(GxGraphicTest, OnlyAGraphicWithAReloadSourceCanBeDumped)
{
    // Made from a bare bitmap, this graphic has neither an asset id nor an image class, so dumped
    // pixels could not be brought back.
    auto plain = cachedGraphic("plain", 4, 4);
    EXPECT_FALSE(plain->get_canBeDumped());
    plain->dump();
    EXPECT_FALSE(plain->isDumped);
}

TEST_F(GxGraphicTest, TheTilesheetIsBuiltOnceAndFollowsANewBitmap)
{
    auto graphic = cachedGraphic("a", 4, 4);
    auto sheet = graphic->get_tilesheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(graphic->get_tilesheet(), sheet);
    graphic->set_bitmap(nullptr);
    EXPECT_EQ(graphic->get_tilesheet(), sheet) << "a null bitmap changes nothing";
    // A real replacement makes the old sheet stale, since that one was built on the old bitmap.
    // The next request builds another, and the stored width changes from 4 to 8.
    graphic->set_bitmap(std::make_shared<kit::BitmapData>(8, 2));
    EXPECT_NE(graphic->get_tilesheet(), sheet);
    EXPECT_EQ(graphic->get_tilesheet()->get_bitmapData(), graphic->bitmap);
    EXPECT_EQ(graphic->width, 8);
}

TEST_F(GxGraphicTest, FramesFollowABitmapThatGrew)
{
    auto graphic = cachedGraphic("atlas", 100, 50);
    auto image = GxImageFrame::fromGraphic(graphic, GxRect::get(10, 20, 30, 10));
    graphic->set_bitmap(std::make_shared<kit::BitmapData>(200, 100));
    auto frame = image->get_frame();
    // The uv values are fractions of the new bitmap: x is 10 / 200 = 0.05. The height field holds
    // the lower edge, (20 + 10) / 100 = 0.3, not the extent of 0.1.
    EXPECT_DOUBLE_EQ(frame->uv->x, 0.05);
    EXPECT_DOUBLE_EQ(frame->uv->height, 0.3);
}

TEST_F(GxGraphicTest, DestroyDestroysEveryRegisteredCollectionOnce)
{
    auto graphic = cachedGraphic("strip", 64, 16);
    auto whole = graphic->get_imageFrame();
    auto tiles = GxTileFrames::fromGraphic(graphic, GxPoint::get(16, 16));
    auto firstTile = tiles->frames.front();
    // This collection is made from the tiles' frames, so destroy may reach the same frame by two
    // ways and must cope with one already gone.
    auto row = GxTileFrames::fromFrames(tiles->frames);
    graphic->destroy();
    EXPECT_TRUE(whole->isDestroyed());
    EXPECT_TRUE(tiles->isDestroyed());
    EXPECT_TRUE(row->isDestroyed());
    EXPECT_EQ(firstTile->frame, nullptr) << "the tiles' own frames are destroyed";
    EXPECT_TRUE(graphic->frameCollections.empty());
}

TEST_F(GxGraphicTest, ADestroyedCollectionLeavesItsGraphicsRegistry)
{
    auto graphic = cachedGraphic("strip", 64, 16);
    auto tiles = GxTileFrames::fromGraphic(graphic, GxPoint::get(16, 16));
    // If the destroyed collection stayed registered, the next request for 16 x 16 tiles would find
    // it and return it dead.
    tiles->destroy();
    EXPECT_TRUE(graphic->getFramesCollections(GxFrameCollectionType::TILES).empty());
    auto again = GxTileFrames::fromGraphic(graphic, GxPoint::get(16, 16));
    EXPECT_NE(again, tiles);
    EXPECT_EQ(again->get_numFrames(), 4);
}

TEST_F(GxGraphicTest, AnEmptyFrameHasTheSizeAndNoPixels)
{
    auto graphic = cachedGraphic("a", 4, 4);
    auto frame = graphic->getEmptyFrame(GxPoint::weak(12, 7));
    EXPECT_EQ(frame->type, GxFrameKind::EMPTY);
    EXPECT_EQ(frame->sourceSize->toString(), "(x: 12 | y: 7)");
    EXPECT_EQ(frame->frame->toString(), "(x: 0 | y: 0 | w: 0 | h: 0)");
}

TEST_F(GxGraphicTest, AnImageClassIsKeyedByItsNameAndReloadsFromItself)
{
    // A class counts as an image through its base, IMAGE_CLASS, and its factory supplies the
    // bitmap.
    const core::ClassInfo redSquare(
        "test.images.RedSquare", &GxImageSource::IMAGE_CLASS(),
        [] { return std::static_pointer_cast<void>(std::make_shared<kit::BitmapData>(4, 4, true, 0xFFFF0000u)); });
    auto graphic = GxG::bitmap->add(GxImageSource(redSquare));
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(graphic->key, std::optional<std::string>("test.images.RedSquare"));
    EXPECT_EQ(graphic->assetsClass, &redSquare);
    EXPECT_EQ(GxG::bitmap->add(GxImageSource(redSquare)), graphic);
    EXPECT_EQ(graphic->getBitmapFromSystem()->getPixel32(0, 0), 0xFFFF0000u);

    // The kit's built-in images take the same road.
    const core::ClassInfo* button = kit::BuiltInAssets::find("__ASSET__gx_images_ui_button_png");
    ASSERT_NE(button, nullptr);
    auto buttonGraphic = GxG::bitmap->add(GxImageSource(button));
    ASSERT_NE(buttonGraphic, nullptr);
    EXPECT_EQ(buttonGraphic->key, std::optional<std::string>("__ASSET__gx_images_ui_button_png"));
    EXPECT_GT(buttonGraphic->width, 0);

    const core::ClassInfo notAnImage("test.NotAnImage", nullptr, nullptr);
    EXPECT_EQ(GxG::bitmap->add(GxImageSource(notAnImage)), nullptr);
    // The cached graphic holds the address of redSquare, a local variable. The cache is emptied
    // here because TearDown runs after redSquare is gone.
    GxG::bitmap->reset();
}
} // namespace
