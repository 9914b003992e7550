#include "vava/states/IntroState.h"

#include "ScreensFixture.h"

#include "vava/GameAssets.h"
#include "vava/entities/ClickIcon.h"
#include "vava/states/GameState.h"
#include "vava/util/TypeText.h"

#include "gx/GxSprite.h"
#include "gx/graphics/GxGraphic.h"
#include "gx/tweens/GxTween.h"
#include "gx/tweens/misc/NumTween.h"

#include "kit/SoundChannel.h"

#include "support/StallingSound.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <utility>

using namespace vava;
using screenstest::ScreensTest;

namespace
{
class IntroStateTest : public ScreensTest
{
protected:
    IntroState& open(const std::string& side = "Vava")
    {
        Reg::playerOne = Reg::curPlayer = side;
        Reg::playerTwo = side == "Vava" ? "Pigs" : "Vava";
        start(&IntroState::CLASS_INFO());
        driver->step();
        return intro();
    }
    IntroState& intro() { return *current<IntroState>(); }

    /// Opens the introduction with the sound on the real clock, then opens it again on the two sounds as its layers,
    /// which it starts; returns them, each with the one channel it made.
    std::pair<std::shared_ptr<support::StallingSound>, std::shared_ptr<support::StallingSound>>
    startLayers(std::shared_ptr<support::StallingSound> first, std::shared_ptr<support::StallingSound> second)
    {
        if (!driver)
        {
            support::GameDriver::soundOnRealClock = true;
            open();
            support::GameDriver::soundOnRealClock = false;
            // The window has the focus, as a player's has, so it can lose it.
            driver->harness().pushFocusGained();
            driver->step();
        }
        // The next introduction finds layers that do not play and starts them.
        EXPECT_TRUE(Reg::musicGameLayer01 && Reg::musicGameLayer02);
        for (const auto& layer : {Reg::musicGameLayer01, Reg::musicGameLayer02})
            if (layer)
                layer->stop();
        Reg::musicGameLayer01 = GxG::sound->load(std::shared_ptr<kit::Sound>(first), 0.3, true);
        Reg::musicGameLayer02 = GxG::sound->load(std::shared_ptr<kit::Sound>(second), 0, true);
        // As the game's own: they outlive the switch.
        Reg::musicGameLayer01->persist = Reg::musicGameLayer02->persist = true;
        GxG::switchState(std::make_shared<IntroState>());
        driver->step();
        EXPECT_EQ(first->channels.size(), 1u);
        EXPECT_EQ(second->channels.size(), 1u);
        if (first->channels.empty() || second->channels.empty() || !first->channels[0] || !second->channels[0])
            throw std::runtime_error("the introduction did not start its two layers");
        return {first, second};
    }

    /// Skips the page's typing and waits for the click icon.
    void finishTyping(TypeText& text)
    {
        ASSERT_TRUE(driver->runUntil([&] { return text.typing; }, 2)) << "typing starts";
        driver->pressKey(GxKey::SPACE);
        ASSERT_TRUE(driver->runUntil([this, &text] { return intro().buttonClick->visible && !text.typing; }, 1));
    }

    static std::string withoutLineBreaks(std::string text)
    {
        std::replace(text.begin(), text.end(), '\n', ' ');
        return text;
    }
};
} // namespace

TEST_F(IntroStateTest, StartsBothGameMusicLayers)
{
    open();
    ASSERT_NE(Reg::musicGameLayer01, nullptr);
    ASSERT_NE(Reg::musicGameLayer02, nullptr);
    EXPECT_TRUE(Reg::musicGameLayer01->get_playing());
    EXPECT_TRUE(Reg::musicGameLayer02->get_playing());
    EXPECT_DOUBLE_EQ(Reg::musicGameLayer01->get_volume(), 0.3);
    EXPECT_DOUBLE_EQ(Reg::musicGameLayer02->get_volume(), 0);
    for (const auto& layer : {Reg::musicGameLayer01, Reg::musicGameLayer02})
        EXPECT_TRUE(layer->persist && layer->looped);
    EXPECT_TRUE(isSound(Reg::musicGameLayer01, GameAssets::MUS_GAME_LAYER_01));

    // Playing already: left alone.
    const auto layer1 = Reg::musicGameLayer01;
    layer1->set_volume(0.2);
    GxG::switchState(std::make_shared<IntroState>());
    driver->step();
    EXPECT_EQ(Reg::musicGameLayer01, layer1);
    EXPECT_DOUBLE_EQ(layer1->get_volume(), 0.2);

    // Existing but stopped: volume reset and both layers start.
    layer1->stop();
    Reg::musicGameLayer02->stop();
    GxG::switchState(std::make_shared<IntroState>());
    driver->step();
    EXPECT_EQ(Reg::musicGameLayer01, layer1);
    EXPECT_DOUBLE_EQ(layer1->get_volume(), 0.3);
    EXPECT_TRUE(layer1->get_playing() && Reg::musicGameLayer02->get_playing());
}

