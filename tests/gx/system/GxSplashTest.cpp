/*
 * Runs the engine's splash on a bare offscreen setup and checks what creating it leaves behind: an
 * opaque black background and a single playing sound. The fixture fills the static managers, the
 * asset registry and the sound front end before the splash exists, and empties them again
 * afterwards so that later tests start without them. The sound is found by walking the front end's
 * own list, not by asking the splash.
 */
#include "gx/system/GxSplash.h"

#include "gx/GxG.h"
#include "gx/group/GxTypedGroup.h"
#include "gx/system/GxSound.h"
#include "gx/system/frontEnds/CameraFrontEnd.h"
#include "gx/system/frontEnds/SoundFrontEnd.h"
#include "gx/tweens/GxTween.h"
#include "gx/tweens/GxTweenManager.h"
#include "gx/util/GxTimer.h"
#include "gx/util/GxTimerManager.h"

#include "kit/Assets.h"
#include "kit/DefaultAssetLibrary.h"

#include "support/EngineSetup.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
class GxSplashTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        support::setUpEngine(640, 480);
        GxTimer::globalManager = std::make_shared<GxTimerManager>();
        GxTween::globalManager = std::make_shared<GxTweenManager>();
        kit::Assets::reset();
        ::testing::internal::CaptureStdout(); // no manifest here: only the built-in ids are known
        kit::Assets::registerLibrary("default", std::make_shared<kit::DefaultAssetLibrary>("no-such-manifest"));
        (void)::testing::internal::GetCapturedStdout();
        GxG::sound = std::make_shared<SoundFrontEnd>();
    }
    void TearDown() override
    {
        GxG::sound = nullptr;
        GxTween::globalManager = nullptr;
        GxTimer::globalManager = nullptr;
        kit::Assets::reset();
    }
};
} // namespace

TEST_F(GxSplashTest, CreatePlaysTheJingleAndDarkensTheScreen)
{
    auto splash = std::make_shared<GxSplash>();
    splash->create();
    EXPECT_EQ(GxG::cameras->get_bgColor(), 0xFF000000u);

    // One sound taken from the front end's list: the engine's jingle, 109,440 samples at 44.1 kHz.
    std::shared_ptr<GxSound> jingle;
    // Entries that are null or no longer exist are passed over, so only a live sound counts.
    for (const auto& member : GxG::sound->list->members)
        if (member && member->exists)
        {
            EXPECT_EQ(jingle, nullptr) << "a second sound";
            jingle = member;
        }
    ASSERT_NE(jingle, nullptr) << "the splash played no sound";
    // The length is in milliseconds: 109440 / 44.1 is about 2481.6, and the tolerance of 1 lets it
    // be a whole number.
    EXPECT_NEAR(jingle->get_length(), 109440 / 44.1, 1);
    EXPECT_TRUE(jingle->get_playing());
    splash->destroy();
}
