#include "vava/states/PlayerSelectState.h"

#include "ScreensFixture.h"

#include "vava/states/IntroState.h"

#include "gx/ui/GxButton.h"

#include "gx/GxSprite.h"
#include "gx/graphics/GxGraphic.h"
#include "gx/math/GxPoint.h"

using namespace vava;
using screenstest::ScreensTest;

namespace
{
class PlayerSelectStateTest : public ScreensTest
{
protected:
    /// The real game, played from its title onto the player-count page.
    PlayerSelectState& open()
    {
        start();
        run(0.6);
        clickOn(*current<TitleState>()->btnPlay);
        EXPECT_TRUE(driver->runUntil([this] { return current<PlayerSelectState>() != nullptr; }, 3));
        EXPECT_TRUE(driver->runUntil([this] { return shown(); }, 1)) << "the page shows through the fade-in";
        effects.clear();
        return select();
    }
    /// Whether the black veil of the fade-in lets the page show.
    bool shown() { return select().transitionSprite->alpha <= PlayerSelectState::SHOWN_VEIL_ALPHA; }
    PlayerSelectState& select() { return *current<PlayerSelectState>(); }

    static bool shows(const GxSprite& sprite, const char* path)
    {
        return sprite.graphic && sprite.graphic->assetsKey && *sprite.graphic->assetsKey == path;
    }
    // The options' hit boxes, inside and clear of each other.
    static constexpr double ONE_X = 975 + 250, ONE_Y = 45 + 147;
    static constexpr double TWO_X = 1005 + 250, TWO_Y = 530 + 157;
};
} // namespace

TEST_F(PlayerSelectStateTest, BuildsThePlayerCountPage)
{
    auto& s = open();
    EXPECT_FALSE(s.selNumPlayers);
    EXPECT_FALSE(s.playersChosen);
    EXPECT_EQ(s.curPlayerSel, EPlayers::PlayerOne);
    EXPECT_DOUBLE_EQ(s.playersOne->width, 500);
    EXPECT_DOUBLE_EQ(s.playersOne->height, 295);
    EXPECT_DOUBLE_EQ(s.playersTwo->height, 315);
    EXPECT_DOUBLE_EQ(s.playersTwo->offset->x, 35);
    EXPECT_DOUBLE_EQ(s.vava->angle, -10);
    for (GxSprite* hidden : {s.pageVava.get(), s.vava.get(), s.pigs.get()})
        EXPECT_FALSE(hidden->visible);
    EXPECT_FALSE(s.vava->active);
    EXPECT_DOUBLE_EQ(s.transitionSprite->x, -200);
    EXPECT_DOUBLE_EQ(s.transitionSprite->width, 1920 + 400);
    run(0.8);
    EXPECT_DOUBLE_EQ(s.transitionSprite->alpha, 0) << "faded in from black";
}

// The title's Play lies mostly over the next page's "2 PLAYERS": a click there while the screen between them is
// still black, or a press made while it is black and let go once the page shows, must pick nothing unseen.
TEST_F(PlayerSelectStateTest, TakesNoClickBeforeItsPageShows)
{
    start();
    run(0.6);
    // On Play at rest, and inside the hit box of "2 PLAYERS".
    constexpr double X = 1100, Y = 780;
    driver->click(X, Y);
    ASSERT_TRUE(driver->runUntil([this] { return current<PlayerSelectState>() != nullptr; }, 2));
    auto& s = select();
    EXPECT_GE(s.transitionSprite->alpha, 0.99) << "black as it opens";
    driver->click(X, Y);
    driver->queueButton(X, Y, true);
    driver->queueButton(X, Y, false);
    driver->step(2);
    EXPECT_FALSE(s.selNumPlayers) << "a click on the black screen picks nothing";
    ASSERT_TRUE(driver->runUntil([this] { return shown(); }, 1));
    EXPECT_FALSE(s.selNumPlayers);

    driver.reset();
    start();
    run(0.6);
    driver->click(X, Y);
    ASSERT_TRUE(driver->runUntil([this] { return current<PlayerSelectState>() != nullptr; }, 2));
    driver->queueButton(X, Y, true);
    driver->step();
    ASSERT_GE(select().transitionSprite->alpha, 0.9) << "pressed while the page is still black";
    ASSERT_TRUE(driver->runUntil([this] { return shown(); }, 1));
    driver->queueButton(X, Y, false);
    driver->step();
    EXPECT_FALSE(select().selNumPlayers) << "a press made on the black screen, let go on the page";

    driver->click(X, Y);
    EXPECT_TRUE(select().selNumPlayers) << "the page shown, a click picks";
    EXPECT_FALSE(Reg::singlePlayer);
}