// The story screen cross-fades the two layers as one piece: they start on the same sample, though the main thread
// stalls between the two starts longer than the mixer waits for a frame's end (8 blocks, 93 ms) before it starts
// what waits by itself.
TEST_F(IntroStateTest, BothLayersStartOnTheSameSampleThoughTheMainThreadStallsBetween)
{
    const auto [first, second] = startLayers(std::make_shared<support::StallingSound>(std::chrono::milliseconds(200)),
                                             std::make_shared<support::StallingSound>());
    ASSERT_TRUE(support::runUntilBothPlay(*first->channels[0], *second->channels[0], [this] { driver->step(); }));
    EXPECT_EQ(support::msApart(*first->channels[0], *second->channels[0]), 0.0);
}

// Paused together by a focus loss (or the front end's pause), the layers stop on one sample and come back on one,
// though the main thread stalls at the first stop or the first start as long as at their first start.
TEST_F(IntroStateTest, BothLayersComeBackTogetherAfterAPauseThoughTheMainThreadStallsBetween)
{
    using std::chrono::milliseconds;
    const struct
    {
        const char* name;
        bool focus; // a focus loss and gain through the window, else GxG::sound->pause() and resume()
        milliseconds playStall;
        milliseconds stopStall;
    } CASES[] = {{"focus, held at each resume", true, milliseconds(200), milliseconds(0)},
                 {"focus, held at each pause", true, milliseconds(0), milliseconds(200)},
                 {"pause and resume, held at both", false, milliseconds(200), milliseconds(200)}};
    for (const auto& c : CASES)
    {
        const auto [first, second] = startLayers(std::make_shared<support::StallingSound>(c.playStall, c.stopStall),
                                                 std::make_shared<support::StallingSound>(c.playStall, c.stopStall));
        ASSERT_TRUE(support::runUntilBothPlay(*first->channels[0], *second->channels[0], [this] { driver->step(); }))
            << c.name;
        if (c.focus)
            driver->harness().pushFocusLost();
        else
            GxG::sound->pause();
        driver->step();
        ASSERT_FALSE(Reg::musicGameLayer01->get_playing() || Reg::musicGameLayer02->get_playing()) << c.name;
        if (c.focus)
            driver->harness().pushFocusGained();
        else
            GxG::sound->resume();
        driver->step();
        ASSERT_EQ(first->channels.size(), 2u) << c.name;
        ASSERT_EQ(second->channels.size(), 2u) << c.name;
        ASSERT_TRUE(first->channels[1] && second->channels[1]) << c.name;
        ASSERT_TRUE(support::runUntilBothPlay(*first->channels[1], *second->channels[1], [this] { driver->step(); }))
            << c.name;
        EXPECT_EQ(support::msApart(*first->channels[1], *second->channels[1]), 0.0) << c.name;
    }
}

TEST_F(IntroStateTest, PageOneTextIsTheStoryData)
{
    EXPECT_TRUE(IntroState::INTRO_TXT_01().starts_with(
        "After failing to thrive in the highly competitive residential demolition industry"));
    auto& s = open();
    ASSERT_TRUE(driver->runUntil([&] { return s.introTypeTxt01->typing; }, 2));
    EXPECT_EQ(withoutLineBreaks(s.introTypeTxt01->get_finalText()), IntroState::INTRO_TXT_01());
    EXPECT_EQ(s.introTypeTxt01->delay, IntroState::TXT_DELAY);
    EXPECT_EQ(s.introTypeTxt01->charsPerInterval, 2);
    EXPECT_DOUBLE_EQ(s.introTypeTxt01->x, 200);
    EXPECT_DOUBLE_EQ(s.introTypeTxt01->y, 850);
    EXPECT_EQ(s.introTypeTxt01->get_font(), GameAssets::FONT_DOSIS_DOSIS_BOLD);
}

