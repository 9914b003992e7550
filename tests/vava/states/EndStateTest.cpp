// The ending screen: the sentence split, the one- and two-picture openings, advancing sentence by sentence,
// the way back to the title with the music released, and endings whose fields are empty or missing.
#include "vava/states/EndState.h"

#include "support/GameDriver.h"

#include "vava/Reg.h"
#include "vava/entities/ClickIcon.h"
#include "vava/states/TitleState.h"
#include "vava/util/EndingsUtil.h"
#include "vava/util/SaveFileUtil.h"
#include "vava/util/TypeText.h"

#include "gx/GxG.h"
#include "gx/GxSprite.h"
#include "gx/graphics/GxGraphic.h"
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
using vava::EndState;
using vava::Reg;

TEST(EndingSentences, CutAfterClosingCharactersBeforeWhitespaceOrTheEnd)
{
    // A cut at the very end of the text leaves an empty last piece, so "The end." gives two pieces
    // while a text with no cut gives one. In "Mr.### Brown" the marks keep the full stop from
    // standing before a blank, and they are gone from the resulting sentence.
    const struct
    {
        std::string text;
        std::vector<std::string> sentences;
    } CASES[] = {
        {"We won. The town cheered!", {"We won.", "The town cheered!"}},
        {"The end.", {"The end.", ""}},
        {"It ends here. ", {"It ends here.", ""}},
        {"Mr.### Brown left. Fine", {"Mr. Brown left.", "Fine"}},
        {"no closing character at all", {"no closing character at all"}},
        {"", {""}},
        // The end just before a final line break counts as the end: the break is a piece of its own.
        {"A.\n", {"A.", "\n", ""}},
        // Only the first blank is a cut point; the second starts the next piece.
        {"A.  B.", {"A.", " B."}},
        {"He said \"Go.\" Then left.", {"He said \"Go.\"", "Then left."}},
        {"Why? Because! Done.", {"Why?", "Because!", "Done."}},
        // A typographic quote closes nothing.
        {"He said \xE2\x80\x9Cno\xE2\x80\x9D then left", {"He said \xE2\x80\x9Cno\xE2\x80\x9D then left"}},
    };
    for (const auto& c : CASES)
        EXPECT_EQ(EndState::breakIntoSentences(c.text), c.sentences) << '"' << c.text << '"';
}

// Builds one ending in which only the pictures and the text vary. Passing nullptr leaves the key
// in place with a null value, which is how the tests ask for one picture only or for no text.
Dynamic record(Dynamic statTwoImg, Dynamic text, Dynamic statOneImg = "assets/images/endState/balanced.png")
{
    return Dynamic::object({{"statOne", "PigRep"},
                            {"statOneCheck", "High"},
                            {"statTwo", "VavaRep"},
                            {"statTwoCheck", "High"},
                            {"statOneImg", std::move(statOneImg)},
                            {"statTwoImg", std::move(statTwoImg)},
                            {"statOneSnd", "VavaGood"},
                            {"statTwoSnd", "PigsBad"},
                            {"endingTxt", std::move(text)}});
}

class EndingTest : public ::testing::Test
{
protected:
    // Starts a new game on the ending screen with the given record. It can be called again within
    // one test as long as TearDown() has run in between, because it resets the shared settings
    // first.
    void start(Dynamic ending)
    {
        Reg::resetForTests();
        Reg::playerOne = "Pigs";
        Reg::soundVolume = 0;
        Reg::musicVolume = 50;
        // The record is captured by value since the factory outlives this call. It is put second,
        // behind an unused one, so the expectations on its text also show that the last entry is
        // the one displayed. The factory has to be in place before the driver creates the state.
        EndState::makeEndingsUtil = [ending] {
            return std::make_shared<vava::EndingsUtil>(Dynamic::array({record(nullptr, "Unused."), ending}));
        };
        driver = std::make_unique<support::GameDriver>(&EndState::CLASS_INFO());
        driver->step();
        // Opening times are measured from the end of the first frame, one reason the checks on
        // them allow a few frames of slack.
        startedAt = driver->seconds();
    }
    // One test also calls this by hand inside its loop, so it has to bear running a second time
    // with the driver already gone.
    void TearDown() override
    {
        driver.reset();
        EndState::makeEndingsUtil = nullptr;
        Reg::resetForTests();
    }
    // Gives null as soon as another screen is current. typing() and finishTyping() go through this
    // pointer without a check, so they belong only to the time before the title opens.
    EndState* end() { return dynamic_cast<EndState*>(GxG::get_state().get()); }
    bool typing() { return end()->endingTypeTxt->typing; }
    /// Runs until the current sentence is typed and its extra 1/30 s is over.
    void finishTyping()
    {
        // Both conditions are needed: before the opening is over the first sentence has not begun,
        // and a text that has not begun could pass for one that is finished.
        ASSERT_TRUE(driver->runUntil([&] { return !end()->fadingIn && !typing(); }, 30));
    }

