/*
 * Opens the settings overlay from a headless title screen, works its arrows, sliders and buttons
 * with pointer and key input, and compares the widgets with the shared registry, the save and the
 * recorded display calls. Most tests come in through openSettings, which puts a window choice in
 * the save before the overlay opens and empties the recordings afterwards, so that their counts
 * start at zero. The tests pin down the order in which a change spreads: the registry and the
 * music follow a control at once, while the window and the save wait for Confirm. Each test builds
 * its own game, and times are counted in frames of 1/60 s.
 */
#include "vava/states/SettingsState.h"

#include "ScreensFixture.h"

#include "vava/GameAssets.h"
#include "vava/util/SaveFileUtil.h"

#include "gx/GxSprite.h"
#include "gx/addons/ui/GxSlider.h"
#include "gx/math/GxRect.h"
#include "gx/text/GxText.h"

#include "kit/TextField.h"
#include "gx/ui/GxButton.h"
#include "gx/util/GxSave.h"

#include "kit/SharedObject.h"

#include <tuple>

using namespace vava;
using screenstest::ScreensTest;

namespace
{
// Adds the way into the overlay and a held mouse button to the shared screen fixture, which
// supplies the driver, the fake display and the lists of sounds and window calls.
class SettingsStateTest : public ScreensTest
{
protected:
    /// The title's Options with the save holding that window choice; waits for the opening to end.
    SettingsState& openSettings(bool fullScreen, std::int32_t resolution, bool waitForOpening = true)
    {
        start();
        run(0.6);
        // The choice is stored after the title has started and before Options is clicked, so the
        // overlay already opens on it.
        SaveFileUtil::setFullScreen(fullScreen);
        SaveFileUtil::setResolution(resolution);
        // Written straight into the fake, not through setDisplayState, so the display agrees with
        // the save without a recorded change.
        display->state = fullScreen ? kit::StageDisplayState::FULL_SCREEN_INTERACTIVE : kit::StageDisplayState::NORMAL;
        clickOn(*current<TitleState>()->btnOptions);
        auto* settings = innermost<SettingsState>();
        // A fatal ASSERT would need a function returning void, so a missing overlay is only
        // reported here.
        EXPECT_NE(settings, nullptr);
        if (waitForOpening)
            run(0.6);
        // Drops what the start and the click on Options recorded. When the caller does not wait
        // for the opening, anything recorded during the rest of it still counts.
        display->stateChanges.clear();
        display->windowSizes.clear();
        effects.clear();
        return *settings;
    }
    SettingsState* settings() { return innermost<SettingsState>(); }

    /// Holds the left button on the object for that many update steps, then lets go.
    void hold(GxObject& object, int frames)
    {
        // The point is taken once, before the press, so the pointer stays put even if the object
        // moves or changes while held.
        const auto [x, y] = middle(object);
        driver->queueButton(x, y, true);
        // The press is handled in the first of these steps and the release in the extra one below,
        // which adds no further change: holding for 4 frames takes a volume from 100 to 96.
        driver->step(frames);
        driver->queueButton(x, y, false);
        driver->step();
    }
    // The top byte is masked off, so only the tint is compared and not its alpha.
    static bool isGrey(const GxSprite& sprite) { return (sprite.color & 0xffffff) == 0xa8a8a8; }
};
} // namespace

