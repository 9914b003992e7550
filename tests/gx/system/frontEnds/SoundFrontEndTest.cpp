/*
 * Tests the sound front end from its saved preferences to the recycling of its sounds. Each test
 * gets a storage folder of its own, writes or reads the raw text of the slot there, and builds the
 * front end with makeFrontEnd after the slot is in place, since preferences are read at
 * construction. Key releases come from a set the test fills before each update, and playback goes
 * through a FakeSound whose channels the test can end by hand. The front end sits in the static
 * GxG::sound and has to be cleared after each test.
 */
#include "gx/system/frontEnds/SoundFrontEnd.h"

#include "../FakeSound.h"

#include "gx/GxG.h"
#include "gx/system/GxSoundGroup.h"
#include "gx/util/GxSave.h"

#include "kit/AssetLibrary.h"
#include "kit/Assets.h"
#include "kit/Lib.h"

#include "core/Serializer.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace
{
// The engine's slot "gx" in a storage folder of the test's own.
class SoundFrontEndFixture : public ::testing::Test
{
protected:
    // The storage folder and package are set before the statics are made and the slot is bound, so
    // the store ends up under the scratch folder and not in the user's own data. The registered
    // library is empty, so no asset id resolves.
    void SetUp() override
    {
        home = scratch.path() / "home";
        ::setenv("XDG_DATA_HOME", home.c_str(), 1);
        kit::Lib::setPackage("The Makers", "Marrowick", "org.makers.marrowick.test", "1.0.5");
        GxG::initStatics();
        kit::Assets::reset();
        kit::Assets::registerLibrary("default", std::make_shared<kit::AssetLibrary>());
    }
    void TearDown() override
    {
        // The front end's key callback captures the fixture, so this reference must be dropped
        // before the fixture is gone.
        GxG::sound = nullptr;
        kit::Assets::reset();
    }

    void writeSlot(const std::string& text)
    {
        // The folder bears the package id given in SetUp; the two must match or the store will not
        // find the file.
        const fs::path folder = home / "org.makers.marrowick.test";
        fs::create_directories(folder);
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before the slot is bound. Binary mode keeps the bytes exact.
        std::ofstream(folder / "gx.sol", std::ios::binary) << text;
    }
    // Gives the raw text as saved, or an empty string when the file does not exist.
    std::string readSlot()
    {
        std::ifstream in(home / "org.makers.marrowick.test" / "gx.sol", std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    /// A front end over the slot "gx" as it is on disk now, with the volume keys driven by the test.
    std::shared_ptr<SoundFrontEnd> makeFrontEnd()
    {
        // Binding has to come before construction, because the constructor takes volume and mute
        // from the bound slot.
        EXPECT_TRUE(GxG::save->bind("gx"));
        GxG::sound = std::make_shared<SoundFrontEnd>();
        // Reads the set at the time of the call, so a test can change it between updates. Any one
        // of the asked keys is enough.
        GxG::sound->keysReleased = [this](const std::vector<std::int32_t>& keys)
        {
            for (int key : keys)
                if (released.count(key))
                    return true;
            return false;
        };
        return GxG::sound;
    }
    // Returns the fake as a kit::Sound pointer, the type that load and play take, so all sounds
    // share one list of channels.
    std::shared_ptr<kit::Sound> effect() { return platform; }

    const support::TempFolder scratch{"gx-sound-"};
    fs::path home;          // made by the store when it first writes
    std::set<int> released; // keys released in the coming update step
    std::shared_ptr<FakeSound> platform = std::make_shared<FakeSound>(100);
};
} // namespace

TEST_F(SoundFrontEndFixture, SavedPreferencesApplyAtStart)
{
    // Field by field: a missing or unreadable value leaves the default, volume 1 and not muted,
    // without spoiling the other field. A saved volume of 3 is limited to 1.
    const struct
    {
        const char* slot;
        double volume;
        bool muted;
    } CASES[] = {
        {"oy6:volumed0.5y4:mutetg", 0.5, true}, {"oy6:volumei3g", 1, false}, {"oy4:mutefg", 1, false}, {"", 1, false},
        {"oy6:volumey4:loudg", 1, false},
        // Read as a number and as a Boolean, whatever kind the slot holds them in.
        {"oy6:volumey4:0.25y4:mutei1g", 0.25, true},
        {"oy6:volumety4:mutey4:trueg", 1, true},
        {"oy6:volumefy4:mutezg", 0, false},
        {"oy6:volumeny4:muteng", 1, false},
        {"oy6:volumed0.3y4:mutey2:nog", 0.3, false},
    };
    for (const auto& c : CASES)
    {
        // The file is rewritten for each case and makeFrontEnd binds it anew, so nothing carries
        // over from the case before.
        writeSlot(c.slot);
        auto front = makeFrontEnd();
        EXPECT_DOUBLE_EQ(front->get_volume(), c.volume) << c.slot;
        EXPECT_EQ(front->muted, c.muted) << c.slot;
    }
    // No bound slot at all: the defaults stay.
    GxG::save->destroy();
    SoundFrontEnd unbound;
    EXPECT_DOUBLE_EQ(unbound.get_volume(), 1);
}

TEST_F(SoundFrontEndFixture, ASlotHoldingNoRecordStillSavesThePreferences)
{
    for (const char* slot : {"ai1h", "i7", "y5:hello"})
    {
        writeSlot(slot);
        auto front = makeFrontEnd();
        front->toggleMuted();
        // The old content is replaced by a record with both fields, although only the mute was
        // changed.
        EXPECT_EQ(readSlot(), "oy4:mutety6:volumed1g") << slot;
    }
}

TEST_F(SoundFrontEndFixture, VolumeKeysActWhenReleasedAndSaveAtOnce)
{
    auto front = makeFrontEnd();
    front->set_volume(0.5);
    released = {48};
    front->update(0.016);
    EXPECT_TRUE(front->muted);
    EXPECT_EQ(readSlot(), "oy4:mutety6:volumed0.5g") << "the change is saved without waiting for the tray";

    released = {187};
    // A volume key also ends the mute: one step of 0.1 takes 0.5 to 0.6 and muted turns false.
    front->update(0.016);
    EXPECT_FALSE(front->muted);
    EXPECT_DOUBLE_EQ(front->get_volume(), 0.6);
    released = {109};
    front->update(0.016);
    EXPECT_NEAR(front->get_volume(), 0.5, 1e-12);

    // A mute key and a volume key in the same step: only the mute toggles.
    released = {96, 107};
    front->update(0.016);
    EXPECT_TRUE(front->muted);
    EXPECT_NEAR(front->get_volume(), 0.5, 1e-12);
    released.clear();
    // With no key released the update changes nothing, so one release counts once.
    front->update(0.016);
    EXPECT_TRUE(front->muted);
}

TEST_F(SoundFrontEndFixture, TenthStepsAccumulateTheirError)
{
    auto front = makeFrontEnd();
    released = {189};
    for (int i = 0; i < 10; ++i)
        front->update(0.016);
    EXPECT_GT(front->get_volume(), 0);
    // 0.1 has no exact binary form, so ten steps down from 1 leave a tiny rest above zero. The
    // eleventh step would go below zero and is held at exactly 0.
    EXPECT_NEAR(front->get_volume(), 1.3877787807814457e-16, 1e-30);
    front->update(0.016);
    EXPECT_EQ(front->get_volume(), 0);

    released = {187};
    for (int i = 0; i < 10; ++i)
        front->update(0.016);
    // Going up, ten steps end just short of 1, and the eleventh is held at exactly 1.
    EXPECT_EQ(front->get_volume(), 0.9999999999999999);
    front->update(0.016);
    EXPECT_EQ(front->get_volume(), 1);
}

TEST_F(SoundFrontEndFixture, TheVolumeHandlerHearsTheEffectiveVolume)
{
    auto front = makeFrontEnd();
    front->set_volume(0.5);
    front->muted = true;
    std::vector<double> heard;
    front->volumeHandler = [&](double v)
    {
        heard.push_back(v);
        EXPECT_DOUBLE_EQ(front->get_volume(), 0.5) << "told before the new volume is stored";
    };
    // Changing the volume while muted lifts the mute, so the handler hears 0.5 + 0.1 = 0.6 and not
    // 0.
    front->changeVolume(0.1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_DOUBLE_EQ(heard[0], 0.6);
    EXPECT_FALSE(front->muted);

    // The first handler expects a stored volume of 0.5, which no longer holds, so it is replaced
    // before the next calls.
    front->volumeHandler = [&](double v) { heard.push_back(v); };
    front->toggleMuted();
    front->toggleMuted();
    // Muting reports 0 and unmuting the stored 0.6; the mute leaves the stored volume alone.
    EXPECT_EQ(heard, (std::vector<double>{0.6, 0, 0.6}));
}

TEST_F(SoundFrontEndFixture, LoadAndPlayRecycleTheSoundsThatNoLongerExist)
{
    auto front = makeFrontEnd();
    EXPECT_EQ(front->load(), nullptr);

    auto loaded = front->load(effect());
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->exists);
    EXPECT_FALSE(loaded->get_playing());
    EXPECT_EQ(loaded->get_group(), front->defaultSoundGroup.get());
    auto autoPlayed = front->load(effect(), 0.5, false, nullptr, false, true);
    EXPECT_TRUE(autoPlayed->get_playing());
    EXPECT_DOUBLE_EQ(autoPlayed->get_volume(), 0.5);

    // Two plays in one step use two sounds; the first one, ended, serves the next play.
    auto first = front->play(effect());
    auto second = front->play(effect());
    EXPECT_NE(first, second);
    // The four are loaded, autoPlayed, first and second.
    EXPECT_EQ(front->list->length, 4);
    // The last channel belongs to second, so the one before it is the channel of first. Ending it
    // frees first for the next play.
    platform->channels[platform->channels.size() - 2]->complete();
    EXPECT_FALSE(first->exists);
    EXPECT_EQ(front->play(effect()), first);
    EXPECT_EQ(front->list->length, 4);

    // A sound that ends without auto destroy still exists: the next load takes another.
    loaded->play();
    platform->last().complete();
    EXPECT_TRUE(loaded->exists);
    // All four sounds exist at this point, so the list has to grow to five.
    EXPECT_NE(front->load(effect()), loaded);
    EXPECT_EQ(front->list->length, 5);
}

TEST_F(SoundFrontEndFixture, PlayOfAnUnknownIdTakesNoSound)
{
    auto front = makeFrontEnd();
    ::testing::internal::CaptureStdout();
    auto nothing = front->play(std::string("assets/sounds/none.ogg"));
    (void)::testing::internal::GetCapturedStdout();
    // An unknown id still yields a sound object, so callers need no null check, but it is not
    // entered in the list.
    ASSERT_TRUE(nothing);
    EXPECT_FALSE(nothing->get_playing());
    EXPECT_EQ(front->list->length, 0);
    // load still gives an existing sound for every path, as the game relies on.
    auto loaded = front->load(std::string("assets/sounds/none.ogg"));
    EXPECT_TRUE(loaded->exists);
    EXPECT_FALSE(loaded->get_playing());
}

TEST_F(SoundFrontEndFixture, StateSwitchesKeepOnlyPersistentSounds)
{
    auto front = makeFrontEnd();
    auto music = front->load(effect());
    music->looped = true;
    music->persist = true;
    music->play();
    // Auto destroy is off here, so it is the switch, not the sound's end, that takes it out of
    // existence.
    auto effectSound = front->play(effect(), 1, false, nullptr, false);
    front->destroy();
    EXPECT_TRUE(music->get_playing());
    EXPECT_FALSE(effectSound->exists);
    auto reused = front->play(effect());
    EXPECT_EQ(reused, effectSound);
    // The flag belongs to the sound object and outlives its use, so whoever gets a recycled sound
    // may find persist already set.
    reused->persist = true;
    reused->stop();
    EXPECT_TRUE(reused->persist) << "recycling does not clear persist";

    front->playMusic(std::shared_ptr<kit::Sound>(platform));
    // With true even persistent sounds are destroyed, and the music reference is cleared.
    front->destroy(true);
    EXPECT_FALSE(music->exists);
    EXPECT_EQ(front->music, nullptr);
}

TEST_F(SoundFrontEndFixture, MusicIsOneLoopedPersistentSound)
{
    auto front = makeFrontEnd();
    front->playMusic(std::shared_ptr<kit::Sound>(platform), 0.3);
    const auto music = front->music;
    ASSERT_TRUE(music);
    auto secondTrack = std::make_shared<FakeSound>(200);
    front->playMusic(std::shared_ptr<kit::Sound>(secondTrack));
    EXPECT_EQ(front->music, music);
    // The second track is loaded into the same sound object, which stops the channel of the first
    // track once.
    EXPECT_EQ(platform->last().stops, 1);
    EXPECT_TRUE(music->get_playing());
    EXPECT_TRUE(music->looped);
    EXPECT_TRUE(music->persist);
    EXPECT_EQ(music->get_group(), front->defaultMusicGroup.get());
    // The music is held apart from the list, so recycling for effects cannot take it.
    EXPECT_EQ(front->list->length, 0);
}

TEST_F(SoundFrontEndFixture, FocusPausesWhatPlaysAndResumesIt)
{
    auto front = makeFrontEnd();
    auto one = front->play(effect());
    auto two = front->play(effect());
    auto held = front->play(effect());
    // Paused by the caller before the focus is lost. Regaining focus resumes only what the loss
    // itself paused, so this one stays silent.
    held->pause();
    front->onFocusLost();
    EXPECT_FALSE(one->get_playing());
    EXPECT_FALSE(two->get_playing());
    front->onFocus();
    EXPECT_TRUE(one->get_playing());
    EXPECT_TRUE(two->get_playing());
    EXPECT_FALSE(held->get_playing());
}