    std::unique_ptr<support::GameDriver> driver;
    double startedAt = 0;
};

TEST_F(EndingTest, TwoPicturesComeInWithPawAndHoofAndTheTextStartsAtThreePointOneSeconds)
{
    start(record("assets/images/endState/pigRepLow.png", "First we ate. Then we slept."));
    EndState& e = *end();
    // The first picture waits just below the 1080-pixel screen and the second above it; both end
    // at y 100 when the opening is over.
    EXPECT_EQ(e.endImgStatOne->x, 170);
    EXPECT_EQ(e.endImgStatOne->y, 1084);
    EXPECT_EQ(e.endImgStatOne->angle, -4);
    ASSERT_NE(e.endImgStatTwo, nullptr);
    EXPECT_EQ(e.endImgStatTwo->x, 1000);
    EXPECT_EQ(e.endImgStatTwo->y, -740);
    EXPECT_EQ(e.endImgStatTwo->angle, 2);
    EXPECT_EQ(e.vavaPaw->x, 400);
    EXPECT_TRUE(e.vavaPaw->flipX);
    EXPECT_FALSE(e.buttonClick->visible);
    ASSERT_NE(Reg::musicGameLayer01, nullptr);
    EXPECT_TRUE(Reg::musicGameLayer01->persist);
    EXPECT_TRUE(Reg::musicGameLayer01->looped);
    // The volume setting of 50 counts as 0.5 and is scaled by 0.3, giving 0.15.
    EXPECT_NEAR(Reg::musicGameLayer01->get_volume(), 0.5 * 0.3, 1e-9);

    // ENTER, SPACE and clicks during the opening change nothing.
    driver->pressKey(GxKey::ENTER);
    driver->click(960, 540);
    driver->pressKey(GxKey::SPACE);
    ASSERT_TRUE(driver->runUntil([&] { return !e.fadingIn; }, 4));
    EXPECT_NEAR(driver->seconds() - startedAt, 3.1, 2.5 / 60);
    EXPECT_EQ(e.endImgStatOne->y, 100);
    EXPECT_EQ(e.endImgStatTwo->y, 100);
    // This is the same y the one-picture test finds for a hoof that never moves, so the hoof is
    // back where it started.
    EXPECT_EQ(e.pigsHoof->y, -1460);
    EXPECT_EQ(e.vavaPaw->y, 1804);
    EXPECT_TRUE(typing());
    // The list holds only what is still to come: the first sentence was taken out when its typing
    // began.
    EXPECT_EQ(e.endingSentences, std::vector<std::string>{"Then we slept."});
}

TEST_F(EndingTest, OnePictureStaysCentredAndTheHoofNeverMoves)
{
    start(record(nullptr, "Only this."));
    EndState& e = *end();
    EXPECT_EQ(e.endImgStatTwo, nullptr);
    EXPECT_EQ(e.endImgStatOne->x, 584);
    EXPECT_EQ(e.vavaPaw->x, 584);
    ASSERT_TRUE(driver->runUntil([&] { return !e.fadingIn; }, 4));
    // Without a second picture to bring in, the text starts 0.75 s sooner than the 3.1 s of the
    // two-picture opening.
    EXPECT_NEAR(driver->seconds() - startedAt, 2.35, 2.5 / 60);
    EXPECT_EQ(e.pigsHoof->y, -1460);
    // "Only this." splits into the sentence and an empty piece; the empty one is passed over.
    finishTyping();
    EXPECT_TRUE(e.canGoBackToTitle);
    EXPECT_FALSE(e.buttonClick->visible);
}