TEST_F(SettingsStateTest, OpensDimmedThenActivatesFreshSliders)
{
    // Does not wait for the opening, because the test compares the overlay before, during and
    // after it.
    auto& s = openSettings(true, 0, false);
    EXPECT_EQ(s.musicVolume, 100);
    EXPECT_FALSE(s.cancelBtn->active) << "buttons wait for the opening";
    EXPECT_DOUBLE_EQ(s.transitionSprite->width, 2320);
    // Held weakly, so that the test itself does not keep the first slider alive and spoil the
    // release check further down.
    const std::weak_ptr<GxSlider> openingSlider = s.musicSlider;
    run(0.2);
    // While the panel fades in, the handles already stand at the volumes they will have once active.
    const double openingHandleX = s.musicSlider->handle->x;
    // With the 0.2 s above this makes 36 frames, the same 0.6 s that openSettings waits when asked
    // to.
    run(0.4);
    EXPECT_DOUBLE_EQ(s.musicSlider->handle->x, openingHandleX) << "no jump when the fresh slider takes over";
    EXPECT_DOUBLE_EQ(s.transitionSprite->alpha, 0.6);
    // The raw pointers are collected after the opening, when the widgets that stay are in place.
    // The exact comparison of y needs every movement to have ended, not just to be close to its
    // end.
    const struct
    {
        const char* name;
        GxObject* widget;
        double y;
    } RESTING[] = {{"panel", s.settingsBox.get(), 50},
                   {"cancel", s.cancelBtn.get(), 200},
                   {"confirm", s.confirmBtn.get(), 760},
                   {"music", s.musicText.get(), 355},
                   {"full screen", s.fullScreenChoice.get(), 585},
                   {"resolution", s.resChoice.get(), 665}};
    for (const auto& r : RESTING)
        EXPECT_DOUBLE_EQ(r.widget->y, r.y) << r.name;
    EXPECT_TRUE(s.cancelBtn->active && s.confirmBtn->active && s.musicForwardArrow->active);
    // lock() gives null once the first slider is freed, so this also demands that there is a
    // slider now.
    EXPECT_NE(s.musicSlider, openingSlider.lock());
    EXPECT_DOUBLE_EQ(s.musicSlider->y, 350);
    EXPECT_DOUBLE_EQ(s.soundSlider->y, 430);
    EXPECT_DOUBLE_EQ(s.musicSlider->alpha, 1);
    // Either outcome counts as released: nobody owns the old slider any more, or somebody still
    // does but its body is gone.
    EXPECT_TRUE(openingSlider.expired() || openingSlider.lock()->body == nullptr) << "the replaced slider is released";
    EXPECT_TRUE(isSound(s.cancelBtn->onDown.sound, SettingsState::SND_UI_BACK));
    EXPECT_TRUE(isSound(s.confirmBtn->onDown.sound, SettingsState::SND_UI_SELECT));
    EXPECT_TRUE(isSound(s.confirmBtn->onOver.sound, SettingsState::SND_UI_HOVER));
}

TEST_F(SettingsStateTest, EscapeDuringTheOpeningClosesExactlyOnce)
{
    auto& s = openSettings(true, 0, false);
    // Five frames are about 0.08 s, so ESC arrives while the opening is still running.
    driver->step(5);
    driver->pressKey(GxKey::ESCAPE);
    EXPECT_TRUE(s.tweeningOut);
    EXPECT_EQ(played(SettingsState::SND_UI_BACK), 1);
    // A share of its own, so the slider can still be examined after the overlay has gone.
    const auto openingSlider = s.musicSlider;
    run(0.3); // the opening's end comes while closing
    EXPECT_FALSE(s.cancelBtn->active) << "the closing keeps the buttons off";
    EXPECT_EQ(s.musicSlider, openingSlider) << "no fresh sliders while closing";
    // Tries both ways of closing a second time. The back sound staying at one shows that neither
    // started another closing.
    clickOn(*s.cancelBtn);
    driver->pressKey(GxKey::ESCAPE);
    EXPECT_EQ(played(SettingsState::SND_UI_BACK), 1);
    ASSERT_TRUE(driver->runUntil([this] { return innermost<TitleState>() != nullptr; }, 1));
    // Runs on past the closing, so that anything it left behind would have time to disturb the
    // title.
    run(0.5);
    EXPECT_NE(innermost<TitleState>(), nullptr);
    EXPECT_EQ(openingSlider->body, nullptr) << "released with the overlay";
}

