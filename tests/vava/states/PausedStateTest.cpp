/*
 * Opens the pause menu over a running game, feeds it keys and mouse clicks, and checks what it
 * does to the screens, the two music layers and the process exit. The helpers take a game from the
 * map, or from a story screen opened on it, to the pause; the tests then step the clock and read
 * the innermost screen and the globals in Reg. Much rests on timing: a menu still tweening takes
 * no input, and its texts go on moving after it begins to. A test that plays several games resets
 * Reg and the driver after each, so no volume, day or pause flag reaches the next one.
 */
#include "vava/states/PausedState.h"

#include "MapOverlayFixture.h"

#include "vava/entities/Region.h"
#include "vava/states/SettingsState.h"
#include "vava/states/StoryState.h"
#include "vava/util/TypeText.h"
#include "vava/util/Util.h"

#include "gx/GxSprite.h"
#include "gx/text/GxText.h"
#include "gx/ui/GxButton.h"

#include <array>

using namespace vava;
using screenstest::MapOverlayTest;

namespace
{
// The helpers return references to screens that belong to the running game, so none of them may be
// used once driver.reset() has ended that game.
class PausedStateTest : public MapOverlayTest
{
protected:
    /// The map's first turn under way, then P: the pause menu, taking input with its options in place.
    PausedState& openPause(std::int32_t key = GxKey::P)
    {
        openMap();
        // The map has to be the innermost screen before the key reaches it. This call also clears
        // the recorded effects, so sound counts in the tests start with the sound of the pause
        // opening.
        dismissBanner();
        driver->pressKey(key);
        auto* pause = innermost<PausedState>();
        EXPECT_NE(pause, nullptr);
        EXPECT_TRUE(driver->runUntil([pause] { return !pause->tweening; }, 1));
        // The menu takes input after about 0.5 s, but its last text is still arriving until 1.2 s.
        // Another 0.8 s brings the clock to about 1.3 s, when every option stands where the click
        // coordinates expect it.
        run(0.8);
        return *pause;
    }
    // Null whenever another screen is innermost, so the tests also use it to see that the pause
    // has closed or never opened.
    PausedState* pause() { return innermost<PausedState>(); }

    /// A two-player game's map with the first turn under way, and the story screen of the Lake opened on it.
    StoryState& openStory()
    {
        openMap("Vava", false);
        dismissBanner();
        const Region& lake = *map().lake;
        // The click goes to the middle of the region: its left and top edge plus half its size.
        driver->click(lake.x + lake.width / 2, lake.y + lake.height / 2);
        auto* story = innermost<StoryState>();
        EXPECT_NE(story, nullptr);
        return *story;
    }
    /// Plays the story screen's turn up to its last sentence, which waits for the click that ends the turn.
    void playToOutro(StoryState& story)
    {
        run(0.5);
        clickOn(*story.choiceOneBox);
        // The state turns to Outro while the last sentence is still typing, so both conditions are
        // needed: stopping earlier leaves the text unfinished, and one more ENTER after it could
        // already end the turn. The limit of 400 passes turns a story that is stuck into a failure
        // instead of an endless loop.
        for (int i = 0; i < 400 && !(story.state == EState::Outro && !story.storyTypeTxt->typing); ++i)
        {
            // A side event waits for a choice, so its first box is clicked; in other states ENTER
            // moves the text along.
            if (story.state == EState::SideEventChoices)
                clickOn(*story.seBoxOne);
            else
                driver->pressKey(GxKey::ENTER);
        }
        // A fatal assertion returns from the function it stands in, which must therefore return
        // void. It leaves this helper, not the test that called it.
        ASSERT_EQ(story.state, EState::Outro);
    }
    /// Waits for the pause menu to take input.
    PausedState& waitForPause()
    {
        // Presses nothing itself: the caller has already sent the key that opens the pause. The
        // waits are those of openPause, for pauses opened from other screens.
        auto* p = pause();
        EXPECT_NE(p, nullptr);
        EXPECT_TRUE(driver->runUntil([p] { return !p->tweening; }, 1));
        run(0.8);
        return *p;
    }
};

// Where the options' texts rest.
constexpr double OPTION_X = 977, RESUME_Y = 481, SETTINGS_Y = 541, TITLE_Y = 601, QUIT_Y = 661;
// Away from the story screen's back arrow and from every option of the pause.
constexpr double BESIDE_ARROW_X = 1700, BESIDE_ARROW_Y = 900;
} // namespace