TEST_F(EndingTest, SentencesAdvanceOnEnterOrAClickOnlyWhileTheIconWaitsAndSpaceNeverAdvances)
{
    start(record(nullptr, "One. Two. Three."));
    EndState& e = *end();
    finishTyping();
    EXPECT_EQ(e.endingTypeTxt->get_text(), "One.");
    EXPECT_TRUE(e.buttonClick->visible);
    const std::string icon = e.buttonClick->graphic ? e.buttonClick->graphic->assetsKey.value_or("") : std::string();
    EXPECT_NE(icon.find("click_pig"), std::string::npos) << "player one's side: " << icon;

    driver->pressKey(GxKey::SPACE);
    driver->step(10);
    // The whole text of the sentence is compared, not the part typed so far, so an advance would
    // show even while the new sentence is still being typed.
    EXPECT_EQ(e.endingTypeTxt->get_finalText(), "One.") << "SPACE does not advance";
    driver->pressKey(GxKey::ENTER);
    EXPECT_FALSE(e.buttonClick->visible);
    EXPECT_TRUE(typing());
    finishTyping();
    EXPECT_EQ(e.endingTypeTxt->get_text(), "Two.");
    driver->click(960, 540);
    finishTyping();
    EXPECT_EQ(e.endingTypeTxt->get_text(), "Three.");
    EXPECT_TRUE(e.canGoBackToTitle);
    EXPECT_FALSE(e.buttonClick->visible) << "no icon after the last sentence";

    // SPACE does not leave; ENTER fades out once, then the title opens without its fade-in.
    const std::shared_ptr<GxSound> music = Reg::musicGameLayer01;
    // This copy of the pointer keeps the sound available for the checks at the end, when the
    // shared one has been cleared.
    driver->pressKey(GxKey::SPACE);
    driver->step(30);
    EXPECT_EQ(end(), &e);
    driver->pressKey(GxKey::ENTER);
    driver->step(5);
    // A second ENTER during the fade must neither start it over nor stop the title from opening
    // within the second allowed below.
    driver->pressKey(GxKey::ENTER);
    ASSERT_TRUE(driver->runUntil([] { return dynamic_cast<vava::TitleState*>(GxG::get_state().get()); }, 1));
    ASSERT_NE(music, nullptr);
    EXPECT_FALSE(music->get_playing()) << "the ending music stops";
    EXPECT_FALSE(music->persist) << "and is handed back";
    EXPECT_EQ(Reg::musicGameLayer01, nullptr);
}

TEST_F(EndingTest, EmptyOrMissingFieldsShowNothingAndStillFinish)
{
    // The rows are a null text, a text of blanks only, a null first picture, and a number where
    // the second picture's path belongs.
    const Dynamic CASES[] = {
        record(nullptr, nullptr),
        record(nullptr, "   \n"),
        record(nullptr, "Done. ", nullptr),
        record(42, "Fine."),
    };
    for (const Dynamic& c : CASES)
    {
        start(c);
        EndState& e = *end();
        ASSERT_TRUE(driver->runUntil([&] { return e.canGoBackToTitle; }, 10)) << c.toString();
        EXPECT_FALSE(e.buttonClick->visible);
        // Only the third row gets here; the others keep the default first picture.
        if (!c["statOneImg"].isString())
        {
            EXPECT_FALSE(e.endImgStatOne->visible) << "a missing picture shows nothing";
        }
        driver->click(960, 540);
        ASSERT_TRUE(driver->runUntil([] { return dynamic_cast<vava::TitleState*>(GxG::get_state().get()); }, 1));
        // Ends this game before start() resets the settings and builds the next one.
        TearDown();
    }
}

TEST_F(EndingTest, TheScreenRecordsNothingInTheMasterSave)
{
    start(record(nullptr, "Not recorded."));
    ASSERT_TRUE(driver->runUntil([&] { return end()->canGoBackToTitle; }, 10));
    const Dynamic found = vava::SaveFileUtil::getEndingsFound();
    // No list at all and an empty list both count as nothing recorded.
    EXPECT_TRUE(found.isNull() || (found.isArray() && found.size() == 0)) << found.toString();
}
} // namespace
