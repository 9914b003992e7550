/*
 * Checks the cache of graphics behind GxG::bitmap: how keys are made, which sources can be added
 * and when an entry goes away. The tests work on that shared cache and inspect both the key lookup
 * and the graphic, since removal also destroys the graphic. A use count, a persist flag and a
 * destroy-on-no-use flag decide what the partial clean-ups take, while reset takes everything.
 */
#include "gx/system/frontEnds/BitmapFrontEnd.h"

#include "gx/graphics/GraphicsFixture.h"
#include "gx/graphics/frames/GxFrame.h"
#include "gx/math/GxPoint.h"
#include "gx/math/GxRect.h"

namespace
{
using BitmapFrontEndTest = GraphicsTest;

// A free base key is returned as it is, without using a number. Once taken, the shared counter
// supplies the suffix, so "pixels1" is followed by "text2" and, after the reset, by "pixels3".
TEST_F(BitmapFrontEndTest, UniqueKeysShareOneCounterThatNeverGoesBack)
{
    BitmapFrontEnd& cache = *GxG::bitmap;
    EXPECT_EQ(cache.getUniqueKey(), "pixels");
    cachedGraphic("pixels", 1, 1);
    cachedGraphic("text", 1, 1);
    EXPECT_EQ(cache.getUniqueKey(), "pixels1");
    EXPECT_EQ(cache.getUniqueKey("text"), "text2");
    cache.reset();
    cachedGraphic("pixels", 1, 1);
    EXPECT_EQ(cache.getUniqueKey(), "pixels3") << "reset does not lower the counter";
}

TEST_F(BitmapFrontEndTest, GenerateKeyPrefersTheUserKeyAndMakesItUniqueOnRequest)
{
    BitmapFrontEnd& cache = *GxG::bitmap;
    const struct
    {
        std::optional<std::string> system, user;
        bool unique;
        const char* expected;
    } CASES[] = {
        {"a", "b", false, "b"},
        {"a", std::nullopt, false, "a"},
        {"a", std::nullopt, true, "a"},
        {std::nullopt, std::nullopt, false, "pixels"},
    };
    // Nothing is cached yet, so asking for a unique key still gives plain "a". It becomes "a1"
    // only after "a" is taken below.
    for (const auto& c : CASES)
        EXPECT_EQ(cache.generateKey(c.system, c.user, c.unique), c.expected) << c.expected;
    cachedGraphic("a", 1, 1);
    EXPECT_EQ(cache.generateKey(std::string("a"), std::nullopt, true), "a1");
    EXPECT_EQ(cache.generateKey(std::string("a"), std::nullopt, false), "a");
}

TEST_F(BitmapFrontEndTest, KeysWithSpacesAndBordersListTheGivenPartsInOrder)
{
    // The mixed values show the number format: whole numbers are written without decimals and 0.5
    // keeps its fraction.
    GxPoint size(16, 16), spacing(2, 0.5), border(1, 1);
    GxRect region(0, 0, 64, 32);
    // The region comes last in the arguments but first in the key. Parts given as null leave no
    // trace in it.
    EXPECT_EQ(BitmapFrontEnd::getKeyWithSpacesAndBorders("img", &size, nullptr, nullptr, &region),
              "img_Region:0_0_64_32_FrameSize:16_16");
    EXPECT_EQ(BitmapFrontEnd::getKeyWithSpacesAndBorders("key", nullptr, nullptr, &border), "key_Border:1_1");
    EXPECT_EQ(BitmapFrontEnd::getKeyWithSpacesAndBorders("key"), "key");
    EXPECT_EQ(BitmapFrontEnd::getKeyWithSpacesAndBorders("k", &size, &spacing, &border, &region),
              "k_Region:0_0_64_32_FrameSize:16_16_Spaces:2_0.5_Border:1_1");
}

TEST_F(BitmapFrontEndTest, TheThreeRemovalRulesAndResetDifferOnPurpose)
{
    const struct
    {
        std::int32_t useCount;
        bool persist, destroyOnNoUse;
        // None of the three takes a persistent graphic. removeIfNoUse needs a count of exactly 0
        // and ignores the destroy flag, so -1 stays. clearCache takes any count of 0 or less.
        // clearUnused takes the same counts but also needs the destroy flag.
        bool removedIfNoUse, removedByClearCache, removedByClearUnused;
    } CASES[] = {
        {-1, false, true, false, true, true},  {0, false, true, true, true, true},
        {0, true, true, false, false, false},  {0, false, false, true, true, false},
        {1, false, true, false, false, false}, {-1, false, false, false, true, false},
    };
    enum Rule
    {
        IF_NO_USE,
        CLEAR_CACHE,
        CLEAR_UNUSED,
        RESET
    };
    for (const auto& c : CASES)
    {
        for (Rule rule : {IF_NO_USE, CLEAR_CACHE, CLEAR_UNUSED, RESET})
        {
            // Every round uses the key "g" again, so a graphic that survived the previous rule
            // must be gone first.
            GxG::bitmap->reset();
            auto graphic = cachedGraphic("g", 2, 2);
            // Set up without letting the use-count rule fire on the way.
            graphic->persist = true;
            graphic->set_useCount(c.useCount);
            graphic->set_destroyOnNoUse(c.destroyOnNoUse);
            // Assigned last and directly to the field, so the real value takes effect without
            // starting a removal before the rule under test.
            graphic->persist = c.persist;
            switch (rule)
            {
            case IF_NO_USE:
                GxG::bitmap->removeIfNoUse(graphic);
                break;
            case CLEAR_CACHE:
                GxG::bitmap->clearCache();
                break;
            case CLEAR_UNUSED:
                GxG::bitmap->clearUnused();
                break;
            case RESET:
                GxG::bitmap->reset();
                break;
            }
            // Picks the table column for the rule. Reset has none because it removes every row,
            // persistent ones included.
            const bool expected = rule == IF_NO_USE      ? c.removedIfNoUse
                                  : rule == CLEAR_CACHE  ? c.removedByClearCache
                                  : rule == CLEAR_UNUSED ? c.removedByClearUnused
                                                         : true;
            EXPECT_EQ(!GxG::bitmap->checkCache("g"), expected)
                << "use " << c.useCount << " persist " << c.persist << " destroyOnNoUse " << c.destroyOnNoUse
                << " rule " << rule;
            // The local reference keeps the object readable after removal, so its destroyed state
            // can be checked against the cache.
            EXPECT_EQ(graphic->isDestroyed(), expected);
        }
    }
}

TEST_F(BitmapFrontEndTest, ABitmapAlreadyCachedGivesItsGraphicOrASecondOneSharingIt)
{
    auto bitmap = gradient(4, 4);
    auto first = GxG::bitmap->add(bitmap);
    EXPECT_EQ(first->key, std::optional<std::string>("pixels"));
    // Without a key, the cache finds the bitmap it already holds and returns that graphic instead
    // of making "pixels1".
    EXPECT_EQ(GxG::bitmap->add(bitmap), first);
    EXPECT_EQ(GxG::bitmap->findKeyForBitmap(bitmap.get()), std::optional<std::string>("pixels"));
    // An explicit new key asks for a separate entry. It gets its own graphic, but the pixels are
    // shared, so drawing on one shows in the other.
    auto second = GxG::bitmap->add(bitmap, false, std::string("other"));
    ASSERT_NE(second, first);
    EXPECT_EQ(second->bitmap, bitmap);
}

TEST_F(BitmapFrontEndTest, AddTakesEachKindOfSource)
{
    library->bitmaps["ui/button.png"] = gradient(6, 3);
    auto byId = GxG::bitmap->add("ui/button.png");
    ASSERT_NE(byId, nullptr);
    EXPECT_EQ(byId->key, std::optional<std::string>("ui/button.png"));
    EXPECT_EQ(GxG::bitmap->add(byId), byId);
    EXPECT_EQ(GxG::bitmap->add("missing.png"), nullptr);
    EXPECT_EQ(GxG::bitmap->add(nullptr), nullptr) << "no source reads as the missing id \"null\"";
    // The key is built from the size and the colour, with the colour written as a signed 32-bit
    // number: 0xFF000000 becomes -16777216.
    EXPECT_EQ(GxG::bitmap->create(2, 3, 0xFF000000u)->key, std::optional<std::string>("2x3:-16777216"));
}

TEST_F(BitmapFrontEndTest, RemoveTakesOnlyTheGraphicCachedUnderItsKey)
{
    auto old = cachedGraphic("k", 2, 2);
    auto newer = std::make_shared<GxGraphic>(std::string("k"), std::make_shared<kit::BitmapData>(2, 2));
    // Takes over the key "k" from the older graphic. Removing the old one compares the graphic and
    // not just its key, so the newer entry must survive.
    GxG::bitmap->addGraphic(newer);
    GxG::bitmap->remove(old);
    EXPECT_EQ(GxG::bitmap->get("k"), newer);
    GxG::bitmap->remove(newer);
    EXPECT_FALSE(GxG::bitmap->checkCache("k"));
    // An unknown key and a null graphic are both ignored; the test only requires that these calls
    // return.
    GxG::bitmap->removeByKey("not there");
    GxG::bitmap->remove(nullptr);
}

TEST_F(BitmapFrontEndTest, TheWhitePixelIsSharedPersistentAndRemadeAfterReset)
{
    auto white = GxG::bitmap->get_whitePixel();
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(GxG::bitmap->get_whitePixel(), white);
    auto graphic = white->get_parent();
    EXPECT_EQ(graphic->key, std::optional<std::string>("whitePixels"));
    EXPECT_TRUE(graphic->persist);
    EXPECT_EQ(graphic->bitmap->getPixel32(9, 9), 0xFFFFFFFFu);
    // The white pixel survives this because its graphic is persistent. The reset further down
    // ignores that flag and destroys it.
    GxG::bitmap->clearCache();
    EXPECT_EQ(GxG::bitmap->get("whitePixels"), graphic);

    GxG::bitmap->reset();
    EXPECT_TRUE(graphic->isDestroyed());
    auto remade = GxG::bitmap->get_whitePixel();
    // The old frame is still held here, so its address cannot be reused and differing pointers do
    // mean a new frame.
    ASSERT_NE(remade, white);
    EXPECT_FALSE(remade->get_parent()->isDestroyed());
}

TEST_F(BitmapFrontEndTest, AnAssetChangeReloadsEveryGraphicWithASource)
{
    library->bitmaps["a.png"] = std::make_shared<kit::BitmapData>(2, 2, true, 0xFF0000FFu);
    auto graphic = GxG::bitmap->add("a.png");
    // Another size and colour under the same id, so the checks can tell reloaded pixels from the
    // old ones. The graphic is updated in place, and references to it stay good.
    library->bitmaps["a.png"] = std::make_shared<kit::BitmapData>(3, 3, true, 0xFF00FF00u);
    GxG::bitmap->onAssetsReload();
    EXPECT_EQ(graphic->width, 3);
    EXPECT_EQ(graphic->bitmap->getPixel32(0, 0), 0xFF00FF00u);
}
} // namespace