TEST_F(PausedStateTest, OpensOnPOrEscapeWithTheMusicLowered)
{
    for (const std::int32_t key : {GxKey::P, GxKey::ESCAPE})
    {
        openMap();
        dismissBanner();
        driver->pressKey(key);
        auto* p = pause();
        ASSERT_NE(p, nullptr) << key;
        EXPECT_TRUE(Reg::paused);
        EXPECT_TRUE(p->tweening);
        EXPECT_EQ(played(PausedState::SND_UI_BACK), 1);
        // The music setting of 0.3 times the pause factor of 0.3, reached at once and not faded.
        // The product of two rounded numbers may differ from 0.09 in the last bit, hence the
        // tolerance; zero times the factor is exactly zero, so the second layer is compared
        // without one.
        EXPECT_NEAR(Reg::musicGameLayer01->get_volume(), 0.09, 1e-12) << "0.3 x 0.3";
        EXPECT_DOUBLE_EQ(Reg::musicGameLayer02->get_volume(), 0) << "a silent layer stays silent";
        EXPECT_EQ(p->pausedTween, nullptr);
        // Longer than the 1.2 s the last entrance takes, so the positions and alphas below are
        // final values.
        run(1.3);
        // The click heights used by the tests follow from these: each option's y plus half its
        // height of 52. Resume at 455 gives 481, Settings 541, Back to Title 601 and Quit 661. If
        // an option moves, those constants have to move with it.
        const struct
        {
            GxText* text;
            double x, y;
        } RESTING[] = {{p->pausedTxt.get(), 860, 375},
                       {p->resumeTxt.get(), 845, 455},
                       {p->settingsTxt.get(), 845, 515},
                       {p->toTitleTxt.get(), 805, 575},
                       {p->quitTxt.get(), 820, 635}};
        for (const auto& r : RESTING)
        {
            EXPECT_DOUBLE_EQ(r.text->x, r.x) << r.text->get_text();
            EXPECT_DOUBLE_EQ(r.text->y, r.y) << r.text->get_text();
            EXPECT_DOUBLE_EQ(r.text->alpha, 1) << r.text->get_text();
        }
        EXPECT_EQ(p->resumeTxt->get_text(), "     Resume");
        EXPECT_DOUBLE_EQ(p->resumeTxt->get_height(), 52);
        // The text is drawn 8 px above its y, so Resume at 455 has its frame's top at 447.
        // markUnder subtracts the same offset when it looks at the cloth behind a text.
        EXPECT_DOUBLE_EQ(p->resumeTxt->offset->y, 8);
        EXPECT_DOUBLE_EQ(p->bg->alpha, 0.85);
        EXPECT_DOUBLE_EQ(p->banner->x, 0);
        // The pause is still open here, so the second key needs a game of its own.
        Reg::resetForTests();
        driver.reset();
    }
}

TEST_F(PausedStateTest, InputWaitsForTheDimming)
{
    openMap();
    dismissBanner();
    driver->pressKey(GxKey::P);
    auto* p = pause();
    // Both inputs would resume if they were taken: P is a resume key and the point is the middle
    // of the Resume option.
    driver->pressKey(GxKey::P);
    driver->click(977, 481);
    EXPECT_EQ(pause(), p);
    EXPECT_TRUE(p->tweening) << "the first half second takes nothing";
    // A resume sets tweening as well, so the flag being true does not by itself tell dimming from
    // closing. That it falls after this half second shows the menu has finished opening and was
    // not on its way out.
    run(0.5);
    EXPECT_FALSE(p->tweening);
}

TEST_F(PausedStateTest, ResumeRestoresTheMusicAndClosesOnce)
{
    for (const std::int32_t key : {GxKey::P, GxKey::ESCAPE})
    {
        auto& p = openPause();
        const auto quit = p.quitTxt;
        driver->pressKey(key);
        EXPECT_TRUE(p.tweening);
        // One sound for the opening and one for the resume. The P and the click on Quit that
        // follow meet a closing menu, so the count has to stay at 2.
        EXPECT_EQ(played(PausedState::SND_UI_BACK), 2);
        driver->pressKey(GxKey::P); // a second resume changes nothing
        driver->click(977, 661);
        EXPECT_EQ(played(PausedState::SND_UI_BACK), 2);
        EXPECT_TRUE(exitCodes.empty());
        ASSERT_TRUE(driver->runUntil([this] { return innermost<GameState>() != nullptr; }, 1));
        driver->step();
        EXPECT_FALSE(Reg::paused);
        // The volume went from 0.3 down to 0.09 and back up by the same factor, which can leave a
        // rounding error.
        EXPECT_NEAR(Reg::musicGameLayer01->get_volume(), 0.3, 1e-12);
        EXPECT_DOUBLE_EQ(Reg::musicGameLayer02->get_volume(), 0);
        Reg::resetForTests();
        driver.reset();
    }
}

