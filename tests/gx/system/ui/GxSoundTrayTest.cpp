/*
 * Checks the volume tray: how many bars it lights, how it slides out over time, what it saves and
 * how its beep is kept. The fixture gives each test its own data folder, a bound save slot, a new
 * sound front end and a mixer the test renders by hand. Tests set the volume on GxG::sound, call
 * show(), step update() in milliseconds and read the slot back as a raw file.
 */
#include "gx/system/ui/GxSoundTray.h"

#include "gx/GxG.h"
#include "gx/system/frontEnds/SoundFrontEnd.h"
#include "gx/util/GxSave.h"

#include "kit/Assets.h"
#include "kit/Bitmap.h"
#include "kit/DefaultAssetLibrary.h"
#include "kit/Lib.h"
#include "kit/audio/SoundMixer.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace
{
// Exposes the bars for inspection.
class InspectedTray : public GxSoundTray
{
public:
    [[nodiscard]] double barAlpha(std::size_t i) const { return _bars[i]->get_alpha(); }
    [[nodiscard]] double timer() const { return _timer; }
};

class GxSoundTrayFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home = scratch.path() / "home";
        ::setenv("XDG_DATA_HOME", home.c_str(), 1);
        // The third argument is also the folder name in readSlot(), so the two must change
        // together.
        kit::Lib::setPackage("The Makers", "Marrowick", "org.makers.marrowick.tray", "1.0.5");
        GxG::initStatics();
        GxG::height = 1080;
        ASSERT_TRUE(GxG::save->bind("gx"));
        GxG::sound = std::make_shared<SoundFrontEnd>();
        kit::SoundMixer::useManualClock();
        kit::Assets::reset();
        ::testing::internal::CaptureStdout(); // the catalogue finds no manifest here and says so
        kit::Assets::registerLibrary("default", std::make_shared<kit::DefaultAssetLibrary>((home / "none").string()));
        (void)::testing::internal::GetCapturedStdout();
    }
    void TearDown() override
    {
        // The front end is let go first, while the assets and the mixer are still up.
        GxG::sound = nullptr;
        kit::Assets::reset();
        kit::SoundMixer::shutdown();
    }

    std::string readSlot()
    {
        // A slot not yet written leaves the stream unopened and gives an empty string, which is
        // how a test sees that nothing has been saved.
        std::ifstream in(home / "org.makers.marrowick.tray" / "gx.sol", std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

    const support::TempFolder scratch{"gx-tray-"};
    fs::path home; // made by the store when it first writes
};
} // namespace

TEST_F(GxSoundTrayFixture, LightsOneBarPerTenthRoundingHalvesUp)
{
    InspectedTray tray;
    // The count is ten times the volume, rounded: 0.05 gives 0.5 and lights one bar, 0.04 gives
    // 0.4 and lights none. Muting wins over the volume.
    const struct
    {
        double volume;
        bool muted;
        int lit;
    } CASES[] = {{1, false, 10}, {0.5, false, 5}, {0.05, false, 1}, {0.04, false, 0}, {1, true, 0}};
    for (const auto& c : CASES)
    {
        GxG::sound->set_volume(c.volume);
        GxG::sound->muted = c.muted;
        tray.show(true);
        for (std::size_t i = 0; i < 10; ++i)
            EXPECT_DOUBLE_EQ(tray.barAlpha(i), static_cast<int>(i) < c.lit ? 1.0 : 0.5)
                << "volume " << c.volume << " bar " << i;
    }
}

TEST_F(GxSoundTrayFixture, SlidesOutAfterASecondAndSavesVolumeAndMute)
{
    InspectedTray tray;
    // The box and the "VOLUME" field reach y = 46 in the tray, scaled twice.
    EXPECT_DOUBLE_EQ(tray.get_y(), -92);
    EXPECT_FALSE(tray.get_visible());

    GxG::sound->set_volume(0.5);
    tray.show(true);
    EXPECT_TRUE(tray.active);
    EXPECT_DOUBLE_EQ(tray.get_y(), 0);
    tray.update(600);
    tray.update(400);
    EXPECT_DOUBLE_EQ(tray.get_y(), 0) << "still counting down";
    tray.update(10);
    // Twice the game's height per second.
    EXPECT_DOUBLE_EQ(tray.get_y(), -21.6);
    tray.show(true);
    EXPECT_DOUBLE_EQ(tray.get_y(), 0);
    EXPECT_DOUBLE_EQ(tray.timer(), 1);

    // This uses up the second without moving the tray. At 21.6 per 10 ms, four steps reach -86.4
    // and the fifth passes -92, where the tray hides and saves.
    tray.update(1000);
    for (int i = 0; i < 4; ++i)
        tray.update(10);
    EXPECT_TRUE(tray.active);
    EXPECT_EQ(readSlot(), "");
    tray.update(10);
    EXPECT_FALSE(tray.active);
    EXPECT_FALSE(tray.get_visible());
    EXPECT_EQ(readSlot(), "oy4:mutefy6:volumed0.5g") << "mute first, then volume, in one flush";
}

TEST_F(GxSoundTrayFixture, TheBeepDoesNotGrowTheSoundList)
{
    GxSoundTray tray;
    for (int press = 0; press < 5; ++press)
    {
        tray.show();
        kit::SoundMixer::pumpEvents();
        kit::SoundMixer::instance().render(nullptr, 4096); // longer than the beep
        kit::SoundMixer::pumpEvents();
    }
    // A new entry for each press would give 5 here.
    EXPECT_EQ(GxG::sound->list->length, 1);
}