// A press the title took is no press of this screen either, but the state switch drops it before the page
// sees it (the engine's input reset); this holds the whole way from Play to the page.
TEST_F(PlayerSelectStateTest, APressFromTheTitleIsNoClickOnThePage)
{
    start();
    run(0.6);
    constexpr double X = 1100, Y = 780;
    driver->click(X, Y);
    ASSERT_TRUE(driver->runUntil([this] { return current<TitleState>()->transitionSprite->alpha >= 0.9; }, 2));
    driver->queueButton(X, Y, true);
    ASSERT_TRUE(driver->runUntil([this] { return current<PlayerSelectState>() != nullptr && shown(); }, 2));
    driver->queueButton(X, Y, false);
    driver->step();
    EXPECT_FALSE(select().selNumPlayers) << "a press made on the title, let go on the page";
}

// A press belongs to the page it was made on: let go after ESC has turned back to the count page, over
// "2 PLAYERS", it picks nothing.
TEST_F(PlayerSelectStateTest, APressOnTheSidePageIsNoClickAfterEscape)
{
    auto& s = open();
    driver->click(ONE_X, ONE_Y);
    ASSERT_TRUE(s.selNumPlayers);
    driver->queueButton(TWO_X, TWO_Y, true);
    driver->step();
    driver->pressKey(GxKey::ESCAPE);
    ASSERT_FALSE(s.selNumPlayers);
    driver->queueButton(TWO_X, TWO_Y, false);
    driver->step();
    EXPECT_FALSE(s.selNumPlayers) << "nothing picked";
    EXPECT_TRUE(Reg::singlePlayer) << "the count of the last click stays";
    driver->click(TWO_X, TWO_Y);
    EXPECT_TRUE(s.selNumPlayers) << "a click made on the page picks";
    EXPECT_FALSE(Reg::singlePlayer);
}

// The same the other way: a press held while the page turns to the sides, let go over the Vava, picks nothing.
// In play the page turns forward only on a click, whose release ends the press; the turn is called directly
// here, as a turn made some other way would be.
TEST_F(PlayerSelectStateTest, APressOnTheCountPageIsNoClickAfterThePageTurns)
{
    auto& s = open();
    const auto [x, y] = middle(*s.vava);
    driver->queueButton(x, y, true);
    driver->step();
    s.tweenOutPlayerSelect();
    driver->queueButton(x, y, false);
    driver->step();
    EXPECT_FALSE(s.playersChosen) << "nothing picked";
    driver->click(x, y);
    EXPECT_TRUE(s.playersChosen) << "a click made on the page picks";
    EXPECT_EQ(Reg::playerOne, "Vava");
}

TEST_F(PlayerSelectStateTest, HoverOnACountOptionSoundsOncePerEntry)
{
    auto& s = open();
    driver->moveMouse(ONE_X, ONE_Y);
    EXPECT_TRUE(s.playerMarkerOne->visible);
    EXPECT_DOUBLE_EQ(s.playersOne->offset->x, -10);
    EXPECT_DOUBLE_EQ(s.playersOne->offset->y, 10);
    driver->moveMouse(ONE_X + 5, ONE_Y);
    driver->step(5);
    EXPECT_EQ(played(PlayerSelectState::SND_HOVER), 1) << "staying on it plays nothing more";
    driver->moveMouse(TWO_X, TWO_Y);
    EXPECT_FALSE(s.playerMarkerOne->visible);
    EXPECT_DOUBLE_EQ(s.playersOne->offset->x, 0);
    EXPECT_TRUE(s.playerMarkerTwo->visible);
    EXPECT_DOUBLE_EQ(s.playersTwo->offset->x, 45);
    EXPECT_EQ(played(PlayerSelectState::SND_HOVER), 2);
    EXPECT_DOUBLE_EQ(lastVolume(PlayerSelectState::SND_HOVER), 1);
}

TEST_F(PlayerSelectStateTest, CountOptionsSetThePlayersAndTurnThePage)
{
    const struct
    {
        const char* name;
        double x, y;
        bool single;
    } CASES[] = {{"one player", ONE_X, ONE_Y, true}, {"two players", TWO_X, TWO_Y, false}};
    for (const auto& c : CASES)
    {
        auto& s = open();
        Reg::singlePlayer = !c.single;
        driver->click(c.x, c.y);
        EXPECT_EQ(Reg::singlePlayer, c.single) << c.name;
        EXPECT_TRUE(s.selNumPlayers) << c.name;
        EXPECT_EQ(played(PlayerSelectState::SND_PAGE_TURN_SEL), 1) << c.name;
        for (GxSprite* shown : {s.pageVava.get(), s.vava.get(), s.pigs.get()})
            EXPECT_TRUE(shown->visible) << c.name;
        for (GxSprite* hidden : {s.paperClip.get(), s.clipping.get(), s.pagePlayer.get(), s.playersOne.get(),
                                 s.playersTwo.get(), s.playerMarkerOne.get(), s.playerMarkerTwo.get()})
            EXPECT_FALSE(hidden->visible) << c.name;
        EXPECT_TRUE(s.vava->active && s.pigs->active) << c.name;
        driver.reset();
    }
}