TEST_F(PausedStateTest, AResumeDuringTheEntryLeavesTheClosedTextsAlone)
{
    openMap();
    dismissBanner();
    driver->pressKey(GxKey::P);
    auto* p = pause();
    // The copied pointer keeps the text alive after the pause has closed, so its position can
    // still be read.
    const auto quit = p->quitTxt;
    // Unlike openPause this stops as soon as input is taken, while the Quit text is still on its
    // way. Waiting for the texts to rest would leave no running tween to test.
    ASSERT_TRUE(driver->runUntil([p] { return !p->tweening; }, 1));
    driver->pressKey(GxKey::ESCAPE); // at about 0.5 s; the Quit text's entrance runs to 1.2 s
    ASSERT_TRUE(driver->runUntil([this] { return innermost<GameState>() != nullptr; }, 1));
    const double y = quit->y, alpha = quit->alpha;
    // An entrance tween that outlived the menu would change y or alpha during this wait.
    run(0.5);
    EXPECT_DOUBLE_EQ(quit->y, y) << "tweens of a closed overlay write nothing";
    EXPECT_DOUBLE_EQ(quit->alpha, alpha);
}

TEST_F(PausedStateTest, OptionsLightUpAndSoundOncePerEntry)
{
    auto& p = openPause();
    effects.clear();
    driver->moveMouse(977, 481);
    EXPECT_TRUE(p.resumeHover);
    // The mask drops the alpha byte, so the comparison is of red, green and blue alone.
    EXPECT_EQ(p.resumeTxt->color & 0xffffff, 0x62c995u);
    // Still inside the Resume option, so this move adds no sound. The next one leaves it for Back
    // to Title, which makes two entries and two sounds in all.
    driver->moveMouse(980, 485);
    driver->moveMouse(965, 601);
    EXPECT_FALSE(p.resumeHover);
    EXPECT_EQ(p.resumeTxt->color & 0xffffff, 0xde542fu);
    EXPECT_TRUE(p.toTitleHover);
    EXPECT_EQ(played(PausedState::SND_UI_HOVER), 2);
}

TEST_F(PausedStateTest, SettingsFromThePauseKeepTheMusicLoweredUntilTheResume)
{
    // On the map the settings control the first layer, on the story screen (its cross-fade over) the second.
    for (const bool onStory : {false, true})
    {
        const char* row = onStory ? "story screen" : "map";
        PausedState* p = nullptr;
        if (onStory)
        {
            openStory();
            // Lets the cross-fade end, so that one layer is at full level and the other silent
            // before the pause lowers them.
            run(2);
            driver->pressKey(GxKey::P);
            p = &waitForPause();
        }
        else
            p = &openPause();
        // Which layer is audible depends on the screen below the pause. Taking the pair here lets
        // one set of checks serve both rows, and each check also proves that a change did not wake
        // the silent layer.
        const std::shared_ptr<GxSound> heard = onStory ? Reg::musicGameLayer02 : Reg::musicGameLayer01;
        const std::shared_ptr<GxSound> silent = onStory ? Reg::musicGameLayer01 : Reg::musicGameLayer02;
        const auto expectHeard = [&](double volume, const char* moment)
        {
            EXPECT_NEAR(heard->get_volume(), volume, 1e-9) << row << ", " << moment;
            EXPECT_NEAR(silent->get_volume(), 0, 1e-9) << row << ", " << moment << ": the other layer stays silent";
        };
        // Taken before the setting changes: 0.3 times 0.3, so 0.09. It keeps that value for the
        // checks up to the change.
        const double paused = Util::getMusicVolume() * PausedState::PAUSED_VOLUME;
        expectHeard(paused, "paused");

        driver->click(OPTION_X, SETTINGS_Y);
        auto* settings = innermost<SettingsState>();
        ASSERT_NE(settings, nullptr) << row;
        EXPECT_EQ(settings->type, ESettingsType::Game) << row;
        run(0.6);
        expectHeard(paused, "settings open");
        // Half of the full setting puts the music at 0.15. Under the pause that is heard as 0.15
        // times 0.3, or 0.045, and it must stay there until the resume.
        settings->musicVolume = 50;
        driver->step(2);
        expectHeard(0.15 * PausedState::PAUSED_VOLUME, "a volume change in settings");

        driver->pressKey(GxKey::ESCAPE);
        // The same menu object has to come back to the top, not a new pause, since it is the one
        // that holds the lowered state.
        ASSERT_TRUE(driver->runUntil([&] { return innermost<PausedState>() == p; }, 1)) << row;
        run(0.5);
        expectHeard(0.15 * PausedState::PAUSED_VOLUME, "settings closed, still paused");

        driver->pressKey(GxKey::P);
        ASSERT_TRUE(driver->runUntil([this] { return pause() == nullptr; }, 1)) << row;
        driver->step();
        // Dividing a volume that had not been lowered would give 0.15 / 0.3 = 0.5, which this
        // check would catch.
        expectHeard(0.15, "resumed: the new setting, not the setting divided by the pause factor");
        Reg::resetForTests();
        driver.reset();
    }
}