TEST_F(SettingsStateTest, VolumeArrowsStepOncePerHeldFrameAndStopAtTheEnds)
{
    auto& s = openSettings(true, 0);
    moveOnto(*s.musicForwardArrow);
    EXPECT_TRUE(s.musFwdHover);
    EXPECT_DOUBLE_EQ(s.musicForwardArrow->alpha, 0.75);
    EXPECT_EQ(played(SettingsState::SND_UI_HOVER), 1);
    // Five held frames would lead from 97 to 102, so the value has to stop at 100. The press comes
    // while the pointer is already on the arrow, hence no second hover sound.
    s.musicVolume = 97;
    hold(*s.musicForwardArrow, 5);
    EXPECT_EQ(s.musicVolume, 100);
    EXPECT_EQ(Reg::musicVolume, 100);
    EXPECT_EQ(played(SettingsState::SND_UI_HOVER), 1) << "once per entry";

    hold(*s.musicBackArrow, 4);
    EXPECT_EQ(s.musicVolume, 96);
    driver->step();
    // The title music plays at 0.3 when the setting is 100, so 96 percent gives 0.288.
    EXPECT_NEAR(Reg::musicTitle->get_volume(), 0.96 * 0.3, 1e-12) << "the title music follows";

    // The same at the lower end: five frames down from 2 would be -3, and the value stops at 0.
    s.soundVolume = 2;
    hold(*s.soundBackArrow, 5);
    EXPECT_EQ(s.soundVolume, 0);
    EXPECT_EQ(Reg::soundVolume, 0);
    EXPECT_DOUBLE_EQ(s.confirmBtn->onDown.sound->get_volume(), 0);
    hold(*s.soundForwardArrow, 3);
    EXPECT_EQ(Reg::soundVolume, 3);
    // The pointer goes to a corner first, so that moving onto the back arrow is a fresh entry with
    // its own sound, now at 3 percent.
    driver->moveMouse(1, 1);
    moveOnto(*s.soundBackArrow);
    EXPECT_DOUBLE_EQ(lastVolume(SettingsState::SND_UI_HOVER), 0.03) << "the entry sound follows the setting";
}

TEST_F(SettingsStateTest, DraggingASliderSetsWholePercents)
{
    auto& s = openSettings(true, 0);
    // The points are derived from the slider's own bounds, so the test follows the slider if the
    // layout moves.
    const GxRect& bar = *s.musicSlider->_bounds;
    const double y = bar.y + bar.height / 2;
    driver->queueButton(bar.x + 1, y, true);
    driver->step(2);
    EXPECT_EQ(s.musicVolume, 0);
    // The button is still down from the press above, so these moves drag the handle. One pixel
    // inside either end must already round to 0 or 100.
    driver->moveMouse(bar.x + bar.width - 1, y);
    driver->step();
    EXPECT_EQ(s.musicVolume, 100);
    driver->moveMouse(bar.x + bar.width * 0.333, y);
    driver->step();
    // A third of the way along should give about 33. The wide band leaves room for the exact
    // mapping from pointer to percent.
    EXPECT_GT(s.musicVolume, 20);
    EXPECT_LT(s.musicVolume, 40);
    // Released where the pointer already is, so letting go cannot move the handle again.
    driver->queueButton(bar.x + bar.width * 0.333, y, false);
    driver->step();
    EXPECT_EQ(Reg::musicVolume, s.musicVolume);
}

TEST_F(SettingsStateTest, FullScreenChoiceAndTheResolutionRow)
{
    // Full screen with a saved size of 1: the row shows dashes, yet the size is kept and comes
    // back once the choice turns to No.
    auto& s = openSettings(true, 1);
    EXPECT_EQ(s.fullScreenChoice->get_text(), "Yes");
    EXPECT_EQ(s.resChoice->get_text(), "---");
    EXPECT_DOUBLE_EQ(s.resChoice->x, 855);
    EXPECT_EQ(s.resChoice->color & 0xffffff, 0x696969u);
    EXPECT_DOUBLE_EQ(s.resBackArrow->alpha, 0);
    clickOn(*s.resForwardArrow);
    EXPECT_EQ(Reg::resolution, 1) << "hidden arrows ignore the pointer";

    // Both the registry and the screen's own copy are muted, so a volume of 1 below cannot come
    // from either of them.
    Reg::soundVolume = 0;
    s.soundVolume = 0;
    clickOn(*s.fullScreenChoice);
    EXPECT_EQ(played(SettingsState::SND_UI_SELECT), 1);
    EXPECT_DOUBLE_EQ(lastVolume(SettingsState::SND_UI_SELECT), 1) << "the Yes/No click ignores the setting";
    EXPECT_FALSE(Reg::fullScreen);
    EXPECT_EQ(s.fullScreenChoice->get_text(), "No");
    // The size texts are padded to the nine characters of 1920x1080, hence the leading space here
    // and the two before 960x540.
    EXPECT_EQ(s.resChoice->get_text(), " 1280x720");
    EXPECT_DOUBLE_EQ(s.resChoice->x, 900);
    EXPECT_EQ(s.resText->color & 0xffffff, 0x80412bu);
    EXPECT_DOUBLE_EQ(s.resForwardArrow->alpha, 1);
    EXPECT_TRUE(display->stateChanges.empty()) << "the window waits for Confirm";
}

