/*
 * Plays the title screen inside a running game and checks what it does to the global Reg, the
 * saved data, the music and the display. Each test calls start() first, which gives it a game that
 * opens on the title, then advances it by frames with step() or by time with run(), and reads the
 * live state's objects directly. A state switch asked for through GxG is followed by a step before
 * the new title is examined. Clicks come after run(0.6), when the slide-in has ended.
 */
#include "vava/states/TitleState.h"

#include "ScreensFixture.h"

#include "vava/GameAssets.h"
#include "vava/states/CreditsState.h"
#include "vava/states/PlayerSelectState.h"
#include "vava/states/SettingsState.h"
#include "vava/util/SaveFileUtil.h"

#include "gx/GxSprite.h"
#include "gx/ui/GxButton.h"
#include "gx/util/GxSave.h"

using namespace vava;
using screenstest::ScreensTest;

namespace
{
class TitleStateTest : public ScreensTest
{
protected:
    // Looks the state up afresh at each call, so after a switch it gives the new title. It
    // dereferences without a check: call it only while a TitleState is the current state.
    TitleState& title() { return *current<TitleState>(); }
};
} // namespace

TEST_F(TitleStateTest, FirstRunWritesTheDefaultsAndGoesFullScreen)
{
    start();
    ASSERT_NE(current<TitleState>(), nullptr) << "the game opens on the title";
    const core::Dynamic& data = SaveFileUtil::data();
    EXPECT_EQ(data["musicVolume"].asInt(), 100);
    EXPECT_EQ(data["soundVolume"].asInt(), 100);
    EXPECT_EQ(data["resolution"].asInt(), 0);
    EXPECT_TRUE(data["fullScreen"].asBool());
    EXPECT_EQ(data["numVavaPlays"].asInt(), 0);
    EXPECT_TRUE(data["regionsVisited"].isArray());
    EXPECT_TRUE(data["achievementsMade"].isArray());
    EXPECT_TRUE(Reg::fullScreen);
    // Stops the test here when nothing was recorded, since back() on an empty container is
    // undefined.
    ASSERT_FALSE(display->stateChanges.empty());
    EXPECT_EQ(display->stateChanges.back(), kit::StageDisplayState::FULL_SCREEN_INTERACTIVE);
    EXPECT_FALSE(Reg::dirtyResolution) << "the registry reset comes after the window is applied";
}

TEST_F(TitleStateTest, ResetsTheGameAndKeepsTheTitleMusic)
{
    start();
    ASSERT_NE(Reg::musicTitle, nullptr);
    EXPECT_TRUE(Reg::musicTitle->get_playing());
    EXPECT_TRUE(Reg::musicTitle->looped);
    EXPECT_TRUE(Reg::musicTitle->persist);
    EXPECT_DOUBLE_EQ(Reg::musicTitle->get_volume(), 0.3) << "music 100 of 100 plays at 0.3";

    // A finished game leaves flags, counters and two music layers behind.
    Reg::curDay = 8;
    Reg::turnsTaken = 14;
    Reg::openedNewspaper = Reg::paused = Reg::introPlayer = Reg::inStoryState = Reg::playerTwoTurn = true;
    Reg::switchPlayer = Reg::decorationHover = Reg::dragging = true;
    Reg::singlePlayer = false;
    Reg::lastHoverRegion = "Barn";
    auto layer1 = GxG::sound->load(GameAssets::MUS_GAME_LAYER_01, 0.3);
    auto layer2 = GxG::sound->load(GameAssets::MUS_GAME_LAYER_02, 0);
    // Persisting sounds are meant to outlive a state switch, as the title music does, so the
    // silence checked below has to come from the title's own reset.
    layer1->persist = layer2->persist = true;
    layer1->play();
    layer2->play();
    // The local handles stay valid after Reg lets go of its own, which is how the layers can still
    // be asked whether they play.
    Reg::musicGameLayer01 = layer1;
    Reg::musicGameLayer02 = layer2;
    // A fade cut short by a state switch left the title music quiet.
    const auto music = Reg::musicTitle;
    music->set_volume(0.05);

    GxG::switchState(std::make_shared<TitleState>());
    driver->step();
    ASSERT_NE(current<TitleState>(), nullptr);
    EXPECT_EQ(Reg::curDay, 1);
    EXPECT_EQ(Reg::turnsTaken, 0);
    EXPECT_TRUE(Reg::singlePlayer);
    for (bool flag : {Reg::openedNewspaper, Reg::paused, Reg::introPlayer, Reg::inStoryState, Reg::playerTwoTurn,
                      Reg::switchPlayer, Reg::decorationHover, Reg::dragging})
        EXPECT_FALSE(flag);
    EXPECT_TRUE(Reg::lastHoverRegion.empty());
    EXPECT_EQ(Reg::musicGameLayer01, nullptr);
    EXPECT_EQ(Reg::musicGameLayer02, nullptr);
    EXPECT_FALSE(layer1->get_playing()) << "a dropped layer is stopped, not left looping silently";
    EXPECT_FALSE(layer2->get_playing());
    EXPECT_EQ(Reg::musicTitle, music) << "a playing title music is not restarted";
    EXPECT_TRUE(music->get_playing());
    EXPECT_DOUBLE_EQ(music->get_volume(), 0.3) << "but always gets the music volume back";

    // Stopped meanwhile, it plays again at the current music volume.
    music->stop();
    Reg::musicVolume = 50;
    // Reg and the save are given the same value, so the expected volume holds whichever of them
    // the new title reads: 0.3 * 50 / 100 = 0.15.
    SaveFileUtil::setMusicVolume(50);
    GxG::switchState(std::make_shared<TitleState>());
    driver->step();
    EXPECT_TRUE(music->get_playing());
    EXPECT_DOUBLE_EQ(music->get_volume(), 0.15);
}