TEST_F(PausedStateTest, BackToTitleFadesAndStopsTheMusic)
{
    openPause();
    // Held here because the title lets go of the game's layers, and the sound has to be asked
    // afterwards whether it still plays.
    const auto layer1 = Reg::musicGameLayer01;
    // Any day but the first, so that the reset to 1 on the title can be seen.
    Reg::curDay = 3;
    driver->click(965, 601);
    EXPECT_EQ(played(PausedState::SND_UI_SELECT), 1);
    // Partway through the fade: the music is already below its paused level of 0.09 and the
    // covering picture has begun to show.
    run(0.3);
    EXPECT_LT(layer1->get_volume(), 0.09);
    EXPECT_GT(pause()->outro->alpha, 0);
    ASSERT_TRUE(driver->runUntil([this] { return current<TitleState>() != nullptr; }, 1));
    EXPECT_FALSE(layer1->get_playing());
    EXPECT_FALSE(current<TitleState>()->transitionIn);
    EXPECT_EQ(Reg::curDay, 1) << "the title resets the game";
    EXPECT_FALSE(Reg::paused);
}

TEST_F(PausedStateTest, QuitEndsTheProgramAfterTheFade)
{
    openPause();
    driver->click(970, 661);
    // The exit has to wait for the fade, so nothing is recorded right after the click. The code is
    // collected in exitCodes, which lets the test go on past the exit.
    EXPECT_TRUE(exitCodes.empty());
    run(0.6);
    EXPECT_EQ(exitCodes, std::vector<int>{0});
}

TEST_F(PausedStateTest, EveryTextRestsOnThePlainClothOfTheBanner)
{
    auto& p = openPause();
    // The texts have to be at rest, as markUnder reads their present positions. On a failure it
    // gives the first pixel that is not cloth, as "x,y" within the banner picture.
    for (GxText* text :
         {p.pausedTxt.get(), p.resumeTxt.get(), p.settingsTxt.get(), p.toTitleTxt.get(), p.quitTxt.get()})
        EXPECT_EQ(markUnder(*p.banner, *text), "") << text->get_text();
}