TEST_F(SettingsStateTest, ResolutionArrowsStepWithinTheSizesAndGreyAtTheEnds)
{
    // Index 0 is the smallest of three sizes, so the back arrow starts out grey while the forward
    // arrow is live.
    auto& s = openSettings(false, 0);
    EXPECT_TRUE(isGrey(*s.resBackArrow));
    EXPECT_FALSE(isGrey(*s.resForwardArrow));
    EXPECT_EQ(s.resChoice->get_text(), "  960x540");
    moveOnto(*s.resBackArrow);
    EXPECT_EQ(played(SettingsState::SND_UI_HOVER), 0) << "a grey arrow gives no hover sound";
    EXPECT_DOUBLE_EQ(s.resBackArrow->alpha, 1);
    clickOn(*s.resBackArrow);
    EXPECT_EQ(played(SettingsState::SND_UI_SELECT), 0);
    EXPECT_EQ(Reg::resolution, 0);

    // Three clicks from index 0 lead to 1, 2 and again 2. The third finds the end, so the number
    // of select sounds stays at 2 as well.
    const struct
    {
        int resolution;
        const char* text;
        int selectSounds;
        bool backGrey, forwardGrey;
    } STEPS[] = {{1, " 1280x720", 1, false, false}, {2, "1920x1080", 2, false, true}, {2, "1920x1080", 2, false, true}};
    for (const auto& step : STEPS)
    {
        clickOn(*s.resForwardArrow);
        EXPECT_EQ(Reg::resolution, step.resolution) << step.text;
        EXPECT_EQ(s.resChoice->get_text(), step.text);
        EXPECT_EQ(played(SettingsState::SND_UI_SELECT), step.selectSounds) << step.text;
        EXPECT_EQ(isGrey(*s.resBackArrow), step.backGrey) << step.text;
        EXPECT_EQ(isGrey(*s.resForwardArrow), step.forwardGrey) << step.text;
    }
    // Called directly with indices the arrows cannot reach: -3 comes back as 0 and 7 as 2, the
    // nearest ends.
    EXPECT_EQ(s.checkResolutionIndex(-3, true), 0);
    EXPECT_EQ(s.checkResolutionIndex(7, true), 2);
    EXPECT_EQ(played(SettingsState::SND_UI_SELECT), 2) << "no sound for a step past the ends";
}

TEST_F(SettingsStateTest, ConfirmAppliesAndSavesAndARestartReadsItBack)
{
    auto& s = openSettings(true, 0);
    s.musicVolume = 40;
    s.soundVolume = 60;
    // The order matters: the resolution arrows ignore the pointer while full screen is on, so the
    // choice has to turn to No before the size can be stepped from 0 to 1.
    clickOn(*s.fullScreenChoice); // to a window
    clickOn(*s.resForwardArrow);  // 1280x720
    driver->step();
    clickOn(*s.confirmBtn);
    ASSERT_FALSE(display->stateChanges.empty());
    // The first state change and the last window size are compared, not how many there were, so
    // repeated calls do not matter.
    EXPECT_EQ(display->stateChanges.front(), kit::StageDisplayState::NORMAL);
    ASSERT_FALSE(display->windowSizes.empty());
    EXPECT_EQ(display->windowSizes.back(), std::make_pair(1280, 720));
    EXPECT_EQ(SaveFileUtil::getMusicVolume(), 40);
    EXPECT_EQ(SaveFileUtil::getSoundVolume(), 60);
    EXPECT_FALSE(SaveFileUtil::isFullScreen());
    EXPECT_EQ(SaveFileUtil::getResoltion(), 1);
    ASSERT_TRUE(driver->runUntil([this] { return innermost<TitleState>() != nullptr; }, 1));

    // On disk, as a new program would find it.
    const auto stored = kit::SharedObject::getLocal(Reg::MASTER_SAVE);
    // Reads the stored fields by name and not through SaveFileUtil, so a renamed key, which would
    // lose a player's existing settings, fails here.
    EXPECT_EQ(stored->data["musicVolume"].asInt(), 40);
    EXPECT_EQ(stored->data["soundVolume"].asInt(), 60);
    EXPECT_FALSE(stored->data["fullScreen"].asBool());
    EXPECT_EQ(stored->data["resolution"].asInt(), 1);

    // A restart: nothing left in memory, the title binds the slot again and applies it.
    Reg::resetForTests();
    // The display is put back to full screen and the sizes are cleared, so a window of 1280x720
    // can only come from the new title applying the save.
    display->state = kit::StageDisplayState::FULL_SCREEN_INTERACTIVE;
    display->windowSizes.clear();
    GxG::switchState(std::make_shared<TitleState>());
    driver->step();
    EXPECT_EQ(Reg::musicVolume, 40);
    EXPECT_EQ(Reg::soundVolume, 60);
    EXPECT_FALSE(Reg::fullScreen);
    EXPECT_EQ(Reg::resolution, 1);
    EXPECT_EQ(display->state, kit::StageDisplayState::NORMAL);
    ASSERT_FALSE(display->windowSizes.empty());
    EXPECT_EQ(display->windowSizes.back(), std::make_pair(1280, 720));
    // 40 percent of 0.3.
    EXPECT_NEAR(Reg::musicTitle->get_volume(), 0.12, 1e-12);
}

