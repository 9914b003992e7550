/*
 * Checks the static Assets front against a small library that counts the objects it makes. The
 * count and pointer comparisons together show when a request is served from the cache and when it
 * reaches the library. Other tests cover requests that fail, which return nothing and print to
 * standard error, and ids that name a library before a colon. Assets holds its state statically,
 * so the fixture resets it around each test.
 */
#include "kit/Assets.h"

#include "kit/AssetLibrary.h"
#include "kit/BitmapData.h"
#include "kit/Event.h"
#include "kit/Sound.h"
#include "kit/audio/SoundSource.h"

#include "core/Error.h"

#include <gtest/gtest.h>

using kit::Assets;
using kit::AssetType;

namespace
{
// A library that knows one sound and one picture and counts what it makes.
class CountingLibrary : public kit::AssetLibrary
{
public:
    // An absent type matches any kind. "broken.png" is reported as existing, so a request for it
    // gets as far as getBitmapData() and fails there.
    bool exists(const std::string& id, std::optional<AssetType> type) override
    {
        if (id == "beep")
            return !type || type == AssetType::SOUND;
        if (id == "picture" || id == "broken.png")
            return !type || type == AssetType::IMAGE;
        return false;
    }
    std::shared_ptr<kit::Sound> getSound(const std::string&) override
    {
        ++made;
        auto sound = std::make_shared<kit::Sound>();
        sound->loadSource(kit::audio::SoundSource::fromSamples({0.5f}, 1, 44100));
        return sound;
    }
    std::shared_ptr<kit::BitmapData> getBitmapData(const std::string& id) override
    {
        // As the file loaders do, the fault names the file it was read from (here the id itself).
        if (id == "broken.png")
            throw core::Error("broken.png: cannot decode the image (bad header)");
        ++made;
        return std::make_shared<kit::BitmapData>(2, 3);
    }
    // The type is ignored, so a filtered listing still returns both ids.
    std::vector<std::string> list(std::optional<AssetType>) override { return {"beep", "picture"}; }

    // Raised only when an object is really built; the throwing path leaves it alone.
    int made = 0;
};

class AssetsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Assets::reset();
        library = std::make_shared<CountingLibrary>();
        Assets::registerLibrary("default", library);
    }
    void TearDown() override { Assets::reset(); }

    std::shared_ptr<CountingLibrary> library;
};
} // namespace

TEST_F(AssetsFixture, TheCacheHandsOutOneObjectUnlessAskedNotTo)
{
    const auto first = Assets::getSound("beep");
    ASSERT_TRUE(first);
    EXPECT_EQ(Assets::getSound("beep"), first);
    EXPECT_EQ(library->made, 1);
    // Passing false skips the cache in both directions: the cached sound is not returned, and the
    // new one is not stored.
    const auto fresh = Assets::getSound("beep", false);
    EXPECT_NE(fresh, first);
    EXPECT_EQ(Assets::getSound("beep"), first) << "a fresh object does not replace the cached one";
    const auto picture = Assets::getBitmapData("picture", false);
    EXPECT_NE(Assets::getBitmapData("picture", false), picture);
}

// Faults of the game's files are told on standard error, where faults go; standard output holds the traces.
TEST_F(AssetsFixture, MissingIdsAreToldOnStandardErrorAndGiveNothing)
{
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // The id exists, but only as a sound, so asking for it as an image counts as missing.
    EXPECT_EQ(Assets::getBitmapData("beep"), nullptr);
    EXPECT_EQ(Assets::getSound("missing"), nullptr);
    EXPECT_EQ(Assets::getText("missing"), std::nullopt);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_NE(err.find("kit: Assets: there is no IMAGE asset with the id \"beep\"\n"), std::string::npos) << err;
    EXPECT_NE(err.find("kit: Assets: there is no SOUND asset with the id \"missing\"\n"), std::string::npos) << err;
    // A failed request stops at the existence check and never asks the library to make anything.
    EXPECT_EQ(library->made, 0);
}

TEST_F(AssetsFixture, ALoadFaultIsToldOnStandardErrorNamingTheAssetOnce)
{
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Assets::getBitmapData("broken.png"), nullptr);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    // An exact match, since the fault already begins with the id and adding it again would name
    // the asset twice.
    EXPECT_EQ(err, "kit: Assets: broken.png: cannot decode the image (bad header)\n");
}

TEST_F(AssetsFixture, AChangeClearsTheCacheAndIsSentOn)
{
    // Holding on to the old sound keeps its address in use, so the later comparison cannot be
    // fooled by a new object placed there.
    const auto before = Assets::getSound("beep");
    int changes = 0;
    Assets::addEventListener(kit::Event::CHANGE, [&](kit::Event&) { ++changes; });
    // Raises the change by hand, as the library would; Assets must both empty its cache and pass
    // the event to its own listeners.
    library->eventCallback(*library, "change");
    EXPECT_EQ(changes, 1);
    EXPECT_NE(Assets::getSound("beep"), before);
}

TEST_F(AssetsFixture, ALibraryNameBeforeAColonPicksTheLibrary)
{
    auto other = std::make_shared<CountingLibrary>();
    Assets::registerLibrary("extra", other);
    EXPECT_TRUE(Assets::exists("extra:beep", AssetType::SOUND));
    ASSERT_TRUE(Assets::getSound("extra:beep"));
    EXPECT_EQ(other->made, 1);
    EXPECT_EQ(library->made, 0);
    // An unknown library name is part of the id.
    EXPECT_FALSE(Assets::exists("nowhere:beep"));
    // Ids of the default library are listed bare, while those of "extra" carry their prefix and so
    // can be passed back to Assets as they are.
    EXPECT_EQ(Assets::list(AssetType::SOUND),
              (std::vector<std::string>{"beep", "picture", "extra:beep", "extra:picture"}));
}