TEST_F(PausedStateTest, NoPauseIsTakenWhileTheStoryScreenClosesAndTheNextKeepsItsChoice)
{
    // How the screen is left, or, for the held back arrow, how it is not: the arrow pressed, P, the button let
    // go away from it under the pause.
    enum class Closing
    {
        Escape,
        EscapeAndPInOneStep,
        EndOfTurn,
        BackArrowHeldAcrossP
    };
    enum class Option
    {
        Resume,
        BackToTitle,
        Quit
    };
    const struct
    {
        Closing closing;
        const char* label;
    } CLOSINGS[] = {{Closing::Escape, "ESC"},
                    {Closing::EscapeAndPInOneStep, "ESC and P in one update step"},
                    {Closing::EndOfTurn, "end of turn"},
                    {Closing::BackArrowHeldAcrossP, "back arrow held across P"}};
    const Option OPTIONS[] = {Option::Resume, Option::BackToTitle, Option::Quit};
    for (const auto& c : CLOSINGS)
        for (const Option option : OPTIONS)
        {
            const std::string row = std::string(c.label) + ", option " + std::to_string(static_cast<int>(option));
            StoryState& story = openStory();
            // Tells later whether the story screen still exists without keeping it alive, which a
            // shared pointer would do.
            const std::weak_ptr<GxBasic> storyAlive = story.weak_from_this();
            const bool held = c.closing == Closing::BackArrowHeldAcrossP;
            switch (c.closing)
            {
            case Closing::Escape:
                run(0.5);
                driver->pressKey(GxKey::ESCAPE);
                break;
            case Closing::EscapeAndPInOneStep:
                run(0.5);
                // Both presses are queued before a single step, so the screen meets them in the
                // same update. The releases follow in a step of their own.
                driver->queueKey(GxKey::ESCAPE, true);
                driver->queueKey(GxKey::P, true);
                driver->step();
                driver->queueKey(GxKey::ESCAPE, false);
                driver->queueKey(GxKey::P, false);
                driver->step();
                break;
            case Closing::EndOfTurn:
                playToOutro(story);
                clickOn(*story.storyTxtBox);
                // Finishing the turn sets this flag; leaving the story by ESC sets goingBackToMap
                // instead, which is checked further down.
                ASSERT_TRUE(story.goingBackToGame) << row;
                break;
            case Closing::BackArrowHeldAcrossP:
            {
                run(0.5);
                const auto [x, y] = middle(*story.backBtn);
                // The press alone is sent. The button is still down when P opens the pause, and it
                // is let go away from the arrow while the pause is on top.
                driver->queueButton(x, y, true);
                driver->step();
                driver->pressKey(GxKey::P);
                ASSERT_NE(pause(), nullptr) << row;
                driver->queueButton(BESIDE_ARROW_X, BESIDE_ARROW_Y, false);
                driver->step();
                break;
            }
            }
            if (held)
            {
                EXPECT_FALSE(story.goingBackToMap) << row << ": the release under the pause is no click";
                // Time enough for a screen that had started to close to be gone.
                run(1);
                ASSERT_FALSE(storyAlive.expired()) << row << ": the story screen stays under the pause";
                EXPECT_EQ(map().subState.get(), &story) << row;
                EXPECT_EQ(Reg::vavaChoices.size(), 1u) << row << ": the pick stands";
            }
            else
            {
                if (c.closing != Closing::EndOfTurn)
                {
                    ASSERT_TRUE(story.goingBackToMap) << row;
                }
                driver->pressKey(GxKey::P);
                bool paused = false;
                ASSERT_TRUE(driver->runUntil(
                    [&] {
                        // Remembers a pause seen at any poll, so one that opened and closed again
                        // before the wait ended would still count.
                        paused = paused || pause() != nullptr;
                        // After the end of a turn the next banner can take the story's place at
                        // once, so the map may not be seen without a sub-state. Either sign ends
                        // the wait.
                        return map().subState == nullptr || innermost<PlayerTurnState>() != nullptr;
                    },
                    2))
                    << row;
                EXPECT_FALSE(paused) << row << ": the closing screen took no pause";
                if (c.closing == Closing::EndOfTurn)
                {
                    ASSERT_TRUE(waitFor<PlayerTurnState>(2)) << row << ": the other side's turn is announced";
                    // The banner lies over the map and has to go before the next P can pause
                    // there.
                    dismissBanner();
                }
                // Gives the music time to fade back from the story's layer to the map's before the
                // levels are compared.
                run(1);
                EXPECT_NEAR(Reg::musicGameLayer01->get_volume(), Util::getMusicVolume(), 1e-9) << row;
                EXPECT_DOUBLE_EQ(Reg::musicGameLayer02->get_volume(), 0) << row;
                // The player pauses again on the map.
                driver->pressKey(GxKey::P);
            }

            // What is chosen in the pause holds.
            waitForPause();
            switch (option)
            {
            case Option::Resume:
                driver->click(OPTION_X, RESUME_Y);
                // With the arrow held the pause lay over the story screen, so a resume leads back
                // to that very screen and the map's music levels below do not apply.
                if (held)
                {
                    ASSERT_TRUE(driver->runUntil([this] { return innermost<StoryState>() != nullptr; }, 1)) << row;
                    EXPECT_EQ(innermost<StoryState>(), &story) << row << ": the same turn goes on";
                    EXPECT_FALSE(story.goingBackToMap) << row;
                    break;
                }
                ASSERT_TRUE(driver->runUntil([this] { return innermost<GameState>() != nullptr; }, 1)) << row;
                driver->step();
                EXPECT_NEAR(Reg::musicGameLayer01->get_volume(), Util::getMusicVolume(), 1e-9) << row;
                EXPECT_DOUBLE_EQ(Reg::musicGameLayer02->get_volume(), 0) << row;
                break;
            case Option::BackToTitle:
                driver->click(OPTION_X, TITLE_Y);
                EXPECT_TRUE(driver->runUntil([this] { return current<TitleState>() != nullptr; }, 1)) << row;
                break;
            case Option::Quit:
                driver->click(OPTION_X, QUIT_Y);
                run(0.6);
                EXPECT_EQ(exitCodes, std::vector<int>{0}) << row;
                break;
            }
            Reg::resetForTests();
            driver.reset();
            // The exit codes belong to the fixture and outlive the game. A 0 left from one Quit
            // row would make the next hold two entries and fail its comparison.
            exitCodes.clear();
        }
}

