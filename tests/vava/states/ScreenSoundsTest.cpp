// The sounds of the map, the story screen and the ending: which sound starts, when, and at what volume, as
// the screens tell the effect observer. The driver's sound keeps the stepped clock, so a sound still playing
// when it is asked for again is known exactly.
#include "support/GameDriver.h"

#include "vava/GameAssets.h"
#include "vava/Reg.h"
#include "vava/entities/Region.h"
#include "vava/states/EndState.h"
#include "vava/states/GameState.h"
#include "vava/states/PlayerTurnState.h"
#include "vava/states/ScreenUtil.h"
#include "vava/states/StoryState.h"
#include "vava/util/EndingsUtil.h"

#include "gx/GxG.h"
#include "gx/GxSprite.h"
#include "gx/input/keyboard/GxKey.h"
#include "gx/system/GxSound.h"

#include "core/Dynamic.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using core::Dynamic;
using vava::GameState;
using vava::Reg;

struct Played
{
    std::string path;
    double volume = 0;
    double at = 0; // game seconds since the screen was made
};

class ScreenSounds : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Reg::resetForTests();
        Reg::playerOne = "Vava";
        Reg::playerTwo = "Pigs";
        Reg::singlePlayer = false;
        Reg::soundVolume = 40;
        Reg::musicVolume = 50;
        vava::ScreenUtil::effectObserver = [this](const std::string& path, double volume) {
            played.push_back({path, volume, driver ? driver->seconds() : 0});
        };
    }
    void TearDown() override
    {
        Reg::resetForTests();
        driver.reset();
        vava::ScreenUtil::effectObserver = nullptr;
        vava::EndState::makeEndingsUtil = nullptr;
    }
    void start(const core::ClassInfo& first)
    {
        driver = std::make_unique<support::GameDriver>(&first);
    }
    [[nodiscard]] std::vector<Played> of(const std::string& path) const
    {
        std::vector<Played> result;
        for (const Played& p : played)
            if (p.path == path)
                result.push_back(p);
        return result;
    }
    GameState& map() { return dynamic_cast<GameState&>(*GxG::get_state()); }
    template <typename T> T* open() { return dynamic_cast<T*>(driver->innermost()); }

    std::unique_ptr<support::GameDriver> driver;
    std::vector<Played> played;
};

constexpr double FRAME = 1.0 / 60;

TEST_F(ScreenSounds, TheMapPopsEachRegionInUnlessThePopStillPlaysAndLandsTheRestaurant)
{
    start(GameState::CLASS_INFO());
    ASSERT_TRUE(driver->runUntil([&] { return open<vava::PlayerTurnState>() != nullptr; }, 4));

    // The pop is asked for at the end of the fade and as each of the eight regions has appeared (a one-frame
    // fade after its start delay); asked for while the last pop still plays, it does not start again.
    const double length = map().regionSnd->get_length() / 1000.0;
    ASSERT_GT(length, 0);
    const std::vector<Played> pops = of(GameState::SndRegion);
    ASSERT_GE(pops.size(), 1U);
    std::size_t next = 0;
    double lastStart = -1;
    for (const double asked : {0.75, 0.75 + FRAME, 0.85 + FRAME, 0.95 + FRAME, 1.05 + FRAME, 1.15 + FRAME,
                               1.25 + FRAME, 1.35 + FRAME, 1.45 + FRAME})
    {
        SCOPED_TRACE(asked);
        const bool starts = next < pops.size() && std::abs(pops[next].at - asked) <= 2 * FRAME;
        if (lastStart >= 0 && asked < lastStart + length - 2 * FRAME)
        {
            EXPECT_FALSE(starts) << "the last pop still plays";
        }
        else if (lastStart < 0 || asked > lastStart + length + 2 * FRAME)
        {
            EXPECT_TRUE(starts) << "nothing plays: the pop starts";
        }
        if (starts)
        {
            EXPECT_DOUBLE_EQ(pops[next].volume, 0.4);
            lastStart = pops[next++].at;
        }
    }
    EXPECT_EQ(next, pops.size()) << "no pop at any other time";

    const std::vector<Played> landed = of(GameState::SndRegionMrw);
    ASSERT_EQ(landed.size(), 1U);
    EXPECT_NEAR(landed[0].at, 2.2, 2 * FRAME) << "when the paw has brought the restaurant down";
    EXPECT_DOUBLE_EQ(landed[0].volume, 0.4);
    std::size_t beforeBanner = 0;
    for (const Played& p : played)
        beforeBanner += p.at < 3.0 ? 1 : 0;
    EXPECT_EQ(pops.size() + landed.size(), beforeBanner) << "the map plays nothing else of its own";
}