TEST_F(SettingsStateTest, AWindowLargerThanTheDisplayGoesFullScreen)
{
    auto& s = openSettings(false, 1);
    // A small display, as the settings screen measures it.
    display->width = 1366;
    display->height = 768;
    // Steps from index 1 to 2. 1920x1080 exceeds the 1366x768 display, so Confirm chooses full
    // screen and asks for no window size, but the chosen index 2 is still saved.
    clickOn(*s.resForwardArrow); // 1920x1080 does not fit
    clickOn(*s.confirmBtn);
    EXPECT_TRUE(Reg::fullScreen);
    EXPECT_EQ(display->state, kit::StageDisplayState::FULL_SCREEN_INTERACTIVE);
    EXPECT_TRUE(display->windowSizes.empty());
    EXPECT_TRUE(SaveFileUtil::isFullScreen());
    EXPECT_EQ(SaveFileUtil::getResoltion(), 2);
}

TEST_F(SettingsStateTest, ConfirmWithNothingChangedOnlySaves)
{
    // The display already matches the choice, so Confirm has nothing to apply and makes no display
    // call, though it still closes the overlay.
    auto& s = openSettings(false, 1);
    clickOn(*s.confirmBtn);
    EXPECT_TRUE(display->stateChanges.empty());
    EXPECT_TRUE(display->windowSizes.empty());
    EXPECT_EQ(SaveFileUtil::getResoltion(), 1);
    EXPECT_TRUE(s.tweeningOut);
}

TEST_F(SettingsStateTest, CancelKeepsTheEditedVolumesButNotTheSave)
{
    auto& s = openSettings(true, 0);
    // Ten held frames take the volume from 100 to 90. Cancel leaves that in the registry and in
    // the music, 0.9 * 0.3 = 0.27, while the save keeps 100.
    hold(*s.musicBackArrow, 10);
    EXPECT_EQ(Reg::musicVolume, 90);
    clickOn(*s.cancelBtn);
    ASSERT_TRUE(driver->runUntil([this] { return innermost<TitleState>() != nullptr; }, 1));
    EXPECT_EQ(Reg::musicVolume, 90);
    EXPECT_NEAR(Reg::musicTitle->get_volume(), 0.27, 1e-12);
    EXPECT_EQ(SaveFileUtil::getMusicVolume(), 100);
}