TEST_F(PausedStateTest, APauseDuringTheMusicCrossFadeEndsAtTheLevelsTheFadeWasGoingTo)
{
    for (const bool withSettings : {false, true})
    {
        const char* row = withSettings ? "with Settings" : "without Settings";
        openStory();
        // Early enough to catch the two layers in the middle of their cross-fade.
        run(0.3);
        driver->pressKey(GxKey::P);
        PausedState& p = waitForPause();
        if (withSettings)
        {
            driver->click(OPTION_X, SETTINGS_Y);
            ASSERT_NE(innermost<SettingsState>(), nullptr) << row;
            run(0.6);
            driver->pressKey(GxKey::ESCAPE);
            ASSERT_TRUE(driver->runUntil([&] { return innermost<PausedState>() == &p; }, 1)) << row;
        }
        else
        {
            run(1.5);
            // The fade would have ended by now: the pause keeps both layers lowered meanwhile.
            EXPECT_LE(Reg::musicGameLayer01->get_volume(), Util::getMusicVolume() * PausedState::PAUSED_VOLUME) << row;
            EXPECT_LE(Reg::musicGameLayer02->get_volume(), Util::getMusicVolume() * PausedState::PAUSED_VOLUME) << row;
        }
        // Resumes from whichever way the pause was spent. The two seconds after it leave time for
        // what remains of the fade.
        driver->pressKey(GxKey::P);
        ASSERT_TRUE(driver->runUntil([this] { return innermost<StoryState>() != nullptr; }, 1)) << row;
        run(2);
        EXPECT_NEAR(Reg::musicGameLayer01->get_volume(), 0, 1e-9) << row << ": the map's layer faded out";
        EXPECT_NEAR(Reg::musicGameLayer02->get_volume(), Util::getMusicVolume(), 1e-9)
            << row << ": the story's layer at the music setting";
        Reg::resetForTests();
        driver.reset();
    }
}

// A click let go in the frame in which P or ESC resumes: the key's resume is the only way out taken. Taken as
// well, a second resume would bring the music back divided by the pause factor twice, Settings would be closed
// with the pause half a second later, and Back to Title would show the running map before the title.
TEST_F(PausedStateTest, AClickInTheFrameOfTheResumeKeyTakesNoOption)
{
    const struct
    {
        const char* option;
        double y;
        std::int32_t key;
    } CASES[] = {{"Resume", RESUME_Y, GxKey::P},
                 {"Settings", SETTINGS_Y, GxKey::ESCAPE},
                 {"Back to Title", TITLE_Y, GxKey::P},
                 {"Quit Game", QUIT_Y, GxKey::ESCAPE}};
    for (const auto& c : CASES)
    {
        // A fatal failure ends only its own case: the game is reset and the next case still runs.
        [&]
        {
            openPause();
            // Undoes the pause factor to get the level before the pause: 0.09 / 0.3 = 0.3.
            const double before = Reg::musicGameLayer01->get_volume() / PausedState::PAUSED_VOLUME;
            effects.clear();
            driver->queueButton(OPTION_X, c.y, true);
            driver->step();
            driver->queueKey(c.key, true);
            // The key press and the release of the button are queued together, so one update sees
            // both. The button went down a step earlier because an option is taken on the release.
            driver->queueButton(OPTION_X, c.y, false);
            driver->step();
            driver->queueKey(c.key, false);
            driver->step();
            EXPECT_EQ(played(PausedState::SND_UI_SELECT), 0) << c.option;
            EXPECT_EQ(played(PausedState::SND_UI_BACK), 1) << c.option << ": one resume";
            EXPECT_EQ(innermost<SettingsState>(), nullptr) << c.option;
            ASSERT_TRUE(driver->runUntil([this] { return innermost<GameState>() != nullptr; }, 1)) << c.option;
            run(0.5);
            EXPECT_TRUE(exitCodes.empty()) << c.option;
            // Gone to the title, the game has let its music go.
            ASSERT_NE(current<GameState>(), nullptr) << c.option << ": the game goes on";
            // A second resume would divide once more and bring 0.3 up to 1.0.
            EXPECT_NEAR(Reg::musicGameLayer01->get_volume(), before, 1e-9) << c.option << ": the music as before";
        }();
        Reg::resetForTests();
        driver.reset();
    }
}