TEST_F(PlayerSelectStateTest, TheVavaSoundsBothWaysThePigsSwapSilently)
{
    auto& s = open();
    driver->click(ONE_X, ONE_Y);
    driver->moveMouse(1, 1);
    effects.clear();
    moveOnto(*s.vava);
    EXPECT_TRUE(shows(*s.vava, PlayerSelectState::PLAYER_VAVA_HOVER));
    EXPECT_DOUBLE_EQ(s.vava->offset->x, 10);
    driver->moveMouse(1, 1);
    EXPECT_TRUE(shows(*s.vava, PlayerSelectState::PLAYER_VAVA));
    EXPECT_DOUBLE_EQ(s.vava->offset->x, 0);
    EXPECT_EQ(played(PlayerSelectState::SND_HOVER), 2) << "entering and leaving";
    moveOnto(*s.pigs);
    EXPECT_TRUE(shows(*s.pigs, PlayerSelectState::PLAYER_PIGS_HOVER));
    driver->moveMouse(1, 1);
    EXPECT_TRUE(shows(*s.pigs, PlayerSelectState::PLAYER_PIGS));
    EXPECT_EQ(played(PlayerSelectState::SND_HOVER), 2);
}

TEST_F(PlayerSelectStateTest, PickingASideFadesToTheIntroduction)
{
    const struct
    {
        const char* side;
        const char* other;
        const char* sound;
    } CASES[] = {{"Vava", "Pigs", PlayerSelectState::SND_PLAY_VAVA},
                 {"Pigs", "Vava", PlayerSelectState::SND_PLAY_PIGS}};
    for (const auto& c : CASES)
    {
        auto& s = open();
        driver->click(TWO_X, TWO_Y);
        effects.clear();
        clickOn(std::string(c.side) == "Vava" ? *s.vava : *s.pigs);
        EXPECT_EQ(played(c.sound), 1) << c.side;
        EXPECT_EQ(Reg::playerOne, c.side);
        EXPECT_EQ(Reg::playerTwo, c.other);
        EXPECT_EQ(Reg::curPlayer, c.side);
        EXPECT_TRUE(s.playersChosen);
        EXPECT_FALSE(Reg::singlePlayer) << "the count is kept";
        const auto music = Reg::musicTitle;
        run(0.6);
        EXPECT_LT(music->get_volume(), 0.3) << "the title music fades";
        // The mouse is ignored now: a pick of the other side changes nothing.
        clickOn(std::string(c.side) == "Vava" ? *s.pigs : *s.vava);
        EXPECT_EQ(Reg::playerOne, c.side);
        EXPECT_TRUE(driver->runUntil([this] { return current<IntroState>() != nullptr; }, 1.5)) << c.side;
        EXPECT_FALSE(music->get_playing()) << "stopped before the introduction";
        driver.reset();
    }
}

TEST_F(PlayerSelectStateTest, EscapeGoesBackAPageOrToTheTitle)
{
    auto& s = open();
    driver->click(ONE_X, ONE_Y);
    driver->pressKey(GxKey::ESCAPE);
    EXPECT_EQ(played(PlayerSelectState::SND_PAGE_TURN), 1);
    EXPECT_FALSE(s.selNumPlayers);
    EXPECT_TRUE(s.pagePlayer->visible);
    EXPECT_FALSE(s.vava->visible || s.vava->active);
    EXPECT_TRUE(Reg::singlePlayer) << "the last click's count stays";
    // The option that was clicked keeps its hover look; the pointer still on it plays no sound.
    EXPECT_DOUBLE_EQ(s.playersOne->offset->x, -10);
    driver->step();
    EXPECT_EQ(played(PlayerSelectState::SND_HOVER), 1) << "only the entry before the first click";

    const auto music = Reg::musicTitle;
    driver->pressKey(GxKey::ESCAPE);
    EXPECT_EQ(played(PlayerSelectState::SND_BACK), 1);
    EXPECT_TRUE(driver->runUntil([this] { return current<TitleState>() != nullptr; }, 0.5));
    EXPECT_TRUE(current<TitleState>()->transitionIn) << "the title fades in";
    EXPECT_EQ(Reg::musicTitle, music);
    EXPECT_TRUE(music->get_playing());
}

TEST_F(PlayerSelectStateTest, BackToTheTitleMidFadeRestoresTheTitleMusic)
{
    auto& s = open();
    driver->click(ONE_X, ONE_Y);
    clickOn(*s.vava);
    run(0.5); // the title music is halfway down
    driver->pressKey(GxKey::ESCAPE);
    driver->pressKey(GxKey::ESCAPE);
    ASSERT_TRUE(driver->runUntil([this] { return current<TitleState>() != nullptr; }, 1));
    driver->step();
    EXPECT_TRUE(Reg::musicTitle->get_playing());
    EXPECT_DOUBLE_EQ(Reg::musicTitle->get_volume(), 0.3);
    run(1.5);
    EXPECT_NE(current<TitleState>(), nullptr) << "the cut fade to the introduction never fires";
}