TEST_F(IntroStateTest, InputTurnsPagesOnlyOnceATextIsComplete)
{
    auto& s = open();
    EXPECT_EQ(s.screen, EScreen::ScreenOne);
    EXPECT_DOUBLE_EQ(s.transitionSprite->x, -200);
    driver->pressKey(GxKey::ENTER);
    driver->click(960, 540);
    EXPECT_EQ(s.screen, EScreen::ScreenOne) << "ignored during the fade-in";

    ASSERT_TRUE(driver->runUntil([&] { return s.introTypeTxt01->typing; }, 1));
    driver->pressKey(GxKey::ENTER);
    EXPECT_EQ(s.introTypeTxt01->get_length(), static_cast<std::int32_t>(IntroState::INTRO_TXT_01().size()))
        << "ENTER completes the typing";
    EXPECT_EQ(s.screen, EScreen::ScreenOne) << "but does not turn the page";
    ASSERT_TRUE(driver->runUntil([&] { return s.buttonClick->visible && !s.introTypeTxt01->typing; }, 1));
    EXPECT_FALSE(s.transitioning);

    // Turning a page clears every running tween, unrelated ones too.
    auto unrelated = GxTween::num(0, 1, 30);
    driver->click(960, 540);
    EXPECT_EQ(s.screen, EScreen::ScreenTwo);
    EXPECT_FALSE(s.buttonClick->visible);
    EXPECT_TRUE(s.transitioning);
    EXPECT_TRUE(unrelated->isDestroyed());
    driver->pressKey(GxKey::ENTER);
    EXPECT_EQ(s.screen, EScreen::ScreenTwo) << "ignored during the cross-fade";
    finishTyping(*s.introTypeTxt02);
    EXPECT_EQ(withoutLineBreaks(s.introTypeTxt02->get_finalText()), IntroState::INTRO_TXT_02);
    EXPECT_DOUBLE_EQ(s.introImg1->alpha, 0);
    EXPECT_DOUBLE_EQ(s.introImg2->alpha, 1);
    EXPECT_DOUBLE_EQ(s.introTypeTxt01->alpha, 0);

    driver->pressKey(GxKey::SPACE);
    EXPECT_EQ(s.screen, EScreen::ScreenThree);
    finishTyping(*s.introTypeTxt03);
    EXPECT_EQ(withoutLineBreaks(s.introTypeTxt03->get_finalText()), IntroState::INTRO_TXT_03);

    driver->click(960, 540);
    EXPECT_TRUE(s.transitioning);
    EXPECT_TRUE(s.buttonClick->visible) << "the overlay covers the icon";
    driver->click(960, 540);
    EXPECT_TRUE(driver->runUntil([this] { return current<GameState>() != nullptr; }, 1));
    EXPECT_TRUE(Reg::musicGameLayer01->get_playing()) << "the layers outlive the introduction";
}

TEST_F(IntroStateTest, ClickIconFollowsTheFirstPlayersSide)
{
    const struct
    {
        const char* side;
        const std::string& icon;
    } CASES[] = {{"Vava", ClickIcon::VAVA_ICON}, {"Pigs", ClickIcon::PIGS_ICON}};
    for (const auto& c : CASES)
    {
        auto& s = open(c.side);
        ASSERT_TRUE(s.buttonClick->graphic && s.buttonClick->graphic->assetsKey) << c.side;
        EXPECT_EQ(*s.buttonClick->graphic->assetsKey, c.icon) << c.side;
        EXPECT_DOUBLE_EQ(s.buttonClick->x, 1800);
        EXPECT_DOUBLE_EQ(s.buttonClick->y, 945);
        Reg::resetForTests();
        driver.reset();
    }
}