TEST_F(SettingsStateTest, FromTheGameTheAudibleLayerFollows)
{
    const struct
    {
        bool inStory;
        bool secondLayer;
    } CASES[] = {{false, false}, {true, true}};
    for (const auto& c : CASES)
    {
        start();
        // Both layers start at 0.1, which differs from the 0.5 * 0.3 = 0.15 that the setting calls
        // for, so the layer that was left alone can be told from the one that was set.
        Reg::musicGameLayer01 = GxG::sound->load(GameAssets::MUS_GAME_LAYER_01, 0.1);
        Reg::musicGameLayer02 = GxG::sound->load(GameAssets::MUS_GAME_LAYER_02, 0.1);
        Reg::inStoryState = c.inStory;
        Reg::musicVolume = 50;
        SaveFileUtil::setMusicVolume(50);
        // Opened straight on the title screen with the in-game type, so the case needs no running
        // map.
        current<TitleState>()->openSubState(std::make_shared<SettingsState>(ESettingsType::Game));
        driver->step(2);
        EXPECT_DOUBLE_EQ(Reg::musicGameLayer01->get_volume(), c.secondLayer ? 0.1 : 0.15) << c.inStory;
        EXPECT_DOUBLE_EQ(Reg::musicGameLayer02->get_volume(), c.secondLayer ? 0.15 : 0.1) << c.inStory;
        EXPECT_DOUBLE_EQ(Reg::musicTitle->get_volume(), 0.3) << "the title music is not the game's";
        // The registry lets go of its sounds before the driver goes, since they belong to the
        // driver's engine. The next case then builds a new game.
        Reg::resetForTests();
        driver.reset();
    }
}

TEST_F(SettingsStateTest, LabelsEndBeforeTheValuesBesideThem)
{
    auto& s = openSettings(false, 1);
    // Each label is paired with the nearest thing to its right: the choice text for full screen,
    // the back arrow for the others.
    for (const auto& [label, value] : {std::pair<GxText*, GxSprite*>{s.fullScreenText.get(), s.fullScreenChoice.get()},
                                       std::pair<GxText*, GxSprite*>{s.resText.get(), s.resBackArrow.get()},
                                       std::pair<GxText*, GxSprite*>{s.musicText.get(), s.musicBackArrow.get()},
                                       std::pair<GxText*, GxSprite*>{s.soundText.get(), s.soundBackArrow.get()}})
    {
        // Checked first because a label broken into two lines would be narrower and could pass the
        // width check below.
        EXPECT_EQ(label->textField->get_numLines(), 1) << label->get_text();
        // The whole box, gutters and all, ends short of the value, so no letter touches it.
        EXPECT_LT(label->x + label->get_width(), value->x) << label->get_text();
    }
}

namespace
{
/// The middle, in game pixels, of the rows where a sprite's picture shows (alpha at least half).
double inkMiddle(GxSprite& sprite)
{
    (void)sprite.get_width(); // a text renders what is pending
    // With no picture the loop does not run, and the -1000 returned at the end is far from any
    // slider, so the caller's comparison fails.
    const auto pixels = sprite.get_pixels();
    int top = -1, bottom = -1;
    for (int y = 0; pixels && y < pixels->get_height(); ++y)
        for (int x = 0; x < pixels->get_width(); ++x)
            if ((pixels->getPixel32(x, y) >> 24) >= 0x80)
            {
                // The top row is set once, the bottom row by every later row with ink. One solid
                // pixel settles a row, hence the break.
                top = top < 0 ? y : top;
                bottom = y;
                break;
            }
    // The 1 counts the bottom row in full: ink in rows 10 to 19 has its middle at 15, which for a
    // sprite at y 100 gives 115.
    return top < 0 ? -1000 : sprite.y + (top + bottom + 1) / 2.0;
}
} // namespace

TEST_F(SettingsStateTest, LabelsAndArrowsStandLevelWithTheirSliders)
{
    // Letters without ascenders or descenders' help: caps and x-height only, so the ink's middle is the line's.
    auto& s = openSettings(false, 1);
    for (const auto& [label, back, forward, slider] :
         {std::tuple<GxText*, GxSprite*, GxSprite*, GxSlider*>{s.musicText.get(), s.musicBackArrow.get(),
                                                              s.musicForwardArrow.get(), s.musicSlider.get()},
          std::tuple<GxText*, GxSprite*, GxSprite*, GxSlider*>{s.soundText.get(), s.soundBackArrow.get(),
                                                              s.soundForwardArrow.get(), s.soundSlider.get()}})
    {
        // The bar's middle in game pixels, the same measure that inkMiddle returns. Labels may be
        // 4 pixels off it, arrows 2.
        const double bar = slider->body->y + slider->body->get_height() / 2;
        EXPECT_NEAR(inkMiddle(*label), bar, 4) << label->get_text();
        EXPECT_NEAR(inkMiddle(*back), bar, 2) << label->get_text();
        EXPECT_NEAR(inkMiddle(*forward), bar, 2) << label->get_text();
    }
}
