/*
 * Checks how an image source, which may be a bitmap, a class, an asset id, a graphic or nothing,
 * is turned into a cache key and into bitmap data, and how sounds and the virtual pad's atlas are
 * found by name. The fixture gives each test a fresh asset registry whose default library has no
 * manifest, so only built-in ids resolve and no asset files are needed. The last test reads the
 * embedded atlas text directly and needs no fixture.
 */
#include "gx/system/GxAssets.h"

#include "gx/GxG.h"
#include "gx/graphics/GxGraphic.h"
#include "gx/graphics/frames/GxAtlasFrames.h"
#include "gx/graphics/frames/GxFrame.h"
#include "gx/math/GxRect.h"
#include "gx/system/GraphicVirtualInput.h"
#include "gx/system/VirtualInputData.h"

#include "kit/Assets.h"
#include "kit/BitmapData.h"
#include "kit/BuiltInAssets.h"
#include "kit/DefaultAssetLibrary.h"
#include "kit/Sound.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// Resets the registry on both sides of a test, so that neither earlier libraries nor this one leak
// into other tests.
class GxAssetsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GxG::initStatics();
        kit::Assets::reset();
        ::testing::internal::CaptureStdout(); // no manifest here: only the built-in ids are known
        // Registration happens while stdout is captured, to keep its output out of the test log.
        // The capture has to be collected afterwards, because googletest allows only one stdout
        // capture at a time.
        kit::Assets::registerLibrary("default", std::make_shared<kit::DefaultAssetLibrary>("no-such-manifest"));
        (void)::testing::internal::GetCapturedStdout();
    }
    void TearDown() override { kit::Assets::reset(); }
};
} // namespace

TEST_F(GxAssetsFixture, KeysComeFromTheKeyTheClassOrTheId)
{
    const auto bitmap = std::make_shared<kit::BitmapData>(2, 2);
    const core::ClassInfo* pad = &GraphicVirtualInput::CLASS_INFO();
    const struct
    {
        const char* label;
        GxImageSource source;
        // An absent key and an empty one differ: an empty string is a key in its own right and
        // wins over the id, while nullopt lets the source decide.
        std::optional<std::string> key;
        std::optional<std::string> expected;
    } CASES[] = {
        {"given key wins", bitmap, "mine", "mine"},
        {"empty key counts", std::string("assets/a.png"), "", ""},
        {"bitmap without key", bitmap, std::nullopt, std::nullopt},
        {"class", pad, std::nullopt, "gx.system.GraphicVirtualInput"},
        {"id", std::string("assets/a.png"), std::nullopt, "assets/a.png"},
        {"a graphic", std::make_shared<GxGraphic>(std::nullopt, bitmap), std::nullopt, std::nullopt},
        {"nothing", GxImageSource(), std::nullopt, std::nullopt},
    };
    for (const auto& c : CASES)
        EXPECT_EQ(GxAssets::resolveKey(c.source, c.key), c.expected) << c.label;
}

TEST_F(GxAssetsFixture, BitmapsComeFromTheSourceOrNotAtAll)
{
    const auto bitmap = std::make_shared<kit::BitmapData>(2, 2);
    // A bitmap passes through as the same object, not as a copy, so changes made through either
    // pointer show in both.
    EXPECT_EQ(GxAssets::resolveBitmapData(bitmap), bitmap);

    const GxImageSource pad = &GraphicVirtualInput::CLASS_INFO();
    const auto first = GxAssets::resolveBitmapData(pad);
    // Stops the test here if there is no bitmap, as the size checks below dereference it.
    ASSERT_TRUE(first);
    EXPECT_NE(GxAssets::resolveBitmapData(pad), first) << "a class gives a new bitmap every time";
    EXPECT_EQ(first->get_width(), 399);
    EXPECT_EQ(first->get_height(), 183);

    // A built-in image id, asked with the platform's cache off.
    const auto logo = GxAssets::resolveBitmapData(std::string("gx/images/logo/default.png"));
    ASSERT_TRUE(logo);
    // A second request for the same id gives another bitmap, so the caller can change its own
    // without touching anyone else's.
    EXPECT_NE(GxAssets::getBitmapData("gx/images/logo/default.png"), logo);
    EXPECT_EQ(GxAssets::resolveBitmapData(std::string("assets/unknown.png")), nullptr);
    EXPECT_EQ(GxAssets::resolveBitmapData(GxImageSource()), nullptr);
    // A graphic yields no bitmap here even though it was made from one, just as it yields no key
    // in resolveKey.
    EXPECT_EQ(GxAssets::resolveBitmapData(std::make_shared<GxGraphic>(std::nullopt, bitmap)), nullptr);
    // A class whose instances are not bitmaps.
    EXPECT_EQ(GxAssets::getBitmapFromClass(kit::BuiltInAssets::soundClass()), nullptr);
}

TEST_F(GxAssetsFixture, SoundNamesGetTheOggExtensionEveryTime)
{
    EXPECT_TRUE(GxAssets::getSound("gx/sounds/beep"));
    ::testing::internal::CaptureStderr();
    // The extension is added even when the name already ends in it, so ids must be passed without
    // one. The message on stderr is checked for the doubled ending because it shows the id that
    // was really looked up.
    EXPECT_EQ(GxAssets::getSound("gx/sounds/beep.ogg"), nullptr);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("gx/sounds/beep.ogg.ogg"), std::string::npos) << err;
    EXPECT_EQ(GxAssets::FONT_DEFAULT, "Gx Pixel Small");
    EXPECT_EQ(GxAssets::FONT_DEBUGGER, "Gx Sans");
}

TEST_F(GxAssetsFixture, TheVirtualPadFramesComeFromTheEmbeddedAtlas)
{
    const auto frames = GxAssets::getVirtualInputFrames();
    ASSERT_TRUE(frames);
    EXPECT_EQ(frames->get_numFrames(), 11);
    // Comparing pointers shows that the second call reuses the first collection and does not parse
    // the atlas again.
    EXPECT_EQ(GxAssets::getVirtualInputFrames(), frames) << "the cached graphic already holds them";
    const struct
    {
        const char* name;
        double x, y, width, height;
    } FRAMES[] = {{"x", 266, 0, 132, 45}, {"y", 133, 138, 132, 45}, {"base", 266, 46, 84, 84}};
    for (const auto& f : FRAMES)
    {
        const auto frame = frames->getByName(f.name);
        ASSERT_TRUE(frame) << f.name;
        EXPECT_DOUBLE_EQ(frame->frame->x, f.x) << f.name;
        EXPECT_DOUBLE_EQ(frame->frame->y, f.y) << f.name;
        EXPECT_DOUBLE_EQ(frame->frame->width, f.width) << f.name;
        EXPECT_DOUBLE_EQ(frame->frame->height, f.height) << f.name;
    }
}

TEST(VirtualInputData, HoldsTheElevenAtlasLines)
{
    VirtualInputData data;
    // The length is in bytes and includes the line endings, so editing the atlas text, even only
    // its line breaks, changes this number.
    EXPECT_EQ(data.get_length(), 217u);
    const std::string text = data.toString();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 11);
    // A line is a frame name followed by x, y, width and height, and ends in a carriage return and
    // a newline. These are the same numbers that the parsed frames "x" and "y" must show, so a
    // parser has to cope with the carriage return.
    EXPECT_NE(text.find("x = 266 0 132 45\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("y = 133 138 132 45\r\n"), std::string::npos) << text;
}