TEST_F(TitleStateTest, SlidesInAndFadesOnlyWhenAsked)
{
    start();
    EXPECT_DOUBLE_EQ(title().transitionSprite->alpha, 0) << "no fade-in by default";
    // One pixel below the 1080 high game, so the board starts fully out of sight.
    EXPECT_DOUBLE_EQ(title().board->y, 1081);
    run(0.6);
    const struct
    {
        const char* name;
        GxObject* object;
        double x, y;
    } RESTING[] = {
        {"board", title().board.get(), 427.5, 600},       {"play", title().btnPlay.get(), 748, 710},
        {"options", title().btnOptions.get(), 709, 845},  {"exit", title().btnExit.get(), 748, 965},
        {"credits", title().btnCredits.get(), 1305, 710}, {"pigs B", title().pigsB.get(), 1565, 645},
    };
    for (const auto& r : RESTING)
    {
        EXPECT_DOUBLE_EQ(r.object->x, r.x) << r.name;
        // The second pigs are still bobbing, so their y may be up to 3 off; the tolerance of 0
        // holds everything else to its exact resting place.
        EXPECT_NEAR(r.object->y, r.y, r.object == title().pigsB.get() ? 3 : 0) << r.name;
    }
    EXPECT_DOUBLE_EQ(title().pigsA->x, -50);
    EXPECT_GE(title().pigsA->y, 372) << "the pigs bob 3 pixels";
    EXPECT_LE(title().pigsA->y, 375);
    EXPECT_LT(title().logo->angle, 0) << "the logo rocks";
    EXPECT_GE(title().logo->angle, -2);

    GxG::switchState(std::make_shared<TitleState>(true));
    driver->step();
    // One frame of the fade has already run, so alpha is tested against a bound and not against 1.
    EXPECT_GT(title().transitionSprite->alpha, 0.8) << "fading in from black";
    run(0.2);
    EXPECT_DOUBLE_EQ(title().transitionSprite->alpha, 0);
}

TEST_F(TitleStateTest, TheFirstFrameWaitsOnlyForThePicturesItShows)
{
    start();
    // Built anew at each call: the game is restarted further down, and pointers kept from the
    // first title would dangle.
    const auto offScreen = [this]
    { return std::vector<GxSprite*>{title().board.get(), title().pigsA.get(), title().pigsB.get()}; };
    for (GxSprite* shown : {title().bg.get(), title().logo.get(), title().top.get()})
        EXPECT_NE(shown->get_graphic(), nullptr);
    // Off screen until they slide in, the board and the pigs get their pictures once the first frame is out.
    driver->step();
    // Picture and visibility go together: both are missing after the first step and both are there
    // after the second.
    for (GxSprite* hidden : offScreen())
    {
        EXPECT_EQ(hidden->get_graphic(), nullptr);
        EXPECT_FALSE(hidden->visible);
    }
    driver->step();
    for (GxSprite* hidden : offScreen())
    {
        EXPECT_NE(hidden->get_graphic(), nullptr);
        EXPECT_TRUE(hidden->visible);
    }
    EXPECT_DOUBLE_EQ(title().board->get_width(), 1065);
    EXPECT_DOUBLE_EQ(title().pigsA->get_height(), 705);

    // One moved towards the screen before the first frame has its picture in that frame.
    Reg::resetForTests();
    // The old game is torn down before start() builds another, whose title has not yet had a
    // frame.
    driver.reset();
    start();
    // At 1800 it lies inside the 1920 wide game. Moving this one sprite is enough for all three
    // pictures to be expected in the very next frame.
    title().pigsB->x = 1800;
    driver->step();
    for (GxSprite* loaded : offScreen())
        EXPECT_NE(loaded->get_graphic(), nullptr);
}