namespace
{
// While the options drop in, the hit box of one reaches into the next one's: a click there takes one option,
// the one whose middle is nearer the point, and only that one lights up.
class PauseOverlapTest : public PausedStateTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(PauseOverlapTest, OneClickWhereTwoOptionsOverlapTakesOnlyTheNearerOne)
{
    openMap();
    dismissBanner();
    driver->pressKey(GxKey::P);
    auto* p = pause();
    // openPause would wait until the options had settled and no longer overlapped. Here the test
    // goes on at about 0.5 s, while they are still dropping.
    ASSERT_TRUE(driver->runUntil([p] { return !p->tweening; }, 1));
    const std::array<GxText*, 4> texts{p->resumeTxt.get(), p->settingsTxt.get(), p->toTitleTxt.get(),
                                       p->quitTxt.get()};
    // In the same order as the texts, so one index picks an option and its hover flag.
    const std::array<bool*, 4> hovers{&p->resumeHover, &p->settingsHover, &p->toTitleHover, &p->quitHover};
    // The parameter is the upper option of a pair: 0 pairs Resume with Settings, 2 pairs Back to
    // Title with Quit. A 3 would put lower past the end of both arrays.
    const auto upper = static_cast<std::size_t>(GetParam()), lower = upper + 1;
    GxText& above = *texts[upper];
    GxText& below = *texts[lower];
    constexpr double X = 960, BOX = 52;
    // Pressed a step before the release, at the same point: the release decides the step. The point is 3 px
    // inside the lower box's top, where the upper box still reaches at that step: nearer the upper box's middle.
    double lastAbove = above.y, lastBelow = below.y;
    bool released = false;
    double pointY = 0;
    for (int frame = 0; frame < 60 && !released; ++frame)
    {
        // Where the two stand two steps on, at the release.
        const double nextAbove = 3 * above.y - 2 * lastAbove, nextBelow = 3 * below.y - 2 * lastBelow;
        lastAbove = above.y;
        lastBelow = below.y;
        // With the boxes expected at 400 and 430 they share 22 px. The point is then 433, which is
        // 7 px from the upper middle at 426 and 23 px from the lower one at 456. The limits keep
        // the point inside both boxes and nearer the upper middle.
        if (nextAbove + BOX - nextBelow >= 10 && nextBelow > nextAbove + 6)
        {
            pointY = nextBelow + 3;
            driver->queueButton(X, pointY, true);
            driver->step();
            // Drops the sounds of the press, so what is counted below comes from the release,
            // which the step at the end of this pass delivers.
            effects.clear();
            driver->queueButton(X, pointY, false);
            released = true;
        }
        driver->step();
    }
    ASSERT_TRUE(released) << "the two options never overlapped";
    // The point came from an estimate, so it is checked against where the boxes really stood at
    // the release.
    ASSERT_LT(pointY, above.y + BOX) << "the point lies in both boxes at the release";
    ASSERT_GE(pointY, below.y);
    EXPECT_EQ(played(PausedState::SND_UI_SELECT), 1) << "one click, one option";
    EXPECT_TRUE(*hovers[upper]) << "the nearer option is the one under the point";
    EXPECT_FALSE(*hovers[lower]);
}

// One run for each pair of neighbours among the four options.
INSTANTIATE_TEST_SUITE_P(AdjacentOptions, PauseOverlapTest, ::testing::Values(0, 1, 2));
} // namespace