TEST_F(ScreenSounds, TheStoryScreenSoundsItsOpeningItsChoicesAndTheWayBack)
{
    start(GameState::CLASS_INFO());
    ASSERT_TRUE(driver->runUntil([&] { return open<vava::PlayerTurnState>() != nullptr; }, 4));
    ASSERT_TRUE(driver->runUntil([&] { return !open<vava::PlayerTurnState>()->tweening; }, 2));
    driver->pressKey(GxKey::ENTER);
    ASSERT_TRUE(driver->runUntil([&] { return driver->innermost() == &map(); }, 2));

    const auto story = [&] { return open<vava::StoryState>(); };
    const auto openStory = [&](const std::string& side) {
        Reg::curPlayer = side;
        played.clear();
        map().showStoryState("Lake", map().lake);
        ASSERT_TRUE(driver->runUntil([&] { return story() != nullptr && !story()->transitioning; }, 2));
    };

    // Leaving without choosing: the side's region sound on opening, the back sound on ESC.
    for (const char* side : {"Vava", "Pigs"})
    {
        SCOPED_TRACE(side);
        openStory(side);
        const std::string opening = std::string(side) == "Vava" ? vava::StoryState::SND_VAVA : vava::StoryState::SND_PIGS;
        ASSERT_EQ(played.size(), 1U);
        EXPECT_EQ(played[0].path, opening);
        EXPECT_DOUBLE_EQ(played[0].volume, 0.4);
        driver->pressKey(GxKey::ESCAPE);
        ASSERT_EQ(played.size(), 2U);
        EXPECT_EQ(played[1].path, vava::StoryState::SND_BACK);
        EXPECT_DOUBLE_EQ(played[1].volume, 0.4);
        ASSERT_TRUE(driver->runUntil([&] { return driver->innermost() == &map(); }, 2));
    }

    // Choosing: the hover sound once when the pointer comes onto a box, then the select sound and the
    // region's sound of that choice for the side.
    Reg::soundVolume = 70;
    openStory("Vava");
    played.clear();
    vava::StoryState& s = *story();
    const double x = s.choiceTwoBox->x + s.choiceTwoBox->width / 2;
    const double y = s.choiceTwoBox->y + s.choiceTwoBox->height / 2;
    driver->moveMouse(x, y);
    driver->moveMouse(x + 1, y);
    ASSERT_EQ(played.size(), 1U) << "hovering on one box sounds once";
    EXPECT_EQ(played[0].path, vava::StoryState::SND_HOVER);
    driver->click(x, y);
    ASSERT_EQ(played.size(), 3U);
    EXPECT_EQ(played[1].path, vava::StoryState::SND_SELECT);
    EXPECT_EQ(played[2].path, "assets/sounds/ogg/region_lak_choose_2_vava.ogg");
    for (const Played& p : played)
        EXPECT_DOUBLE_EQ(p.volume, 0.7) << p.path;
}

Dynamic ending()
{
    return Dynamic::object({{"statOne", "PigRep"},
                            {"statOneCheck", "High"},
                            {"statTwo", "VavaRep"},
                            {"statTwoCheck", "High"},
                            {"statOneImg", "assets/images/endState/balanced.png"},
                            {"statTwoImg", "assets/images/endState/pigRepLow.png"},
                            {"statOneSnd", "VavaGood"},
                            {"statTwoSnd", "PigsBad"},
                            {"endingTxt", "It ends."}});
}

TEST_F(ScreenSounds, TheEndingPlaysItsMusicThenEachPicturesCharacterSound)
{
    Reg::soundVolume = 60;
    vava::EndState::makeEndingsUtil = [] {
        return std::make_shared<vava::EndingsUtil>(Dynamic::array({ending(), ending()}));
    };
    start(vava::EndState::CLASS_INFO());
    driver->runUntil([] { return false; }, 3.2);

    const struct
    {
        std::string path;
        double at;
        double volume;
    } EXPECTED[] = {
        {vava::GameAssets::MUS_ENDING, 0, 0.5 * 0.3},
        {"assets/sounds/ogg/event_vava_good.ogg", 1.5, 0.6}, // the paw has brought picture one
        {"assets/sounds/ogg/event_pig_bad.ogg", 2.25, 0.6},  // the hoof has brought picture two
    };
    ASSERT_EQ(played.size(), std::size(EXPECTED));
    for (std::size_t i = 0; i < played.size(); ++i)
    {
        EXPECT_EQ(played[i].path, EXPECTED[i].path);
        EXPECT_NEAR(played[i].at, EXPECTED[i].at, 2 * FRAME) << EXPECTED[i].path;
        EXPECT_DOUBLE_EQ(played[i].volume, EXPECTED[i].volume) << EXPECTED[i].path;
    }
}
} // namespace