TEST_F(TitleStateTest, ButtonsCarryTheirSoundsAndFollowTheSoundVolume)
{
    start();
    // All four share the hover sound; only Play has a press sound of its own.
    const struct
    {
        const char* name;
        GxButton* button;
        const char* press;
    } BUTTONS[] = {
        {"play", title().btnPlay.get(), TitleState::SND_UI_PLAY_GAME},
        {"options", title().btnOptions.get(), TitleState::SND_UI_SEL_SETTINGS},
        {"exit", title().btnExit.get(), TitleState::SND_UI_SEL_SETTINGS},
        {"credits", title().btnCredits.get(), TitleState::SND_UI_SEL_SETTINGS},
    };
    for (const auto& b : BUTTONS)
    {
        EXPECT_TRUE(isSound(b.button->onOver.sound, TitleState::SND_UI_HOVER)) << b.name;
        EXPECT_TRUE(isSound(b.button->onDown.sound, b.press)) << b.name;
    }
    EXPECT_DOUBLE_EQ(title().btnPlay->get_width(), 483);
    EXPECT_DOUBLE_EQ(title().btnPlay->get_height(), 134);
    EXPECT_DOUBLE_EQ(title().btnCredits->get_width(), 76);

    Reg::soundVolume = 40;
    // The buttons' sounds take the new volume during an update, not when Reg changes: 40 of 100
    // gives 0.4.
    driver->step();
    EXPECT_DOUBLE_EQ(title().btnPlay->onDown.sound->get_volume(), 0.4);
    EXPECT_DOUBLE_EQ(title().btnOptions->onOver.sound->get_volume(), 0.4);
    // The Exit and Credits sounds share the files of Options' but their own sound objects stay at 1.
    EXPECT_DOUBLE_EQ(title().btnExit->onDown.sound->get_volume(), 1);
    EXPECT_DOUBLE_EQ(title().btnCredits->onOver.sound->get_volume(), 1);
}

TEST_F(TitleStateTest, PlayFadesOutThenOpensPlayerSelection)
{
    start();
    run(0.6);
    clickOn(*title().btnPlay);
    EXPECT_FALSE(title().btnPlay->active);
    EXPECT_FALSE(title().btnOptions->active);
    EXPECT_TRUE(title().btnExit->active) << "Exit and Credits stay usable during the fade";
    EXPECT_TRUE(title().btnCredits->active);
    // Half a second after the click the fade is under way but not over, so the title must still be
    // the current state.
    run(0.5);
    EXPECT_NE(current<TitleState>(), nullptr);
    EXPECT_GT(title().transitionSprite->alpha, 0);
    EXPECT_TRUE(waitFor<PlayerSelectState>(1));
    EXPECT_TRUE(Reg::musicTitle->get_playing()) << "the title music survives the switch";
}

TEST_F(TitleStateTest, CreditsDuringThePlayFadeStillLeadsToPlayerSelection)
{
    start();
    run(0.6);
    clickOn(*title().btnPlay);
    driver->step(10);
    clickOn(*title().btnCredits);
    EXPECT_TRUE(waitFor<CreditsState>(0.5));
    // Nothing here closes the credits: the fade begun by Play runs on and replaces the screen by
    // itself.
    EXPECT_TRUE(driver->runUntil([this] { return current<PlayerSelectState>() != nullptr; }, 2));
}

TEST_F(TitleStateTest, OptionsReloadsTheSavedSettingsThenOpensTheSettings)
{
    start();
    run(0.6);
    // Both values differ from the saved defaults of 100 and 0, so a skipped reload would show.
    Reg::musicVolume = 7;
    Reg::resolution = 2;
    // Starting the game has already recorded a change, so only growth of the list proves that
    // Options applied the window.
    const std::size_t changesBefore = display->stateChanges.size();
    clickOn(*title().btnOptions);
    driver->step();
    auto* settings = innermost<SettingsState>();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->type, ESettingsType::Title);
    EXPECT_EQ(Reg::musicVolume, 100);
    // Settings takes its own copy of the volume, so the reload has to come before it is created,
    // or it would show 7.
    EXPECT_EQ(settings->musicVolume, 100);
    EXPECT_GT(display->stateChanges.size(), changesBefore) << "the window was applied again";
}

TEST_F(TitleStateTest, CreditsAndExit)
{
    start();
    run(0.6);
    clickOn(*title().btnCredits);
    driver->step();
    EXPECT_NE(innermost<CreditsState>(), nullptr);
    EXPECT_TRUE(exitCodes.empty());

    // A fresh title replaces the one with the credits open, so Exit can be clicked.
    GxG::switchState(std::make_shared<TitleState>());
    driver->step();
    run(0.6);
    clickOn(*title().btnExit);
    // Compares the whole list: exactly one exit, with code 0.
    EXPECT_EQ(exitCodes, std::vector<int>{0});
}
